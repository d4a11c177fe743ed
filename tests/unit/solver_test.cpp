/*
 * Tests the solver against answers worked out a second way. Pairs of spaces that may not share a
 * colour are read from the board tables, turned into partner lists, and used to play random legal
 * positions and to run a plain exhaustive search. Small positions are compared with that search;
 * larger ones are checked for agreement between the solver's own functions and for legal
 * colourings. The last two tests count the branches the solver takes instead of its answers. The
 * random engines have fixed seeds and are passed by reference, so adding or moving a draw changes
 * every later position in that test.
 */
#include "solver.h"

#include "game.h"
#include "recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace pigmora {
namespace {

// Tests pick an entry with round % 2, so even rounds run the edge rule and odd rounds the diagonal
// one. The board choice in the backtracking test depends on this order.
constexpr std::array kRules{Rule::Edge, Rule::EdgeAndDiagonal};

const char* ruleName(Rule r) { return r == Rule::Edge ? "Edge" : "EdgeAndDiagonal"; }

std::size_t at(Space s) { return static_cast<std::size_t>(index(s)); }

// The constrained pairs read straight from the board tables, apart from the solver's masks.
std::vector<std::pair<Space, Space>> referencePairs(Rule rule)
{
    // Repeats are not filtered out. The users below tolerate them, since they ask whether some
    // partner has a colour or whether a space is already in a list, and never count pairs.
    std::vector<std::pair<Space, Space>> pairs;
    for (const NeighbourRow& row : kNeighbourTable) {
        for (Piece p : row.neighbours) pairs.emplace_back(row.space, spaceOf(p));
    }
    if (rule == Rule::EdgeAndDiagonal) {
        // Each point where four spaces meet gives two crossing pairs: upper left with lower right,
        // and upper right with lower left.
        for (const FourSpacePoint& pt : kFourSpacePoints) {
            pairs.emplace_back(pt.upperLeft, pt.lowerRight);
            pairs.emplace_back(pt.upperRight, pt.lowerLeft);
        }
    }
    return pairs;
}

// The same pairs listed per space, both ways round.
std::array<std::vector<Space>, kSpaceCount> referencePartners(Rule rule)
{
    std::array<std::vector<Space>, kSpaceCount> lists;
    for (auto [a, b] : referencePairs(rule)) {
        // Entered under both spaces, so that a lookup from either end of a pair finds the other.
        lists[at(a)].push_back(b);
        lists[at(b)].push_back(a);
    }
    return lists;
}

// Looks only at the partners, not at what the space itself shows. `col` should be a playing
// colour: White would be refused next to any white partner, though two white spaces do not
// conflict. An empty partner list accepts every colour.
bool fits(const SpaceColours& c, Colour col, const std::vector<Space>& partners)
{
    return std::ranges::none_of(partners, [&](Space t) { return c[at(t)] == col; });
}

bool referenceLegal(const SpaceColours& c, Rule rule)
{
    for (auto [a, b] : referencePairs(rule)) {
        // Two white spaces are equal too, but break nothing, hence the test for a playing colour.
        // Testing one side is enough, because the other must equal it to matter.
        if (isPlayingColour(c[at(a)]) && c[at(a)] == c[at(b)]) return false;
    }
    return true;
}

// A legal full colouring that keeps every colour `from` already had.
::testing::AssertionResult isLegalCompletionOf(const SpaceColours& done, const SpaceColours& from,
                                               Rule rule)
{
    // Runs over all the spaces, not just the playable ones: a space that cannot be played may stay
    // uncoloured, but if it had a colour it must still have the same one.
    for (int i = 0; i < kSpaceCount; ++i) {
        const Space s = spaceAtIndex(i);
        if (isPlayable(s) && !isPlayingColour(done[at(s)])) {
            return ::testing::AssertionFailure() << "space " << i << " left white";
        }
        if (isPlayingColour(from[at(s)]) && done[at(s)] != from[at(s)]) {
            return ::testing::AssertionFailure() << "space " << i << " changed colour";
        }
    }
    if (!referenceLegal(done, rule)) return ::testing::AssertionFailure() << "breaks the rule";
    return ::testing::AssertionSuccess();
}

// Counts coloured playable spaces except pct24, which earns nothing. Score and completion are
// therefore separate questions: a board with only pct24 left white already has the full score of
// 55, yet is not complete.
int score(const SpaceColours& c)
{
    int n = 0;
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        const Space s = spaceAtIndex(i);
        n += (s != Space::pct24 && isPlayingColour(c[at(s)])) ? 1 : 0;
    }
    return n;
}

