#pragma once

// An exact colouring solver over the 64 spaces: can the white playable spaces still be coloured,
// one way to do it, and the best score a player can still reach. Bitsets over the spaces and a
// most-constrained-first search; every answer comes from a complete search.

#include "board.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace pigmora {

// Edge: spaces that share an edge may not share a colour. EdgeAndDiagonal: neither may the two
// diagonal pairs at each point where four spaces meet (fixed regions included).
enum class Rule { Edge, EdgeAndDiagonal };

// One colour per space, indexed by index(Space). White on a playable space: not coloured yet.
using SpaceColours = std::array<Colour, kSpaceCount>;

// Bit index(s) stands for space s.
using SpaceMask = std::uint64_t;

constexpr SpaceMask spaceBit(Space s) { return SpaceMask{1} << index(s); }

inline constexpr SpaceMask kPlayableMask = (SpaceMask{1} << kPlayableSpaceCount) - 1;

namespace detail {

constexpr std::array<SpaceMask, kSpaceCount> makePartnerMasks(Rule rule)
{
    std::array<SpaceMask, kSpaceCount> masks{};
    const auto link = [&masks](Space a, Space b) {
        masks[static_cast<std::size_t>(index(a))] |= spaceBit(b);
        masks[static_cast<std::size_t>(index(b))] |= spaceBit(a);
    };
    for (const NeighbourRow& row : kNeighbourTable) {
        for (Piece p : row.neighbours) {
            link(row.space, spaceOf(p));
        }
    }
    if (rule == Rule::EdgeAndDiagonal) {
        for (int i = 0; i < kSpaceCount; ++i) {
            for (Space partner : diagonalPartnersOf(spaceAtIndex(i))) {
                masks[static_cast<std::size_t>(i)] |= spaceBit(partner);
            }
        }
    }
    return masks;
}

inline constexpr std::array<SpaceMask, kSpaceCount> kEdgePartners = makePartnerMasks(Rule::Edge);
inline constexpr std::array<SpaceMask, kSpaceCount> kEdgeAndDiagonalPartners =
    makePartnerMasks(Rule::EdgeAndDiagonal);

}  // namespace detail

// The spaces whose colour space s may not take under the rule: its neighbours, and under
// EdgeAndDiagonal also its diagonal partners.
constexpr SpaceMask partnerMask(Space s, Rule rule)
{
    const auto& masks =
        rule == Rule::Edge ? detail::kEdgePartners : detail::kEdgeAndDiagonalPartners;
    return masks[static_cast<std::size_t>(index(s))];
}

// The spaces that show colour c.
SpaceMask colourMask(const SpaceColours& colours, Colour c);

// Whether a partner of s under the rule shows colour c (false for White).
bool anyPartnerShows(const SpaceColours& colours, Space s, Colour c, Rule rule);

// The colour of each space, read from its first piece.
SpaceColours spaceColoursOf(const std::array<Colour, kPieceCount>& pieceColours);

// Starting board n (1 to 7): regions in the board's colours, every playable space White.
SpaceColours startingPosition(int boardNumber);

// Whether no two partners under the rule share a playing colour.
bool isLegal(const SpaceColours& colours, Rule rule);

// The queries below read only the playable spaces as things to colour; a White fixed region is
// left out (it neither takes a colour nor forbids one). They expect a legal colouring: on one
// that breaks the rule, canComplete is false, completion empty and bestReachableScore -1.

// Whether every White playable space can be given a playing colour without breaking the rule.
bool canComplete(const SpaceColours& colours, Rule rule);

namespace detail {

// The spaces canComplete's search branches on for this colouring: how much of the position its
// shortcuts leave to be searched.
long branchesToDecide(const SpaceColours& colours, Rule rule);

}  // namespace detail

// One full legal colouring that keeps every colour already given.
std::optional<SpaceColours> completion(const SpaceColours& colours, Rule rule);

// The highest score reachable from here: the most coloured playable spaces, pct24 not counted,
// over all legal colourings that extend this one and may leave spaces White. Every such colouring
// can be reached by clicking, since the rule checks only the partners shown at each click.
int bestReachableScore(const SpaceColours& colours, Rule rule);

// A legal colouring that reaches that score, with the spaces it cannot colour left White.
std::optional<SpaceColours> bestColouring(const SpaceColours& colours, Rule rule);

}  // namespace pigmora
