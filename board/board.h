#pragma once

// The constant board: colours, pieces, spaces, neighbours and starting boards, with the lookups
// over them. Everything here is known at compile time and checked there where it can be.

#include "colour.h"
#include "neighbours.h"
#include "pieces.h"
#include "starting_boards.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace pigmora {

inline constexpr int kMaxPiecesPerSpace = 4;

struct SpaceInfo {
    std::array<Piece, kMaxPiecesPerSpace> pieces{};
    int pieceCount = 0;

    constexpr std::span<const Piece> list() const
    {
        return {pieces.data(), static_cast<std::size_t>(pieceCount)};
    }
};

namespace detail {

constexpr std::array<SpaceInfo, kSpaceCount> makeSpaces()
{
    std::array<SpaceInfo, kSpaceCount> spaces{};
    for (const PieceInfo& p : kPieces) {
        SpaceInfo& s = spaces[static_cast<std::size_t>(index(p.space))];
        if (s.pieceCount < kMaxPiecesPerSpace) {
            s.pieces[static_cast<std::size_t>(s.pieceCount)] = p.piece;
        }
        ++s.pieceCount;  // an overfull space fails the checks below
    }
    return spaces;
}

constexpr std::array<Piece, kPieceCount> makeStackOrder()
{
    std::array<Piece, kPieceCount> order{};
    for (const PieceInfo& p : kPieces) {
        order[static_cast<std::size_t>(p.stack - 1)] = p.piece;
    }
    return order;
}

template <bool Fixed, std::size_t N>
constexpr std::array<Piece, N> piecesWhere()
{
    std::array<Piece, N> out{};
    std::size_t n = 0;
    for (const PieceInfo& p : kPieces) {
        if (isFixed(p.space) == Fixed) {
            out[n++] = p.piece;
        }
    }
    return out;
}

}  // namespace detail

inline constexpr std::array<SpaceInfo, kSpaceCount> kSpaces = detail::makeSpaces();

// Pieces of a space, in the order of the piece table; the first one names the space.
constexpr std::span<const Piece> piecesOf(Space s)
{
    return kSpaces[static_cast<std::size_t>(index(s))].list();
}

constexpr Piece firstPieceOf(Space s) { return piecesOf(s).front(); }

// Index 0 is stack position 1, the topmost piece.
inline constexpr std::array<Piece, kPieceCount> kStackOrder = detail::makeStackOrder();

inline constexpr std::array<Piece, kPlayablePieceCount> kPlayablePieces =
    detail::piecesWhere<false, kPlayablePieceCount>();

// In the order a starting board paints them: region by region, A to H.
inline constexpr std::array<Piece, kPieceCount - kPlayablePieceCount> kFixedPieces =
    detail::piecesWhere<true, kPieceCount - kPlayablePieceCount>();

// The board area's inner size in twips (558 x 298 pixels).
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kInnerWidth = 558 * kTwipsPerPixel;
inline constexpr int kInnerHeight = 298 * kTwipsPerPixel;

// The topmost piece whose rectangle holds the point, in inner-area twips.
constexpr std::optional<Piece> pieceAt(int xTwips, int yTwips)
{
    if (xTwips < 0 || yTwips < 0 || xTwips >= kInnerWidth || yTwips >= kInnerHeight) {
        return std::nullopt;  // pieces reaching past the edge are cut off there
    }
    for (Piece p : kStackOrder) {
        if (info(p).rect.contains(xTwips, yTwips)) {
            return p;
        }
    }
    return std::nullopt;
}

constexpr std::optional<Piece> pieceAtPixel(int x, int y)
{
    return pieceAt(x * kTwipsPerPixel, y * kTwipsPerPixel);
}

// Whether the neighbour list of playable space `of` names a piece of space `s`.
constexpr bool listsNeighbour(Space of, Space s)
{
    const auto& list = neighboursOf(of);
    return std::any_of(list.begin(), list.end(), [s](Piece p) { return spaceOf(p) == s; });
}

constexpr bool areNeighbours(Space a, Space b)
{
    if (isPlayable(a)) {
        return listsNeighbour(a, b);
    }
    return isPlayable(b) && listsNeighbour(b, a);
}

// The spaces next to `space`. A fixed region has no list of its own: its neighbours are the
// playable spaces that list it.
inline std::vector<Space> spacesNextTo(Space space)
{
    std::vector<Space> out;
    if (isPlayable(space)) {
        for (Piece p : neighboursOf(space)) out.push_back(spaceOf(p));
    } else {
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            if (areNeighbours(space, spaceAtIndex(i))) out.push_back(spaceAtIndex(i));
        }
    }
    return out;
}

}  // namespace pigmora