// Random legal clicks from a starting board: a random white space, a random colour that fits,
// until `clicks` have been made or no white space takes any colour.
SpaceColours randomPlay(int board, Rule rule, int clicks, std::mt19937& rng)
{
    const auto partners = referencePartners(rule);
    SpaceColours c = startingPosition(board);
    for (int k = 0; k < clicks; ++k) {
        // Rebuilt for each click, since the last one may have ruled out colours nearby. The draw
        // is over space and colour together, so a space that still takes four colours is four
        // times as likely to be picked as one that takes a single colour.
        std::vector<std::pair<Space, Colour>> moves;
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            const Space s = spaceAtIndex(i);
            if (c[at(s)] != Colour::White) continue;
            for (Colour col : kPlayingColours) {
                if (fits(c, col, partners[at(s)])) moves.emplace_back(s, col);
            }
        }
        // Must come before the draw: with no moves, size() - 1 would wrap round to a huge upper
        // bound and the index would run off the vector.
        if (moves.empty()) break;
        const auto [s, col] =
            moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
        c[at(s)] = col;
    }
    return c;
}

// Plain backtracking over every white playable space, White left as a choice: whether the
// position completes and the best score of its legal extensions.
struct Reference {
    bool completes = false;
    // Below any real score, so the first extension reached replaces it, even one that scores 0.
    int best = -1;
};

using PartnerLists = std::array<std::vector<Space>, kSpaceCount>;

// Decides whites[k] and recurses for the rest. On entry the spaces from k onwards must still be
// White in `c`; a clash between two of them is then caught when the later one is coloured. With
// five choices a space, eight whites give at most 5^8 = 390625 leaves, so this suits only small
// positions.
void referenceSearch(SpaceColours& c, const std::vector<Space>& whites, std::size_t k,
                     const PartnerLists& partners, Reference& r)
{
    if (k == whites.size()) {
        r.best = std::max(r.best, score(c));
        // The list holds every white playable space, so a leaf with none of them still White is a
        // full colouring. An empty list counts as complete at once.
        r.completes = r.completes || std::ranges::none_of(whites, [&](Space s) {
                          return c[at(s)] == Colour::White;
                      });
        return;
    }
    for (Colour col : {Colour::White, Colour::Red, Colour::Blue, Colour::Yellow, Colour::Green}) {
        // White skips the check because leaving a space uncoloured is allowed whatever its
        // partners show.
        if (col != Colour::White && !fits(c, col, partners[at(whites[k])])) continue;
        c[at(whites[k])] = col;
        referenceSearch(c, whites, k + 1, partners, r);
    }
    // Undoes the last colour tried. Left in place, it would make `fits` refuse colours for earlier
    // spaces when the caller moves on to its next choice.
    c[at(whites[k])] = Colour::White;
}

// Takes a copy, as the search writes into it. The position must already be legal: colours given at
// the start are never compared with each other, so an illegal position would still get a score
// here where the solver answers -1.
Reference reference(SpaceColours c, Rule rule)
{
    std::vector<Space> whites;
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        if (c[static_cast<std::size_t>(i)] == Colour::White) whites.push_back(spaceAtIndex(i));
    }
    Reference r;
    referenceSearch(c, whites, 0, referencePartners(rule), r);
    return r;
}

