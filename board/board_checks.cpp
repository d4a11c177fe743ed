// Compile-time proofs about the board tables: a typo in a table stops the build.

#include "board.h"

#include <array>
#include <string_view>

namespace pigmora {
namespace {

constexpr bool neighbourRowsAreInSpaceOrder()
{
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        if (index(kNeighbourTable[static_cast<std::size_t>(i)].space) != i) return false;
    }
    return true;
}

// A PIECE row names the space of the row above it: the rows of a space stand together, and the
// spaces follow in the order they are opened.
constexpr bool rowsAreGroupedBySpace()
{
    if (index(kPieces.front().space) != 0) return false;
    for (std::size_t i = 1; i < kPieces.size(); ++i) {
        const int previous = index(kPieces[i - 1].space);
        const int space = index(kPieces[i].space);
        if (space != previous && space != previous + 1) return false;
    }
    return true;
}

// A space is named after its first piece, a region after its letter: a PIECE row that names the
// next space instead of its own would take that space's name.
#define PIGMORA_SPACE_TEXT(space, ...) #space,
#define PIGMORA_NOTHING(...)
constexpr std::array<std::string_view, kSpaceCount> kSpaceIdentifiers{
    PIGMORA_PLAYABLE_PIECES(PIGMORA_SPACE_TEXT, PIGMORA_NOTHING)
    PIGMORA_REGION_PIECES(PIGMORA_SPACE_TEXT, PIGMORA_NOTHING)};
#undef PIGMORA_SPACE_TEXT
#undef PIGMORA_NOTHING

constexpr bool spacesAreNamedAfterTheirFirstPiece()
{
    for (int i = 0; i < kSpaceCount; ++i) {
        const Space s = spaceAtIndex(i);
        const std::string_view first = nameOf(firstPieceOf(s));
        const std::string_view id = kSpaceIdentifiers[static_cast<std::size_t>(i)];
        const bool named = isFixed(s) ? first.size() == 4 && first.substr(0, 3) == "pct" &&
                                            id.size() == 1 && first[3] == id[0] &&
                                            id[0] == regionLetter(s)
                                      : first == id;
        if (!named) return false;
    }
    return true;
}

constexpr bool namesAreDistinct()
{
    for (std::size_t i = 0; i < kPieces.size(); ++i) {
        for (std::size_t j = i + 1; j < kPieces.size(); ++j) {
            if (kPieces[i].name == kPieces[j].name) return false;
        }
    }
    return true;
}

constexpr bool stackPositionsAreAPermutation()
{
    std::array<bool, kPieceCount + 1> seen{};
    for (const PieceInfo& p : kPieces) {
        if (p.stack < 1 || p.stack > kPieceCount || seen[static_cast<std::size_t>(p.stack)]) {
            return false;
        }
        seen[static_cast<std::size_t>(p.stack)] = true;
    }
    return true;
}

constexpr bool everySpaceHasOneToFourPieces()
{
    for (const SpaceInfo& s : kSpaces) {
        if (s.pieceCount < 1 || s.pieceCount > kMaxPiecesPerSpace) return false;
    }
    return true;
}

constexpr int singlePieceSpaces()
{
    int n = 0;
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        n += piecesOf(spaceAtIndex(i)).size() == 1 ? 1 : 0;
    }
    return n;
}

constexpr bool neighbourListsAreWellFormed()
{
    for (const NeighbourRow& row : kNeighbourTable) {
        const auto entries = row.neighbours.entries();
        if (entries.size() < 3 || entries.size() > 9) return false;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Space s = spaceOf(entries[i]);
            if (s == row.space) return false;
            for (std::size_t j = i + 1; j < entries.size(); ++j) {
                if (spaceOf(entries[j]) == s) return false;
            }
            if (isPlayable(s) && !listsNeighbour(s, row.space)) return false;  // symmetry
        }
    }
    return true;
}

struct PairCounts {
    int playablePairs = 0;
    int regionPairs = 0;
};

constexpr PairCounts countPairs()
{
    PairCounts c;
    for (const NeighbourRow& row : kNeighbourTable) {
        for (Piece p : row.neighbours) {
            if (isFixed(spaceOf(p))) {
                ++c.regionPairs;
            } else if (index(spaceOf(p)) > index(row.space)) {
                ++c.playablePairs;
            }
        }
    }
    return c;
}

