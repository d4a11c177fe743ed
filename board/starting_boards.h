/*
 * Keeps the fixed-region colours of the starting boards as compile-time data, looked up by a board
 * number counted from 1; callers test it with isBoardNumber first, since regionColour does no
 * range check.
 */
#pragma once

#include "colour.h"
#include "pieces.h"

#include <array>
#include <cstddef>

namespace pigmora {

// Also sizes kAdvancedWinningScores, where a missing entry would silently be 0, so a new board
// needs a score there too.
inline constexpr int kBoardCount = 7;

using StartingBoard = std::array<Colour, kRegionCount>;  // regions A to H

inline constexpr std::array<StartingBoard, kBoardCount> kStartingBoards = [] {
    using C = Colour;
    return std::array<StartingBoard, kBoardCount>{{
        // A         B         C         D         E         F         G         H
        {{C::Yellow, C::Red,    C::Green,  C::Blue,   C::Yellow, C::Red,    C::Green,  C::Blue}},  // 1
        {{C::Red,    C::Red,    C::Blue,   C::Red,    C::Blue,   C::Blue,   C::Red,    C::Blue}},  // 2
        {{C::Green,  C::Blue,   C::Yellow, C::Blue,   C::Red,    C::Red,    C::Blue,   C::Blue}},  // 3
        {{C::Blue,   C::Blue,   C::Yellow, C::Red,    C::Blue,   C::Red,    C::Green,  C::Yellow}},  // 4
        {{C::Yellow, C::Yellow, C::Yellow, C::Yellow, C::Red,    C::Green,  C::Green,  C::Blue}},  // 5
        {{C::Red,    C::Green,  C::Blue,   C::Yellow, C::Red,    C::Blue,   C::Yellow, C::Green}},  // 6
        {{C::Green,  C::Yellow, C::Yellow, C::Yellow, C::Green,  C::Yellow, C::Green,  C::Green}},  // 7
    }};
}();

constexpr bool isBoardNumber(int n) { return n >= 1 && n <= kBoardCount; }

constexpr Colour regionColour(int boardNumber, Space region)
{
    // Fixed regions are indexed after the playable spaces, hence the subtraction: board 3 with the
    // third region reads row 2, column 2, Yellow. A playable space would give a negative column.
    return kStartingBoards[static_cast<std::size_t>(boardNumber - 1)]
                          [static_cast<std::size_t>(index(region) - kPlayableSpaceCount)];
}

}  // namespace pigmora
