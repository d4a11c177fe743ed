/*
 * Drives a game one command at a time and checks two things: the log of effects in the order they
 * happened, and the state left behind. Table tests start a board, set up moves where a case needs
 * them, then make a single click and compare. Whole-game tests take a completion from the solver
 * and play it to the win. The last test mixes random commands and checks the shared invariants
 * after every step.
 */
#include "game_fixture.h"
#include "invariants.h"
#include "solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace pigmora {
namespace {

using test::Log;
using test::Move;
using C = Colour;
using P = Piece;

// The constructor turns on display entries in click logs before a test body runs, so an accepted
// move reads "show space pct1", "show score 1" instead of an empty log. The helper needs a fresh
// board 1: its three moves and the fixed Yellow surround a space that is itself still white, at a
// score of 3.
class Rules : public test::GameTest {
public:
    Rules() { clickShowsDisplay = true; }

    // On board 1 (region A Yellow) these leave the space of pct12 with all four colours around it.
    void blockSpaceOfPct12() { play({{P::pct4, C::Red}, {P::pct11, C::Blue}, {P::pct20, C::Green}}); }
};

const std::string kLoseAt3 = "lose dialog 3 \"You're not very good at this - Are you?\"";

TEST_F(Rules, OrderOfEffects)
{
    struct Case {
        const char* what;
        std::function<void(Rules&)> setup;
        Piece piece;
        Colour chosen;  // White: no colour chosen
        Log expected;
    };
    // The expected logs pin when the beep comes. On the blocked space pct12 beeps before the
    // dialog, pct12a and pct12b after it has closed; with fewer than four colours around it,
    // pct12b gives the plain beep. With no colour chosen even the blocked space just beeps, so a
    // loss needs a chosen colour. The log names the space and not the clicked piece: pct38a shows
    // as pct37.
    const std::vector<Case> cases{
        {"fixed piece", nullptr, P::pctA1, C::Red, {"beep"}},
        {"fixed piece, no colour", nullptr, P::pctH2, C::White, {"beep"}},
        {"no colour chosen", nullptr, P::pct1, C::White, {"beep"}},
        {"no colour chosen, blocked space", [](Rules& r) { r.blockSpaceOfPct12(); }, P::pct12a, C::White,
         {"beep"}},
        {"piece coloured already, same colour", [](Rules& r) { r.play({{P::pct1, C::Red}}); }, P::pct1,
         C::Red, {"beep"}},
        {"piece coloured already, other colour", [](Rules& r) { r.play({{P::pct1, C::Red}}); }, P::pct1,
         C::Blue, {"beep"}},
        {"accepted on the space of pct24", nullptr, P::pct24, C::Blue, {"show space pct24"}},
        {"accepted", nullptr, P::pct1, C::Red, {"show space pct1", "show score 1"}},
        {"accepted through a second piece", nullptr, P::pct38a, C::Red, {"show space pct37", "show score 1"}},
        {"refused, three-neighbour space", nullptr, P::pct36, C::Blue, {"beep"}},
        {"refused, fewer than four colours", nullptr, P::pct1, C::Yellow, {"beep"}},
        {"refused, fewer than four colours, late-beep piece", nullptr, P::pct12b, C::Yellow, {"beep"}},
        {"refused, all four colours", [](Rules& r) { r.blockSpaceOfPct12(); }, P::pct12, C::Red,
         {"beep", kLoseAt3, "lose dialog closed"}},
        {"refused, all four colours, pct12a", [](Rules& r) { r.blockSpaceOfPct12(); }, P::pct12a, C::Yellow,
         {kLoseAt3, "lose dialog closed", "beep"}},
        {"refused, all four colours, pct12b", [](Rules& r) { r.blockSpaceOfPct12(); }, P::pct12b, C::Green,
         {kLoseAt3, "lose dialog closed", "beep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(1);
        if (c.setup) c.setup(*this);
        const GameState before = game.state();
        const Log log = click(c.piece, c.chosen);
        EXPECT_EQ(log, c.expected);
        // The flags must be back at their default after accepted, refused and losing clicks alike,
        // so that nothing in them carries over to the next click.
        EXPECT_EQ(game.state().flags, ColourFlags{});
        // A click that beeps changes nothing (an accepted one beeps only with the 55th point).
        if (std::find(log.begin(), log.end(), "beep") != log.end()) {
            EXPECT_EQ(game.state().pieceColour, before.pieceColour);
            EXPECT_EQ(game.state().scoreText, before.scoreText);
        }
    }
}

TEST_F(Rules, AcceptanceFollowsTheNeighbourTable)
{
    struct Case {
        const char* what;
        int board;
        std::vector<Move> setup;
        Move move;
        bool accepted;
    };
    // Some cases pair up to show that a refusal comes from the neighbour and not from the piece:
    // pct9 refuses Red and Green on board 1, where regions B and C have them, yet takes both on
    // board 5. Region H is Blue on board 1, yet pct35 may be Blue, because a diagonal partner does
    // not count here.
    const std::vector<Case> cases{
        {"region A bars Yellow from pct1", 1, {}, {P::pct1, C::Yellow}, false},
        {"region A allows Red on pct1", 1, {}, {P::pct1, C::Red}, true},
        {"region A bars Yellow from pct4a", 1, {}, {P::pct4a, C::Yellow}, false},
        {"region A bars Yellow from pct12b", 1, {}, {P::pct12b, C::Yellow}, false},
        {"region A bars Yellow from pct37a", 1, {}, {P::pct37a, C::Yellow}, false},
        {"regions B and C bar Red from pct9a", 1, {}, {P::pct9a, C::Red}, false},
        {"regions B and C bar Green from pct9", 1, {}, {P::pct9, C::Green}, false},
        {"pct9 takes Blue on board 1", 1, {}, {P::pct9, C::Blue}, true},
        {"board 5 bars only Yellow from pct9", 5, {}, {P::pct9, C::Yellow}, false},
        {"board 5 allows Red on pct9", 5, {}, {P::pct9, C::Red}, true},
        {"board 5 allows Green on pct9", 5, {}, {P::pct9, C::Green}, true},
        {"pct23 bars its colour from pct24a", 1, {{P::pct23, C::Blue}}, {P::pct24a, C::Blue}, false},
        {"pct24a bars its colour from pct23", 1, {{P::pct24a, C::Blue}}, {P::pct23, C::Blue}, false},
        {"diagonal pct26 allows its colour on pct29", 3, {{P::pct26, C::Green}}, {P::pct29, C::Green}, true},
        {"region H never bars pct35", 1, {}, {P::pct35, C::Blue}, true},
        {"pct11 bars its colour from pct13", 1, {{P::pct11, C::Blue}}, {P::pct13, C::Blue}, false},
        {"the space of pct37 bars its colour from pct21", 1, {{P::pct38, C::Blue}}, {P::pct21, C::Blue}, false},
        {"a white neighbour never refuses", 1, {{P::pct2, C::Blue}}, {P::pct1, C::Red}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.board);
        for (const Move& m : c.setup) play({m});
        const Log log = click(c.move.piece, c.move.colour);
        EXPECT_EQ(game.state().colourOf(c.move.piece) == c.move.colour, c.accepted);
        EXPECT_EQ(log == Log{"beep"}, !c.accepted);
    }
}

TEST_F(Rules, ASpaceIsColouredWholeAndScoresOnce)
{
    start(2);
    // pct40a belongs to the space of pct22, so one click paints all its pieces for one point. The
    // later click on pct22a is turned down because the space is coloured, even though it brings
    // another colour.
    click(P::pct40a, C::Green);
    for (Piece p : piecesOf(Space::pct22)) EXPECT_EQ(game.state().colourOf(p), C::Green) << nameOf(p);
    EXPECT_EQ(game.state().scoreText, "1");
    EXPECT_EQ(click(P::pct22a, C::Yellow), Log{"beep"});
    EXPECT_EQ(game.state().scoreText, "1");
}

TEST_F(Rules, PaletteClicksSetTheColourAndItsFrameOnly)
{
    start(1);
    game.ClickPalette(C::Yellow);
    // A palette click writes all four frames in the order Red, Blue, Yellow, Green, even when the
    // colour is unchanged; the board command hides them as Red, Yellow, Blue, Green. The second
    // comparison also relies on take having emptied the log.
    EXPECT_EQ(rec.take(), (Log{"hide frame Red", "hide frame Blue", "show frame Yellow", "hide frame Green"}));
    game.ClickPalette(C::Yellow);
    EXPECT_EQ(rec.take(), (Log{"hide frame Red", "hide frame Blue", "show frame Yellow", "hide frame Green"}));
    EXPECT_EQ(game.state().currentColour, C::Yellow);
    EXPECT_EQ(game.state().scoreText, "0");
}

// Every board can be completed; playing a completion wins with the 55th point, whether or not
// the space of pct24 (which scores nothing) is coloured by then.
TEST_F(Rules, PlayingACompletionWinsOnEveryBoard)
{
    for (int board = 1; board <= kBoardCount; ++board) {
        SCOPED_TRACE("board " + std::to_string(board));
        const auto solution = completion(startingPosition(board), Rule::Edge);
        ASSERT_TRUE(solution.has_value());
        start(board);
        // Even boards colour pct24 first and odd ones leave it white, so both ways to 55 points
        // are covered.
        const bool pct24First = board % 2 == 0;
        auto colourOf = [&](Space sp) { return (*solution)[static_cast<std::size_t>(index(sp))]; };
        if (pct24First) {
            EXPECT_EQ(click(P::pct24, colourOf(Space::pct24)), Log{"show space pct24"});
        }
        Log last;
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            const Space sp = spaceAtIndex(i);
            if (sp == Space::pct24) continue;
            // The last piece of the space, so that spaces are also coloured through later pieces.
            last = click(piecesOf(sp).back(), colourOf(sp));
            ASSERT_EQ(game.state().colourOf(sp), colourOf(sp)) << nameOf(firstPieceOf(sp));
        }
        // The last space in index order is that of pct50, so it brings the 55th point; the new
        // score is shown before the beep and the dialog.
        EXPECT_EQ(last, (Log{"show space pct50", "show score 55", "beep", "win dialog", "win dialog closed"}));
        EXPECT_EQ(game.state().scoreText, "55");
        EXPECT_EQ(game.state().colourOf(P::pct24), pct24First ? colourOf(Space::pct24) : C::White);
    }
}

TEST(LossComment, RangeEdges)
{
    // Holds both ends of each range, such as 20 and 21 on either side of the first change. 54 is
    // the highest score a game can be lost at, as the 55th point wins.
    const std::pair<int, const char*> cases[] = {
        {0, "You're not very good at this - Are you?"}, {20, "You're not very good at this - Are you?"},
        {21, "Better luck next time"},                  {30, "Better luck next time"},
        {31, "Don't quit your day job"},                {40, "Don't quit your day job"},
        {41, "Not bad"},                                {50, "Not bad"},
        {51, "Very Good!"},                             {54, "Very Good!"},
    };
    for (const auto& [score, comment] : cases) {
        SCOPED_TRACE(score);
        EXPECT_EQ(lossComment(score), comment);
    }
}

TEST_F(Rules, BoardCommandRunsItsStepsInOrder)
{
    Log expected{"hourglass",   "hide frame Red", "hide frame Yellow", "hide frame Blue", "hide frame Green",
                 "show board",  "hide title"};
    // All seven entries are written, not just the one that changes: for board 4 that gives uncheck
    // 1 to 3, check 4, then uncheck 5 to 7.
    for (int k = 1; k <= 7; ++k) expected.push_back((k == 4 ? "check " : "uncheck ") + std::to_string(k));
    expected.emplace_back("default pointer");
    game.StartBoard(4);
    EXPECT_EQ(rec.take(), expected);
}

TEST_F(Rules, BoardCommandStartsAFreshGameOnTheChosenBoard)
{
    start(1);
    play({{P::pct1, C::Red}, {P::pct2, C::Blue}, {P::pct3a, C::Red}});
    // Leaves Green chosen, so the White checked below can come only from the restart.
    game.ClickPalette(C::Green);
    game.StartBoard(2);
    const GameState& s = game.state();
    EXPECT_EQ(s.scoreText, "0");
    EXPECT_EQ(s.currentColour, C::White);
    for (Piece p : kPlayablePieces) EXPECT_EQ(s.colourOf(p), C::White) << nameOf(p);
    for (Piece p : kFixedPieces) EXPECT_EQ(s.colourOf(p), regionColour(2, spaceOf(p))) << nameOf(p);
    rec.log.clear();
    game.ClickPiece(P::pct1);  // no colour chosen after a restart
    EXPECT_EQ(rec.take(), Log{"beep"});
}

TEST_F(Rules, PaintingABoardGivesEveryFixedPieceItsRegionsColourWhateverWasThere)
{
    // Board 2 over board 1: A, C, D, E, F and G change; B stays Red and H stays Blue.
    game.StartBoard(1);
    game.StartBoard(2);
    // Indexed by region letter from A to H: region C gives index 2 and Blue. Written out by hand,
    // it checks the colours without going through regionColour.
    const Colour board2[] = {C::Red, C::Red, C::Blue, C::Red, C::Blue, C::Blue, C::Red, C::Blue};
    for (Piece p : kFixedPieces) {
        SCOPED_TRACE(nameOf(p));
        const auto region = static_cast<std::size_t>(regionLetter(spaceOf(p)) - 'A');
        EXPECT_EQ(game.state().colourOf(p), board2[region]);
    }
    // No fixed piece keeps a colour of the board before, whichever it was.
    for (int before = 1; before <= kBoardCount; ++before) {
        for (int board = 1; board <= kBoardCount; ++board) {
            SCOPED_TRACE("board " + std::to_string(board) + " after " + std::to_string(before));
            game.StartBoard(before);
            game.StartBoard(board);
            for (Piece p : kFixedPieces) {
                EXPECT_EQ(game.state().colourOf(p), regionColour(board, spaceOf(p))) << nameOf(p);
            }
        }
    }
}

TEST_F(Rules, AcceptingALossInsideTheDialogLeavesTheResetStanding)
{
    for (Piece p : {P::pct12, P::pct12a}) {
        SCOPED_TRACE(nameOf(p));
        start(1);
        blockSpaceOfPct12();
        // Resets the game while ClickPiece is still waiting on the dialog. Whatever runs after the
        // dialog closes must leave that reset alone: no space coloured, and no score, chosen
        // colour or flags written back.
        rec.onLoseDialog = [this] { game.ReturnToTitle(); };
        game.ClickPalette(C::Blue);
        rec.log.clear();
        game.ClickPiece(p);
        rec.onLoseDialog = nullptr;
        Log expected{kLoseAt3,     "hide frame Red", "hide frame Yellow", "hide frame Blue", "hide frame Green",
                     "show title", "hide board",     "lose dialog closed"};
        // The dialog and reset steps are the same for both pieces; the beep stands first for pct12
        // and last, after the closing, for pct12a.
        if (p == P::pct12a) {
            expected.emplace_back("beep");
        } else {
            expected.insert(expected.begin(), "beep");
        }
        EXPECT_EQ(rec.take(), expected);
        const GameState& s = game.state();
        EXPECT_EQ(s.scoreText, "0");
        EXPECT_EQ(s.currentColour, C::White);
        EXPECT_EQ(s.flags, ColourFlags{});
        for (Piece q : kPlayablePieces) EXPECT_EQ(s.colourOf(q), C::White);
        for (Piece q : kFixedPieces) EXPECT_EQ(s.colourOf(q), regionColour(1, spaceOf(q)));
    }
}

TEST_F(Rules, ADismissedLossLeavesTheBlockedSpaceWhite)
{
    start(1);
    blockSpaceOfPct12();
    EXPECT_EQ(click(P::pct12, C::Red), (Log{"beep", kLoseAt3, "lose dialog closed"}));
    // Another piece of the same space loses again at the same score, because dismissing the dialog
    // resets nothing and leaves the space blocked.
    EXPECT_EQ(click(P::pct12b, C::Red), (Log{kLoseAt3, "lose dialog closed", "beep"}));
    EXPECT_EQ(game.state().colourOf(P::pct12), C::White);
}

// Random clicks and restarts; after every click the rules' invariants must hold.
TEST_F(Rules, RandomPlayKeepsTheInvariants)
{
    std::mt19937 rng(20261220);
    int board = 1;
    int games = 0;
    int losses = 0;
    // About half the losses return to the title and the rest leave the blocked board in play. The
    // draw comes from the same generator as the main loop, so adding or dropping one changes the
    // rest of the run.
    rec.onLoseDialog = [&] {
        ++losses;
        if (rng() % 2 == 0) game.ReturnToTitle();
    };
    rec.onWinDialog = [&] { game.ReturnToTitle(); };
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 400000; ++step) {
        const int action = pick(100);
        // Step 0 is forced to start a board, so the invariants have a known board to be checked
        // against. After that about 2 in 100 steps restart, 18 pick a colour and 80 click a piece,
        // fixed ones included.
        if (action < 2 || step == 0) {
            board = 1 + pick(kBoardCount);
            game.StartBoard(board);
            ++games;
        } else if (action < 20) {
            game.ClickPalette(kPlayingColours[static_cast<std::size_t>(pick(4))]);
        } else {
            rec.log.clear();
            game.ClickPiece(pieceAtIndex(pick(kPieceCount)));
            int beeps = 0;
            for (const std::string& e : rec.log) beeps += e == "beep" ? 1 : 0;
            ASSERT_LE(beeps, 1);
        }
        // board still holds after a return to the title, because the fixed pieces keep the colours
        // of the board started last.
        ASSERT_EQ(test::brokenRule(game.state(), board, Level::Normal), "") << "step " << step;
    }
    // Guards against a run that hardly plays: 400000 steps at 2 in 100 give about 8000 boards,
    // well over 5000.
    EXPECT_GT(games, 5000);
    EXPECT_GT(losses, 1000);
}

}  // namespace
}  // namespace pigmora
