// A whole game for an assistive tool to play: one line per space, "<colour> <index>", where the
// index is the space's place among the board's accessible children (the space order of the
// board's tables). Played in this order the game ends in a win at the last line.
//   space_order_plan <board 1-7>

#include "solver.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char** argv)
{
    using namespace pigmora;
    const int board = argc == 2 ? std::atoi(argv[1]) : 0;
    if (!isBoardNumber(board)) {
        std::fputs("usage: space_order_plan <board 1-7>\n", stderr);
        return 2;
    }
    const std::optional<SpaceColours> plan = completion(startingPosition(board), Rule::Edge);
    if (!plan) return 1;
    const auto line = [&](Space s) {
        std::printf("%s %d\n", colourName((*plan)[static_cast<std::size_t>(index(s))]), index(s));
    };
    // pct24 scores no point: first, so that the last line is the 55th point. Then colour by
    // colour, so that the palette is seldom touched.
    line(Space::pct24);
    for (Colour c : {Colour::Red, Colour::Blue, Colour::Yellow, Colour::Green}) {
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            const Space s = spaceAtIndex(i);
            if (s != Space::pct24 && (*plan)[static_cast<std::size_t>(i)] == c) line(s);
        }
    }
    return 0;
}
