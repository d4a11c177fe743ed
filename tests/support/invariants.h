#pragma once

// The rules' invariants on a game state, for every test that plays at random: each space in one
// colour, no two neighbours alike (nor two diagonal partners at Advanced), the score counting
// the coloured spaces, no colour flag left set, the board's regions in its colours, and a Cheat
// game always completable. Free of Qt and of GoogleTest.

#include "game.h"
#include "solver.h"

#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace pigmora::test {

// Empty when the invariants hold on a game of `board` (none: the title view) begun at `level`,
// else what is broken.
inline std::string brokenRule(const GameState& s, std::optional<int> board, Level level)
{
    std::ostringstream out;
    int scored = 0;
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        const Space space = spaceAtIndex(i);
        const Colour c = s.colourOf(space);
        for (Piece p : piecesOf(space)) {
            if (s.colourOf(p) != c) out << nameOf(p) << " differs from the rest of its space; ";
        }
        if (c == Colour::White) continue;
        if (space != Space::pct24) ++scored;
        for (Piece n : neighboursOf(space)) {
            if (s.colourOf(n) == c)
                out << nameOf(firstPieceOf(space)) << " and " << nameOf(n) << " share a colour; ";
        }
    }
    if (level == Level::Advanced) {
        for (const FourSpacePoint& p : kFourSpacePoints) {
            for (const auto& [a, b] :
                 {std::pair{p.upperLeft, p.lowerRight}, std::pair{p.upperRight, p.lowerLeft}}) {
                if (s.colourOf(a) != Colour::White && s.colourOf(a) == s.colourOf(b)) {
                    out << nameOf(firstPieceOf(a)) << " and " << nameOf(firstPieceOf(b))
                        << " share a colour across a point; ";
                }
            }
        }
    }
    if (s.scoreText != std::to_string(scored))
        out << "score " << s.scoreText << " with " << scored << " scoring spaces; ";
    if (!(s.flags == ColourFlags{})) out << "a colour flag is left set; ";
    if (board) {
        for (Piece p : kFixedPieces) {
            if (s.colourOf(p) != regionColour(*board, spaceOf(p)))
                out << nameOf(p) << " not in board " << *board << "'s colour; ";
        }
        // A Cheat game never leaves its board impossible to complete.
        if (level == Level::Cheat && !canComplete(spaceColoursOf(s.pieceColour), Rule::Edge)) {
            out << "a Cheat game can no longer be completed; ";
        }
    }
    return out.str();
}

}  // namespace pigmora::test
