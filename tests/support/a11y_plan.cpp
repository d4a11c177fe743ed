// The moves of a whole game as assistive tools see them: one line per colouring, "colour<TAB>space
// name<TAB>score after it", the space by the name it is read out by.
//   a11y_plan win N   a whole game on board N at the Normal level that ends in a win
//   a11y_plan lose    board 1 at any level: the three spaces around region A's yellow, then the
//                     blocked space inside them, a loss at score 3 (its line carries score 3)

#include "solver.h"
#include "space_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using namespace pigmora;

int score = 0;

void move(Space s, Colour c, bool scores = true)
{
    if (scores && s != spaceOf(Piece::pct24)) ++score;
    const std::string_view name = spaceName(s);
    std::printf("%s\t%.*s\t%d\n", colourName(c), static_cast<int>(name.size()), name.data(), score);
}

int usage()
{
    std::fputs("usage: a11y_plan lose | a11y_plan win <board 1-7>\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "lose") == 0) {
        move(Space::pct4, Colour::Red);
        move(Space::pct6b, Colour::Blue);
        move(Space::pct20, Colour::Green);
        move(Space::pct12, Colour::Red, false);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "win") == 0) {
        const int board = std::atoi(argv[2]);
        if (!isBoardNumber(board)) return usage();
        const std::optional<SpaceColours> plan = completion(startingPosition(board), Rule::Edge);
        if (!plan) return 1;
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            move(spaceAtIndex(i), (*plan)[static_cast<std::size_t>(i)]);
        }
        return 0;
    }
    return usage();
}
