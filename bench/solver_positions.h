#pragma once

// The solver bench's positions: random legal play from each starting board under each rule, from
// one seed. The web page's differential test asks the WebAssembly build about the same ones.

#include "solver.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace pigmora::bench {

inline constexpr std::array kRules{Rule::Edge, Rule::EdgeAndDiagonal};
inline constexpr std::uint64_t kSeed = 0x5eed2024;

// Random legal play from a starting board: a random white space that takes some colour, a
// random colour that fits it, until the chosen number of clicks or no click fits.
inline SpaceColours randomPosition(int board, Rule rule, std::mt19937_64& rng)
{
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    SpaceColours c = startingPosition(board);
    const int clicks = std::uniform_int_distribution<int>(0, kPlayableSpaceCount)(rng);
    std::vector<std::pair<Space, std::vector<Colour>>> moves;
    for (int k = 0; k < clicks; ++k) {
        moves.clear();
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            const Space s = spaceAtIndex(i);
            if (c[at(i)] != Colour::White) continue;
            std::vector<Colour> fitting;
            for (Colour col : kPlayingColours) {
                if (!anyPartnerShows(c, s, col, rule)) fitting.push_back(col);
            }
            if (!fitting.empty()) moves.emplace_back(s, std::move(fitting));
        }
        if (moves.empty()) break;
        const auto& [s, fitting] =
            moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
        c[at(index(s))] =
            fitting[std::uniform_int_distribution<std::size_t>(0, fitting.size() - 1)(rng)];
    }
    return c;
}

struct Positions {
    Rule rule;
    std::vector<SpaceColours> colours;
};

// perBoardAndRule positions for each starting board under each rule, rule by rule.
inline std::vector<Positions> makePositions(int perBoardAndRule)
{
    std::mt19937_64 rng(kSeed);
    std::vector<Positions> all;
    for (Rule rule : kRules) {
        Positions p{rule, {}};
        for (int board = 1; board <= kBoardCount; ++board) {
            for (int k = 0; k < perBoardAndRule; ++k) {
                p.colours.push_back(randomPosition(board, rule, rng));
            }
        }
        all.push_back(std::move(p));
    }
    return all;
}

}  // namespace pigmora::bench
