/*
 * Holds two compile-time adjacency relations over the board's spaces: sharing a border, and
 * meeting only at a corner. Borders are typed in by hand, one row per playable space, and looked
 * up by the space's index. Corners are derived: each row of the four-space point table yields two
 * diagonal pairs, which are folded into one partner list per space, fixed regions included. The
 * partner table is built from the point table, so it has to stand after it. The tables are
 * constants, so the references and spans handed out stay valid for the whole run.
 */
#pragma once

#include "pieces.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

namespace pigmora {

// Nine is the length of the longest row, that of pct24a. A longer row needs this raised together
// with the upper bound of 9 in board_checks.cpp.
inline constexpr int kMaxNeighbours = 9;

// Each entry names one piece and stands for that piece's whole space.
class NeighbourList {
public:
    constexpr NeighbourList(std::initializer_list<Piece> entries)
    {
        // The capacity is not tested here: in the constant table a tenth entry would index past
        // the array, which is not allowed in a constant expression, so the build stops.
        for (Piece p : entries) {
            entries_[count_++] = p;
        }
    }
    constexpr std::span<const Piece> entries() const { return {entries_.data(), count_}; }
    constexpr int size() const { return static_cast<int>(count_); }
    constexpr auto begin() const { return entries().begin(); }
    constexpr auto end() const { return entries().end(); }

private:
    // Unused slots hold value 0, which is the real piece pct1, so only count_ tells where the list
    // ends.
    std::array<Piece, kMaxNeighbours> entries_{};
    std::size_t count_ = 0;
};

struct NeighbourRow {
    // Lookups go by the row's position and do not read this field; board_checks.cpp uses it to
    // prove that row i belongs to space i.
    Space space;
    NeighbourList neighbours;
};

// One row per playable space, in space order; entries in the order the rules read them.
inline constexpr std::array<NeighbourRow, kPlayableSpaceCount> kNeighbourTable = [] {
    using P = Piece;
    using S = Space;
    // A border between two playable spaces has to be entered in both rows, and a row names each
    // space once, through any one of its pieces. For example, row pct4 lists pct11, a piece of
    // space pct6b, and row pct6b lists pct4 in return. Regions such as pctA have no row, so their
    // borders are entered on the playable side only.
    return std::array<NeighbourRow, kPlayableSpaceCount>{{
        {S::pct1, {P::pctA, P::pct2, P::pct6a, P::pct5}},
        {S::pct2, {P::pct1, P::pct3a, P::pctB, P::pct8, P::pct7}},
        {S::pct3a, {P::pct2, P::pctD, P::pct10b, P::pct9}},
        {S::pct4, {P::pctA, P::pct5, P::pct11, P::pct12}},
        {S::pct5, {P::pct1, P::pct6a, P::pct6, P::pct11, P::pct4}},
        {S::pct6, {P::pct11, P::pct5, P::pct6a, P::pct13}},
        {S::pct6a, {P::pct6, P::pct5, P::pct1, P::pct7, P::pct13}},
        {S::pct6b, {P::pct4, P::pct5, P::pct6, P::pct13, P::pct20, P::pct12}},
        {S::pct7, {P::pct2, P::pct8, P::pct23, P::pct7a, P::pctF, P::pct13, P::pct6a}},
        {S::pct7a, {P::pctF, P::pct7, P::pct23, P::pct24a, P::pct24}},
        {S::pct8, {P::pct2, P::pctB, P::pct23, P::pct7}},
        {S::pct9, {P::pctB, P::pct3a, P::pct10b, P::pct28, P::pct16, P::pctC, P::pct15, P::pct14}},
        {S::pct10, {P::pctD, P::pct10b, P::pct18a, P::pct18}},
        {S::pct10b, {P::pct3a, P::pct10, P::pct18a, P::pct9}},
        {S::pct12, {P::pctA, P::pct4, P::pct11, P::pct20, P::pct37, P::pct37a}},
        {S::pct13, {P::pct6b, P::pct6, P::pct6a, P::pct7, P::pctF, P::pct21, P::pct20}},
        {S::pct14, {P::pctB, P::pct9a, P::pct15, P::pct26, P::pct25}},
        {S::pct15, {P::pct14, P::pct9a, P::pctC, P::pct26}},
        {S::pct16, {P::pct9a, P::pct17, P::pctC}},
        {S::pct17, {P::pctC, P::pct16, P::pct28, P::pct26}},
        {S::pct18, {P::pct10, P::pctD, P::pct36, P::pct18a}},
        {S::pct18a, {P::pct10b, P::pct10, P::pct18, P::pct33, P::pct30, P::pct28}},
        {S::pct20, {P::pct12, P::pct11, P::pct13, P::pct21, P::pct37}},
        {S::pct21, {P::pct20, P::pct13, P::pctF, P::pct22, P::pct39a, P::pct38}},
        {S::pct22, {P::pct21, P::pctF, P::pct42, P::pct41, P::pctE, P::pct38, P::pct39, P::pct39a}},
        {S::pct23, {P::pct7, P::pct8, P::pct24a, P::pct23a}},
        {S::pct24, {P::pctF, P::pct7a, P::pct43, P::pct24a}},
        {S::pct24a, {P::pctG, P::pct44, P::pct43, P::pct24, P::pct7a, P::pctB, P::pct25, P::pct45, P::pct23}},
        {S::pct25, {P::pctB, P::pct14, P::pct26, P::pct27a, P::pct45, P::pct24a}},
        {S::pct26, {P::pct14, P::pct15, P::pctC, P::pct17, P::pct28, P::pct27a, P::pct25}},
        {S::pct27, {P::pct25, P::pct26, P::pct29, P::pct47a, P::pct46a}},
        {S::pct28, {P::pct9, P::pct18a, P::pct30, P::pct29, P::pct26, P::pct17}},
        {S::pct29, {P::pct28, P::pct30, P::pct34, P::pct48a, P::pct47, P::pct47a, P::pct27}},
        {S::pct30, {P::pct28, P::pct18a, P::pct33, P::pct32, P::pct34, P::pct29}},
        {S::pct32, {P::pct30, P::pct34a, P::pct34}},
        {S::pct33, {P::pct31, P::pct18a, P::pct36, P::pct49, P::pct35a, P::pct34a}},
        {S::pct34, {P::pct29, P::pct30, P::pct34a, P::pct35a, P::pct48a, P::pct32}},
        {S::pct34a, {P::pct34, P::pct32, P::pct33, P::pct35a}},
        {S::pct35a, {P::pct34, P::pct34a, P::pct35, P::pct49, P::pctH, P::pct50, P::pct48a}},
        {S::pct36, {P::pct35, P::pct19a, P::pctH}},
        {S::pct37, {P::pct37a, P::pct12, P::pct20, P::pct21, P::pct39a, P::pct39, P::pctE, P::pct40a}},
        {S::pct37a, {P::pctA, P::pct12, P::pct37, P::pctE}},
        {S::pct39, {P::pct38, P::pct39a, P::pct40a}},
        {S::pct39a, {P::pct38, P::pct21, P::pct22, P::pct39}},
        {S::pct41, {P::pctE, P::pct40a, P::pct42, P::pct44}},
        {S::pct42, {P::pct41a, P::pctF, P::pct43, P::pct44, P::pct41}},
        {S::pct43, {P::pct42, P::pctF, P::pct24, P::pct24a, P::pct44}},
        {S::pct44, {P::pct41, P::pct42, P::pct43, P::pct24a, P::pctG, P::pct46, P::pct47}},
        {S::pct45, {P::pct24a, P::pct25, P::pct46b, P::pctG}},
        {S::pct46, {P::pct44, P::pctG, P::pct46a, P::pct47}},
        {S::pct46a, {P::pct45, P::pct27, P::pct47a, P::pct47, P::pct46, P::pctG}},
        {S::pct47, {P::pct44, P::pct46, P::pct47a, P::pct46a, P::pct29, P::pct50}},
        {S::pct47a, {P::pct46a, P::pct27, P::pct29, P::pct47}},
        {S::pct48a, {P::pct29, P::pct34, P::pct49a, P::pct50}},
        {S::pct49, {P::pct49a, P::pct35, P::pctH}},
        {S::pct50, {P::pct47, P::pct48a, P::pct49a, P::pctH}},
    }};
}();

// The space must be playable: the regions' indices, 56 to 63, lie past the last row. Callers that
// may hold a region test isPlayable first.
constexpr const NeighbourList& neighboursOf(Space playable)
{
    return kNeighbourTable[static_cast<std::size_t>(index(playable))].neighbours;
}

// Counts neighbouring spaces, not pieces, because no row names the same space twice.
constexpr int neighbourCount(Space playable) { return neighboursOf(playable).size(); }

// Twips in the board's inner area, as in the piece rectangles. The point is the top left of a
// one-pixel square: 840, 240 is pixel 56, 16.
struct GridPoint {
    int x;
    int y;
};

// The grid points where four spaces meet, one in each corner. Around each point the four
// consecutive pairs are neighbours; the two diagonal pairs touch only at the point.
struct FourSpacePoint {
    GridPoint at;
    // The four spaces run clockwise, so the first and third, and the second and fourth, are the
    // diagonal pairs.
    Space upperLeft;
    Space upperRight;
    Space lowerRight;
    Space lowerLeft;
};

// The size must match the rows: a missing row would be filled with zeros, naming pct1 four times,
// and fail the neighbour checks.
inline constexpr std::array<FourSpacePoint, 13> kFourSpacePoints = [] {
    using S = Space;
    return std::array<FourSpacePoint, 13>{{
        //  x,    y     upper left upper right lower right lower left
        {{840, 240}, S::A, S::pct1, S::pct5, S::pct4},
        {{2280, 240}, S::pct1, S::pct2, S::pct7, S::pct6a},
        {{4080, 240}, S::pct2, S::pct3a, S::pct9, S::B},
        {{6720, 240}, S::pct3a, S::D, S::pct10, S::pct10b},
        {{5880, 1080}, S::pct16, S::pct9, S::pct28, S::pct17},
        {{6360, 1080}, S::pct9, S::pct10b, S::pct18a, S::pct28},
        {{3360, 1320}, S::pct8, S::B, S::pct24a, S::pct23},
        {{7920, 1560}, S::pct18a, S::pct18, S::pct36, S::pct33},
        {{5880, 1920}, S::pct26, S::pct28, S::pct29, S::pct27},
        {{6960, 2040}, S::pct30, S::pct33, S::pct34a, S::pct32},
        {{4080, 2280}, S::pct25, S::pct27, S::pct46a, S::pct45},
        {{7920, 3360}, S::pct33, S::pct36, S::H, S::pct49},
        {{6360, 4200}, S::pct29, S::pct48a, S::pct50, S::pct47},
    }};
}();

// The diagonal partners of a space: the spaces that meet it only at a corner where four spaces
// meet, the two diagonal pairs of each point above. The Advanced level keeps them apart as well.
// A space lies at few such points.
inline constexpr int kMaxDiagonalPartners = 4;

struct DiagonalPartners {
    std::array<Space, kMaxDiagonalPartners> spaces{};
    int count = 0;

