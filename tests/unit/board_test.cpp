/*
 * Checks the board's fixed tables of pieces, spaces, neighbours and rectangles, and the hit test
 * built on them, against expectations spelled out here. The data tests walk the spaces by index,
 * collect what the board reports into a map or set and compare it whole, so a missing or extra
 * entry fails just as a wrong one does. The geometry tests work on the piece rectangles in twips,
 * 15 to a pixel. No game runs here and the tests share no state, so they may run in any order.
 */
#include "board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pigmora {
namespace {

// A space goes by the name of its first piece, so the expected tables must use that one: the space
// holding pct6b and pct11 appears as pct6b.
std::string name(Space s) { return std::string(nameOf(firstPieceOf(s))); }

// Relies on the playable spaces taking the indices from 0 up to kPlayableSpaceCount. The result is
// in index order, which the lists of names in the neighbour test depend on.
std::vector<Space> playableSpaces()
{
    std::vector<Space> out;
    for (int i = 0; i < kPlayableSpaceCount; ++i) out.push_back(spaceAtIndex(i));
    return out;
}

TEST(BoardData, EveryPieceBelongsToExactlyOneSpace)
{
    // A piece listed by two spaces would get a count of 2, and one listed by none would be absent.
    // The size check and the all-ones check are therefore needed together.
    std::map<Piece, int> seen;
    int playablePieces = 0;
    for (int i = 0; i < kSpaceCount; ++i) {
        const Space s = spaceAtIndex(i);
        for (Piece p : piecesOf(s)) {
            ++seen[p];
            EXPECT_EQ(spaceOf(p), s) << nameOf(p);
            playablePieces += isPlayable(s) ? 1 : 0;
        }
    }
    EXPECT_EQ(seen.size(), std::size_t{kPieceCount});
    EXPECT_TRUE(std::ranges::all_of(seen, [](const auto& kv) { return kv.second == 1; }));
    EXPECT_EQ(playablePieces, kPlayablePieceCount);
    for (Piece p : kFixedPieces) EXPECT_TRUE(isFixed(p));
    for (Piece p : kPlayablePieces) EXPECT_FALSE(isFixed(p));
}

TEST(BoardData, MultiPieceSpacesAreTheFifteenOfTheMap)
{
    // The pieces are compared as vectors, so their order within a space counts, and the first one
    // must equal the key.
    const std::map<std::string, std::vector<std::string>> expected{
        {"pct4", {"pct4", "pct4a"}},          {"pct6b", {"pct6b", "pct11"}},
        {"pct7a", {"pct7a", "pct23a"}},       {"pct8", {"pct8", "pct8a"}},
        {"pct9", {"pct9", "pct9a"}},          {"pct10", {"pct10", "pct10a"}},
        {"pct12", {"pct12", "pct12a", "pct12b"}}, {"pct18", {"pct18", "pct19a"}},
        {"pct22", {"pct22", "pct22a", "pct40a", "pct41a"}},
        {"pct27", {"pct27", "pct27a"}},       {"pct30", {"pct30", "pct31"}},
        {"pct33", {"pct33", "pct35"}},        {"pct35a", {"pct35a", "pct49a"}},
        {"pct37", {"pct37", "pct38", "pct38a"}}, {"pct46a", {"pct46a", "pct46b"}},
    };
    std::map<std::string, std::vector<std::string>> actual;
    for (Space s : playableSpaces()) {
        // Spaces of one piece are left out, so a space that gains a second piece by mistake shows
        // up as an extra key.
        if (piecesOf(s).size() < 2) continue;
        for (Piece p : piecesOf(s)) actual[name(s)].emplace_back(nameOf(p));
    }
    EXPECT_EQ(actual, expected);
}

TEST(BoardData, NeighbourCountsMatchTheMap)
{
    // The usual counts, 4 and 6, are checked by number alone. The 24 names here plus 21 and 11
    // account for 56 spaces.
    const std::map<int, std::vector<std::string>> expected{
        {3, {"pct16", "pct32", "pct36", "pct39", "pct49"}},
        {5, {"pct2", "pct5", "pct6a", "pct7a", "pct14", "pct20", "pct27", "pct42", "pct43"}},
        {7, {"pct7", "pct13", "pct26", "pct29", "pct35a", "pct44"}},
        {8, {"pct9", "pct22", "pct37"}},
        {9, {"pct24a"}},
    };
    std::map<int, std::vector<std::string>> actual;
    std::map<int, int> spacesWith;
    for (Space s : playableSpaces()) {
        ++spacesWith[neighbourCount(s)];
        // Names are appended in index order and compared as vectors, so a new name in the table
        // has to go in its index position, not just under the right count.
        if (neighbourCount(s) != 4 && neighbourCount(s) != 6) actual[neighbourCount(s)].push_back(name(s));
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(spacesWith[4], 21);
    EXPECT_EQ(spacesWith[6], 11);
}

TEST(BoardData, RegionsAreBorderedByTheirSpaces)
{
    // A space may border two regions and is then listed under both, as pct9 is under B and C.
    const std::map<char, std::set<std::string>> expected{
        {'A', {"pct1", "pct4", "pct12", "pct37a"}},
        {'B', {"pct2", "pct8", "pct9", "pct14", "pct24a", "pct25"}},
        {'C', {"pct9", "pct15", "pct16", "pct17", "pct26"}},
        {'D', {"pct3a", "pct10", "pct18"}},
        {'E', {"pct22", "pct37", "pct37a", "pct41"}},
        {'F', {"pct7", "pct7a", "pct13", "pct21", "pct22", "pct24", "pct42", "pct43"}},
        {'G', {"pct24a", "pct44", "pct45", "pct46", "pct46a"}},
        {'H', {"pct35a", "pct36", "pct49", "pct50"}},
    };
    std::map<char, std::set<std::string>> actual;
    for (Space s : playableSpaces()) {
        for (Piece n : neighboursOf(s)) {
            // Neighbours are given as pieces, so a space touching two pieces of one region reaches
            // this line twice. The set keeps one entry.
            if (isFixed(spaceOf(n))) actual[regionLetter(spaceOf(n))].insert(name(s));
        }
    }
    EXPECT_EQ(actual, expected);
}

TEST(BoardGeometry, PiecesLieOnTheEightPixelGrid)
{
    for (const PieceInfo& p : kPieces) {
        EXPECT_EQ(p.rect.left % 120, 0) << p.name;
        EXPECT_EQ(p.rect.top % 120, 0) << p.name;
        // The extra 15 twips make a piece one pixel larger than whole grid cells, so it shares a
        // strip with the next piece. For example, pct2 begins at 2280 (19 times 120) while pct1
        // runs on to 2295.
        EXPECT_EQ(p.rect.width % 120, 15) << p.name;
        EXPECT_EQ(p.rect.height % 120, 15) << p.name;
    }
}

TEST(BoardGeometry, PiecesCoverTheInnerAreaButItsBottomRow)
{
    // Summing the gaps gives one failure with a total instead of up to 165,726 separate ones (558
    // by 297 pixels).
    int uncovered = 0;
    for (int y = 0; y < 297; ++y) {
        for (int x = 0; x < 558; ++x) uncovered += pieceAtPixel(x, y).has_value() ? 0 : 1;
    }
    EXPECT_EQ(uncovered, 0);
    for (int x = 0; x < 558; ++x) EXPECT_FALSE(pieceAtPixel(x, 297).has_value()) << x;
}

TEST(BoardGeometry, OnlyTheListedPairsOfSpacesOverlap)
{
    // Pieces of different spaces overlapping by more than the one-pixel shared strip.
    std::set<std::pair<std::string, std::string>> overlaps;
    for (const PieceInfo& a : kPieces) {
        for (const PieceInfo& b : kPieces) {
            // Takes each pair once, with the smaller stack value first, and also skips a piece
            // paired with itself. The smaller value is the upper piece: the pair pct27a, pct26 is
            // listed that way round, and the hit test gives their overlap to pct27a.
            if (a.stack >= b.stack || a.space == b.space) continue;
            // The nearer right edge minus the farther left edge is the shared width. It is zero or
            // negative when the pieces stand apart, so the test below drops them.
            const int w = std::min(a.rect.right(), b.rect.right()) - std::max(a.rect.left, b.rect.left);
            const int h = std::min(a.rect.bottom(), b.rect.bottom()) - std::max(a.rect.top, b.rect.top);
            if (w > 15 && h > 15) overlaps.emplace(a.name, b.name);
        }
    }
    const std::set<std::pair<std::string, std::string>> expected{
        {"pct18", "pct18a"}, {"pct23", "pct23a"}, {"pct27a", "pct26"}, {"pct36", "pctH1"},
        {"pct39a", "pct22"}, {"pct39a", "pct22a"}, {"pct40a", "pctE2"}, {"pct43", "pctF"},
        {"pct46b", "pct27"},
    };
    EXPECT_EQ(overlaps, expected);
}

TEST(BoardGeometry, SixPiecesReachPastTheRightEdge)
{
    std::set<std::string> past;
    for (const PieceInfo& p : kPieces) {
        if (p.rect.right() > kInnerWidth) {
            past.emplace(p.name);
            // 45 twips are three pixels, the part of these pieces that is cut off.
            EXPECT_EQ(p.rect.right() - kInnerWidth, 45) << p.name;
        }
    }
    EXPECT_EQ(past, (std::set<std::string>{"pct19a", "pct36", "pctD", "pctD1", "pctH", "pctH1"}));
}

// Positions are in twips, as pieceAt takes them, not in pixels as for pieceAtPixel.
struct HitCase {
    int x;
    int y;  // twips
    const char* expected;  // nullptr: nothing
};

TEST(BoardHitTest, TheUpperPieceTakesTheClick)
{
    // The points sit on either side of an edge: x 2279 is the last twip before pct2 starts at
    // 2280, and y 1919 the last one above pct27a at 1920.
    const HitCase cases[] = {
        {2280, 100, "pct2"},     // strip shared by pct1 and pct2
        {2294, 200, "pct2"},
        {2279, 100, "pct1"},
        {4080, 1920, "pct27a"},  // pct27a overlapping pct26
        {5879, 2054, "pct27a"},
        {5000, 1919, "pct26"},   // just above the overlap
        {1600, 2400, "pct39a"},  // pct39a overlapping pct22
        {1690, 3100, "pct39a"},  // and pct22a
        {7100, 3800, "pctH2"},   // the one fixed piece near the top of the stack
        {7700, 2500, "pct35"},
        {8360, 1600, "pct36"},   // a piece cut off at the right edge
        {8360, 100, "pctD1"},
        {100, 4455, nullptr},    // bottom pixel row
        {8369, 4469, nullptr},
        {8370, 100, nullptr},    // outside the inner area
        {-1, 100, nullptr},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const auto hit = pieceAt(c.x, c.y);
        // A miss and an expected null both turn into the same word, so the null pointer itself is
        // never compared or printed.
        EXPECT_EQ(hit ? nameOf(*hit) : "nothing", c.expected ? c.expected : "nothing");
    }
}

TEST(FixedRegions, LettersNameTheirSpacesAndPiecesInPaintingOrder)
{
    struct RegionCase {
        Space region;
        char letter;
        std::vector<std::string_view> pieces;
    };
    const RegionCase regions[] = {
        {Space::A, 'A', {"pctA", "pctA1", "pctA2"}},
        {Space::B, 'B', {"pctB", "pctB1"}},
        {Space::C, 'C', {"pctC"}},
        {Space::D, 'D', {"pctD", "pctD1"}},
        {Space::E, 'E', {"pctE", "pctE1", "pctE2"}},
        {Space::F, 'F', {"pctF", "pctF1"}},
        {Space::G, 'G', {"pctG", "pctG1"}},
        {Space::H, 'H', {"pctH", "pctH1", "pctH2"}},
    };
    // Joins the expected names region by region. Comparing the result with kFixedPieces ties the
    // order of that array to the order of pieces inside each region, so changing one without the
    // other fails.
    std::vector<std::string_view> painted;
    for (const RegionCase& r : regions) {
        SCOPED_TRACE(std::string(1, r.letter));
        EXPECT_TRUE(isFixed(r.region));
        EXPECT_EQ(regionLetter(r.region), r.letter);
        std::vector<std::string_view> pieces;
        for (Piece p : piecesOf(r.region)) pieces.push_back(nameOf(p));
        EXPECT_EQ(pieces, r.pieces);
        painted.insert(painted.end(), r.pieces.begin(), r.pieces.end());
    }
    std::vector<std::string_view> fixed;
    for (Piece p : kFixedPieces) fixed.push_back(nameOf(p));
    EXPECT_EQ(fixed, painted) << "a starting board paints region by region, A to H";
}

}  // namespace
}  // namespace pigmora