TEST(SolverPartners, DiagonalRuleAddsExactlyTheDiagonalPairs)
{
    // Region by region, the diagonal partners the diagonal rule adds.
    const std::array<std::pair<Space, SpaceMask>, 8> regionDiagonals{{
        {Space::A, spaceBit(Space::pct5)},
        {Space::B, spaceBit(Space::pct3a) | spaceBit(Space::pct23)},
        {Space::C, 0},
        {Space::D, spaceBit(Space::pct10b)},
        {Space::E, 0},
        {Space::F, 0},
        {Space::G, 0},
        {Space::H, spaceBit(Space::pct33)},
    }};
    for (auto [region, diagonals] : regionDiagonals) {
        SCOPED_TRACE(regionLetter(region));
        // Masking out the edge partners leaves just what the diagonal rule adds; 0 means the
        // region gains nothing.
        EXPECT_EQ(partnerMask(region, Rule::EdgeAndDiagonal) & ~partnerMask(region, Rule::Edge),
                  diagonals);
    }

    // The loops visit every ordered pair, so each unordered pair is counted from both ends. That
    // is why the totals are doubled: 324 for edges, and 376 with the diagonals.
    int edgePairs = 0;
    int allPairs = 0;
    for (int i = 0; i < kSpaceCount; ++i) {
        const Space s = spaceAtIndex(i);
        for (int j = 0; j < kSpaceCount; ++j) {
            const Space t = spaceAtIndex(j);
            const bool edge = (partnerMask(s, Rule::Edge) & spaceBit(t)) != 0;
            EXPECT_EQ(edge, areNeighbours(s, t)) << i << " " << j;
            EXPECT_EQ(edge, (partnerMask(t, Rule::Edge) & spaceBit(s)) != 0);
            edgePairs += edge ? 1 : 0;
            allPairs += (partnerMask(s, Rule::EdgeAndDiagonal) & spaceBit(t)) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(edgePairs, 2 * 162);
    EXPECT_EQ(allPairs, 2 * (162 + 26));

    // Diagonal only: the same colour fits under the edge rule and not under the diagonal one.
    SpaceColours c = startingPosition(1);
    c[at(Space::pct26)] = Colour::Green;
    EXPECT_FALSE(anyPartnerShows(c, Space::pct29, Colour::Green, Rule::Edge));
    EXPECT_TRUE(anyPartnerShows(c, Space::pct29, Colour::Green, Rule::EdgeAndDiagonal));
    // Asking about White must give false, since a white partner constrains nothing.
    EXPECT_FALSE(anyPartnerShows(c, Space::pct29, Colour::White, Rule::EdgeAndDiagonal));
}

TEST(SolverInput, ReadsTheSpacesOfARealGame)
{
    test::Recorder recorder;
    Game game(recorder, recorder);
    for (int board = 1; board <= kBoardCount; ++board) {
        game.StartBoard(board);
        EXPECT_EQ(spaceColoursOf(game.state().pieceColour), startingPosition(board)) << board;
    }
    game.ClickPalette(Colour::Blue);
    game.ClickPiece(Piece::pct12b);  // a later piece of its space
    // The loop above leaves the game on the last board, so the click is compared with that board's
    // start. Clicking one piece must colour its whole space.
    SpaceColours expected = startingPosition(kBoardCount);
    expected[at(Space::pct12)] = Colour::Blue;
    EXPECT_EQ(spaceColoursOf(game.state().pieceColour), expected);
}

TEST(SolverBoards, EveryBoardCompletesUnderTheEdgeRule)
{
    for (int board = 1; board <= kBoardCount; ++board) {
        SCOPED_TRACE(board);
        const SpaceColours start = startingPosition(board);
        ASSERT_TRUE(canComplete(start, Rule::Edge));
        const auto done = completion(start, Rule::Edge);
        // Stops the test here if there is no colouring, as the next line dereferences it.
        ASSERT_TRUE(done.has_value());
        EXPECT_TRUE(isLegalCompletionOf(*done, start, Rule::Edge));
    }
}

// The Advanced level wins at each board's best reachable score; these are the figures it needs.
TEST(SolverBoards, BestReachableScorePerBoardAndRule)
{
    struct Expected {
        int edge;
        int diagonal;
        bool diagonalCompletes;
    };
    const std::array<Expected, kBoardCount> expected{{
        {55, 54, false},  // board 1
        {55, 54, false},  // 2
        {55, 55, true},   // 3
        {55, 55, true},   // 4
        {55, 54, false},  // 5
        {55, 55, true},   // 6
        {55, 54, false},  // 7
    }};
    for (int board = 1; board <= kBoardCount; ++board) {
        SCOPED_TRACE(board);
        const SpaceColours start = startingPosition(board);
        // Boards are numbered from 1 and the table from 0, so board 3 reads entry 2.
        const Expected& e = expected[static_cast<std::size_t>(board - 1)];
        EXPECT_EQ(bestReachableScore(start, Rule::Edge), e.edge);
        EXPECT_EQ(bestReachableScore(start, Rule::EdgeAndDiagonal), e.diagonal);
        EXPECT_EQ(canComplete(start, Rule::EdgeAndDiagonal), e.diagonalCompletes);
        const auto done = completion(start, Rule::EdgeAndDiagonal);
        EXPECT_EQ(done.has_value(), e.diagonalCompletes);
        if (done) {
            EXPECT_TRUE(isLegalCompletionOf(*done, start, Rule::EdgeAndDiagonal));
        }
    }
}

TEST(SolverPositions, BlockedAndIllegalPositions)
{
    // pct1 between region A (Yellow on board 1) and three more colours: it can take none.
    SpaceColours blocked = startingPosition(1);
    blocked[at(Space::pct2)] = Colour::Green;
    blocked[at(Space::pct6a)] = Colour::Blue;
    blocked[at(Space::pct5)] = Colour::Red;

    // pct23 and pct24a are edge partners, so this position is illegal before any search starts.
    SpaceColours sameEdge = startingPosition(1);
    sameEdge[at(Space::pct23)] = Colour::Blue;
    sameEdge[at(Space::pct24a)] = Colour::Blue;

    // Uses board 3, which can be completed under both rules from its start. The two greens touch
    // only diagonally, so the same colours reach 55 under the edge rule and are illegal under the
    // diagonal one.
    SpaceColours sameDiagonal = startingPosition(3);
    sameDiagonal[at(Space::pct26)] = Colour::Green;
    sameDiagonal[at(Space::pct29)] = Colour::Green;

    struct Case {
        const char* name;
        SpaceColours colours;
        Rule rule;
        bool completes;
        int best;  // the most it may be; -1: the position itself breaks the rule
    };
    const std::array<Case, 5> cases{{
        {"blocked, edge", blocked, Rule::Edge, false, 54},  // pct1 stays white
        {"blocked, diagonal", blocked, Rule::EdgeAndDiagonal, false, 54},
        {"same colour on neighbours", sameEdge, Rule::Edge, false, -1},
        {"same colour on diagonal partners, edge", sameDiagonal, Rule::Edge, true, 55},
        {"same colour on diagonal partners, diagonal", sameDiagonal, Rule::EdgeAndDiagonal, false,
         -1},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isLegal(c.colours, c.rule), c.best >= 0);
        EXPECT_EQ(canComplete(c.colours, c.rule), c.completes);
        EXPECT_EQ(completion(c.colours, c.rule).has_value(), c.completes);
        const int best = bestReachableScore(c.colours, c.rule);
        // An illegal position or one that completes has an exact expected score. For a blocked
        // one, `best` is only a ceiling: pct1 must stay white, giving at most 55 - 1 = 54, while
        // the floor is what the position already scores.
        if (c.best < 0 || c.completes) {
            EXPECT_EQ(best, c.best);
        } else {
            EXPECT_GE(best, score(c.colours));
            EXPECT_LE(best, c.best);
        }
    }
}

// A full colouring with a patch of up to eight spaces whitened, some of them then coloured again at
// random: small positions, blocked or not, checked against plain backtracking.
TEST(SolverPositions, AgreesWithBacktrackingOnSmallPositions)
{
    constexpr std::size_t kPatch = 8;
    // Only boards that complete under the diagonal rule may be listed. The loop below redraws
    // until it gets a full colouring, and on any other board it would never end.
    constexpr std::array kDiagonalBoards{3, 4, 6};  // the boards that have a full colouring
    std::mt19937 rng(20240605);
    int blockedCases = 0;
    int completeCases = 0;
    for (int round = 0; round < 300; ++round) {
        const Rule rule = kRules[static_cast<std::size_t>(round % 2)];
        // Edge rounds are even, but with seven boards they still reach them all: rounds 0, 2, 4,
        // 6, 8, 10, 12 give boards 1, 3, 5, 7, 2, 4, 6. Diagonal rounds 1, 3, 5 give boards 4, 3,
        // 6.
        const int board = rule == Rule::Edge ? 1 + round % kBoardCount
                                             : kDiagonalBoards[static_cast<std::size_t>(round % 3)];
        const auto partners = referencePartners(rule);
        SCOPED_TRACE(::testing::Message() << "round " << round << " " << ruleName(rule));

        // A few random clicks make the full colouring differ from round to round.
        std::optional<SpaceColours> full;
        while (!full) full = completion(randomPlay(board, rule, 4, rng), rule);
        // Four random clicks can already block a board, which is why the loop above may need
        // several draws. Whitening part of this colouring leaves a position that completes; only
        // the recolouring further down can block it.
        SpaceColours c = *full;

        // The patch: a random space and the playable spaces nearest it.
        std::vector<Space> patch{
            spaceAtIndex(std::uniform_int_distribution<int>(0, kPlayableSpaceCount - 1)(rng))};
        // Spreads outwards breadth first, with the patch serving as its own queue. It goes by
        // index because push_back may move the elements. It stops at eight spaces, which keeps the
        // plain search affordable.
        for (std::size_t k = 0; k < patch.size() && patch.size() < kPatch; ++k) {
            for (Space t : partners[at(patch[k])]) {
                if (isPlayable(t) && patch.size() < kPatch &&
                    std::ranges::find(patch, t) == patch.end()) {
                    patch.push_back(t);
                }
            }
        }
        // The whole patch is cleared before any of it is recoloured, so the old colours inside it
        // do not limit the new ones.
        for (Space s : patch) c[at(s)] = Colour::White;
        std::ranges::shuffle(patch, rng);
        for (Space s : patch) {
            const Colour col =
                kPlayingColours[std::uniform_int_distribution<std::size_t>(0, 3)(rng)];
            // The check against the partners keeps the position legal, which `reference` relies
            // on. A colour that does not fit is dropped and the space stays white.
            if (std::bernoulli_distribution(0.4)(rng) && fits(c, col, partners[at(s)]))
                c[at(s)] = col;
        }

        const Reference ref = reference(c, rule);
        ASSERT_EQ(canComplete(c, rule), ref.completes);
        ASSERT_EQ(bestReachableScore(c, rule), ref.best);
        // The best colouring keeps what was given, breaks no rule and reaches that score.
        const auto best = bestColouring(c, rule);
        ASSERT_TRUE(best.has_value());
        int scored = 0;
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            // Spaces that were given must keep their colour; those that were white may be filled
            // or left white.
            if (c[static_cast<std::size_t>(i)] != Colour::White) {
                ASSERT_EQ((*best)[static_cast<std::size_t>(i)], c[static_cast<std::size_t>(i)]);
            }
            scored += (*best)[static_cast<std::size_t>(i)] != Colour::White && spaceAtIndex(i) != Space::pct24;
        }
        ASSERT_TRUE(isLegal(*best, rule));
        ASSERT_EQ(scored, ref.best);
        const auto done = completion(c, rule);
        ASSERT_EQ(done.has_value(), ref.completes);
        if (done) {
            EXPECT_TRUE(isLegalCompletionOf(*done, c, rule));
        }
        (ref.completes ? completeCases : blockedCases) += 1;
    }
    // Both answers must occur often enough for the comparison to mean something.
    EXPECT_GT(blockedCases, 30);
    EXPECT_GT(completeCases, 30);
}

// These positions can have far too many white spaces for plain backtracking, so the solver's
// functions are held against each other: the decision, the colouring and the best score must
// agree.
TEST(SolverPositions, CompletionMatchesTheDecisionOnRandomPlay)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        const Rule rule = kRules[static_cast<std::size_t>(round % 2)];
        // Halving the round gives both rules the same board before moving on: rounds 0 and 1 use
        // board 1, rounds 2 and 3 board 2, and round 14 starts again at board 1.
        const int board = 1 + (round / 2) % kBoardCount;
        const int clicks = std::uniform_int_distribution<int>(0, kPlayableSpaceCount)(rng);
        const SpaceColours c = randomPlay(board, rule, clicks, rng);
        SCOPED_TRACE(::testing::Message() << "round " << round << " " << ruleName(rule));
        const bool completes = canComplete(c, rule);
        const auto done = completion(c, rule);
        ASSERT_EQ(done.has_value(), completes);
        if (done) {
            ASSERT_TRUE(isLegalCompletionOf(*done, c, rule));
        }
        const int best = bestReachableScore(c, rule);
        EXPECT_GE(best, score(c));
        // Nothing exact is claimed for positions that do not complete; there the best score is
        // only known to be no lower than the present one.
        if (completes) {
            EXPECT_EQ(best, kWinningScore);
        }
    }
}

