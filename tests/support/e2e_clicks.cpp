// Click lists for driving the built program from outside: one line per click, "x y what", in
// pixels of the main window's client area.
//   e2e_clicks lose     board 1: pct4 red, pct11 blue, pct20 green around region A's yellow,
//                       then pct12 with any colour: blocked, a loss at score 3
//   e2e_clicks win N    a whole game on board N that ends in a win

#include "board_points.h"
#include "solver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using namespace pigmora;

Colour current = Colour::White;

void emit(layout::Point p, const char* what, std::string_view name)
{
    std::printf("%d %d %s %.*s\n", p.x, p.y, what, static_cast<int>(name.size()), name.data());
}

void colour(Piece p, Colour c)
{
    if (c != current) {
        emit(drive::paletteCentre(c), "palette", colourName(c));
        current = c;
    }
    emit(drive::piecePoint(p), "piece", nameOf(p));
}

int usage()
{
    std::fputs("usage: e2e_clicks lose | e2e_clicks win <board 1-7>\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "lose") == 0) {
        colour(Piece::pct4, Colour::Red);
        colour(Piece::pct11, Colour::Blue);
        colour(Piece::pct20, Colour::Green);
        colour(Piece::pct12, Colour::Red);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "win") == 0) {
        const int board = std::atoi(argv[2]);
        if (!isBoardNumber(board)) return usage();
        const std::optional<SpaceColours> plan = completion(startingPosition(board), Rule::Edge);
        if (!plan) return 1;
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            const Space s = spaceAtIndex(i);
            colour(firstPieceOf(s), (*plan)[static_cast<std::size_t>(i)]);
        }
        return 0;
    }
    return usage();
}