constexpr bool regionsNeverTouch()
{
    for (int a = kPlayableSpaceCount; a < kSpaceCount; ++a) {
        for (int b = kPlayableSpaceCount; b < kSpaceCount; ++b) {
            if (a != b && areNeighbours(spaceAtIndex(a), spaceAtIndex(b))) return false;
        }
    }
    return true;
}

constexpr bool fourSpacePointsAreConsistent()
{
    for (const FourSpacePoint& pt : kFourSpacePoints) {
        const bool aroundAreNeighbours =
            areNeighbours(pt.upperLeft, pt.upperRight) && areNeighbours(pt.upperRight, pt.lowerRight) &&
            areNeighbours(pt.lowerRight, pt.lowerLeft) && areNeighbours(pt.lowerLeft, pt.upperLeft);
        const bool diagonalsAreNot = !areNeighbours(pt.upperLeft, pt.lowerRight) &&
                                     !areNeighbours(pt.upperRight, pt.lowerLeft);
        if (!aroundAreNeighbours || !diagonalsAreNot) return false;
    }
    return true;
}

// The four spaces of each point lie round it on the board: the pixel diagonally off each corner
// of the point's one-pixel square belongs to that corner's space. The coordinates are kept for
// this proof: a wrong space in a row (pct5 for region A at 840, 240, say) can pass the neighbour
// checks above and still change the diagonal pairs of the Advanced level.
constexpr bool fourSpacePointsLieOnTheBoard()
{
    const auto spaceAt = [](int x, int y) -> std::optional<Space> {
        const std::optional<Piece> p = pieceAt(x, y);
        return p ? std::optional(spaceOf(*p)) : std::nullopt;
    };
    constexpr int d = kTwipsPerPixel;
    for (const FourSpacePoint& pt : kFourSpacePoints) {
        const int x = pt.at.x;
        const int y = pt.at.y;
        if (spaceAt(x - d, y - d) != pt.upperLeft || spaceAt(x + d, y - d) != pt.upperRight ||
            spaceAt(x + d, y + d) != pt.lowerRight || spaceAt(x - d, y + d) != pt.lowerLeft) {
            return false;
        }
    }
    return true;
}

constexpr bool boardsUsePlayingColoursOnly()
{
    for (const StartingBoard& b : kStartingBoards) {
        for (Colour c : b) {
            if (!isPlayingColour(c)) return false;
        }
    }
    return true;
}

static_assert(neighbourRowsAreInSpaceOrder());
static_assert(rowsAreGroupedBySpace());
static_assert(spacesAreNamedAfterTheirFirstPiece());
static_assert(namesAreDistinct());
static_assert(stackPositionsAreAPermutation());
static_assert(everySpaceHasOneToFourPieces());
static_assert(singlePieceSpaces() == 41);
static_assert(piecesOf(Space::pct22).size() == 4);
static_assert(neighbourListsAreWellFormed());
static_assert(countPairs().playablePairs == 123 && countPairs().regionPairs == 39);
static_assert(regionsNeverTouch());
static_assert(fourSpacePointsAreConsistent());
static_assert(fourSpacePointsLieOnTheBoard());
static_assert(boardsUsePlayingColoursOnly());

// Only pctH2 of the fixed pieces lies above a playable piece.
static_assert(info(Piece::pctH2).stack == 2);
static_assert(kStackOrder.front() == Piece::pct50 && kStackOrder.back() == Piece::pctA);

// Clicks on shared strips and overlaps go to the upper piece; the bottom row hits nothing.
static_assert(pieceAt(2280, 100) == Piece::pct2 && pieceAt(2294, 100) == Piece::pct2);
static_assert(pieceAt(2279, 100) == Piece::pct1);
static_assert(pieceAt(4080, 1920) == Piece::pct27a && pieceAt(5879, 2054) == Piece::pct27a);
static_assert(pieceAt(1600, 2400) == Piece::pct39a && pieceAt(1600, 3100) == Piece::pct39a);
static_assert(!pieceAt(100, 4455).has_value() && !pieceAt(8000, 4469).has_value());
static_assert(info(Piece::pctF1).rect.width == 135);

}  // namespace
}  // namespace pigmora