// The search's shortcuts change no answer, only how much is searched; these pin down what each
// one saves, so that losing one shows.
TEST(SolverShortcuts, SpacesThatCanBeColouredLastAreNeverBranchedOn)
{
    for (Rule rule : kRules) {
        const auto partners = referencePartners(rule);
        for (int board = 1; board <= kBoardCount; ++board) {
            const auto full = completion(startingPosition(board), rule);
            if (!full) continue;  // the boards the diagonal rule blocks
            SCOPED_TRACE(::testing::Message() << "board " << board << " " << ruleName(rule));
            // White spaces no two of which are partners: each keeps its own colour and has no
            // white partner to contend with, so none of them needs a branch.
            SpaceColours c = *full;
            int whitened = 0;
            for (int i = 0; i < kPlayableSpaceCount; ++i) {
                const Space s = spaceAtIndex(i);
                // Reads `c` as it is being whitened, so each space sees the choices made before
                // it. Once a space is white, its partners are passed over, which keeps any two
                // whitened spaces from being partners.
                const bool partnerWhitened = std::ranges::any_of(
                    partners[at(s)], [&](Space t) { return c[at(t)] == Colour::White; });
                if (!partnerWhitened) {
                    c[at(s)] = Colour::White;
                    ++whitened;
                }
            }
            // Guards against a pass that proves nothing: with few white spaces, zero branches
            // would be no achievement.
            ASSERT_GT(whitened, 10);
            EXPECT_TRUE(canComplete(c, rule));
            EXPECT_EQ(detail::branchesToDecide(c, rule), 0);
            const auto done = completion(c, rule);
            ASSERT_TRUE(done.has_value());
            EXPECT_TRUE(isLegalCompletionOf(*done, c, rule));
        }
    }
}