    constexpr std::span<const Space> list() const
    {
        return {spaces.data(), static_cast<std::size_t>(count)};
    }
    constexpr void add(Space s)
    {
        // The search stops at count because free slots read as pct1. Searching all four would make
        // pct4, whose only partner is pct1, appear to have it already and lose it.
        for (int i = 0; i < count; ++i) {
            if (spaces[static_cast<std::size_t>(i)] == s) return;
        }
        if (count < kMaxDiagonalPartners) spaces[static_cast<std::size_t>(count)] = s;
        ++count;  // an overfull list fails the check below
    }
};

namespace detail {

constexpr std::array<DiagonalPartners, kSpaceCount> makeDiagonalPartners()
{
    std::array<DiagonalPartners, kSpaceCount> out{};
    // Enters the pair on both sides, so the relation is symmetric and either space can be asked.
    const auto link = [&out](Space a, Space b) {
        out[static_cast<std::size_t>(index(a))].add(b);
        out[static_cast<std::size_t>(index(b))].add(a);
    };
    // Space pct9, for example, is lower right at 4080, 240, upper right at 5880, 1080 and upper
    // left at 6360, 1080, which gives it pct2, pct17 and pct18a.
    for (const FourSpacePoint& point : kFourSpacePoints) {
        link(point.upperLeft, point.lowerRight);
        link(point.upperRight, point.lowerLeft);
    }
    return out;
}

}  // namespace detail

inline constexpr std::array<DiagonalPartners, kSpaceCount> kDiagonalPartners =
    detail::makeDiagonalPartners();

// Without this bound, list() could return a span longer than its array.
static_assert(std::all_of(kDiagonalPartners.begin(), kDiagonalPartners.end(),
                          [](const DiagonalPartners& d) { return d.count <= kMaxDiagonalPartners; }));

// Takes fixed regions too, unlike neighboursOf. The span is empty for a space at no such point,
// such as pct6.
constexpr std::span<const Space> diagonalPartnersOf(Space s)
{
    return kDiagonalPartners[static_cast<std::size_t>(index(s))].list();
}

}  // namespace pigmora