// Three white spaces that are all partners of each other need three different colours. If together
// they have fewer than three left, the position is lost, and the solver must see that without
// branching.
TEST(SolverShortcuts, ACrowdedCliqueFailsBeforeAnyBranch)
{
    std::mt19937 rng(99);
    int crowded = 0;
    for (int round = 0; round < 1500; ++round) {
        const Rule rule = kRules[static_cast<std::size_t>(round % 2)];
        const auto partners = referencePartners(rule);
        const int clicks = std::uniform_int_distribution<int>(0, kPlayableSpaceCount)(rng);
        const SpaceColours c = randomPlay(1 + (round / 2) % kBoardCount, rule, clicks, rng);

        // Per white playable space, the playing colours none of its partners shows.
        std::vector<std::pair<Space, unsigned>> whites;
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            const Space s = spaceAtIndex(i);
            if (c[at(s)] != Colour::White) continue;
            // Bit k stands for kPlayingColours[k], so the colours open to several spaces can be
            // joined with | and counted with popcount.
            unsigned left = 0;
            for (std::size_t k = 0; k < kPlayingColours.size(); ++k) {
                if (fits(c, kPlayingColours[k], partners[at(s)])) left |= 1U << k;
            }
            whites.emplace_back(s, left);
        }
        // A space with no colour left fails at once anyway: only positions without one count.
        if (std::ranges::any_of(whites, [](const auto& w) { return w.second == 0; })) continue;
        const auto partnered = [&](Space a, Space b) {
            return std::ranges::find(partners[at(a)], b) != partners[at(a)].end();
        };
        // The flag is in all three loop conditions, so the first triangle found ends the whole
        // scan. As an example, spaces with masks 0011, 0001 and 0010 join to 0011: two colours for
        // three spaces, so crowded.
        bool hasCrowdedTriangle = false;
        for (std::size_t a = 0; a < whites.size() && !hasCrowdedTriangle; ++a) {
            for (std::size_t b = a + 1; b < whites.size() && !hasCrowdedTriangle; ++b) {
                if (!partnered(whites[a].first, whites[b].first)) continue;
                for (std::size_t k = b + 1; k < whites.size() && !hasCrowdedTriangle; ++k) {
                    hasCrowdedTriangle = partnered(whites[a].first, whites[k].first) &&
                                         partnered(whites[b].first, whites[k].first) &&
                                         std::popcount(whites[a].second | whites[b].second |
                                                       whites[k].second) < 3;
                }
            }
        }
        if (!hasCrowdedTriangle) continue;
        SCOPED_TRACE(::testing::Message() << "round " << round << " " << ruleName(rule));
        ++crowded;
        EXPECT_FALSE(canComplete(c, rule));
        EXPECT_EQ(detail::branchesToDecide(c, rule), 0);
    }
    // Most rounds may be skipped by the filters above, so this makes sure that enough crowded
    // positions were really tested.
    EXPECT_GT(crowded, 40);
}

}  // namespace
}  // namespace pigmora
