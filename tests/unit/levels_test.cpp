/*
 * Plays games through the shared fixture at Normal, Advanced and Cheat and checks where the levels
 * differ. Advanced also counts diagonal partners as neighbours, so more spaces can be blocked and
 * some boards are won below 55; Cheat turns down a move that would leave a space no colour. A test
 * starts a board, sets up moves with play, then compares what one click logged and the state it
 * left. An accepted click that does not win logs nothing here.
 */
#include "game_fixture.h"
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

using Levels = test::GameTest;

// The window hears of the new level after the reset has shown the old board and before the new
// board is shown, so that what it tells of the new board already follows the new level.
TEST_F(Levels, TheBoardCommandTellsTheLevelBeforeShowingTheBoard)
{
    for (Level level : {Level::Advanced, Level::Normal, Level::Cheat}) {
        rec.logDisplay = true;
        game.StartBoard(3, level);
        rec.logDisplay = false;
        const Log log = rec.take();
        const std::string told = std::string("level ") +
                                 (level == Level::Advanced ? "Advanced"
                                  : level == Level::Normal ? "Normal"
                                                           : "Cheat");
        // The command shows all pieces twice, first for the reset and then for the new board. The
        // second search starts one past the first match, so that match must be asserted before
        // std::next may step over it.
        const auto reset = std::find(log.begin(), log.end(), "show all pieces");
        ASSERT_NE(reset, log.end());
        const auto tellsLevel = std::find(log.begin(), log.end(), told);
        const auto newBoard = std::find(std::next(reset), log.end(), "show all pieces");
        ASSERT_NE(tellsLevel, log.end()) << told;
        EXPECT_EQ(std::count(log.begin(), log.end(), told), 1) << told;
        EXPECT_LT(reset, tellsLevel) << "after the reset";
        EXPECT_LT(tellsLevel, newBoard) << "before the new board is shown";
        // The order check above also passes when newBoard is the end of the log, so this line is
        // what proves the second showing happened.
        EXPECT_NE(newBoard, log.end());
    }
}

// Runs the same moves at both levels on a fresh board 1. With pct26 Blue, for instance, Blue on
// pct29 goes through at Normal and is refused at Advanced, while Yellow passes at both.
TEST_F(Levels, AdvancedAlsoRefusesTheColourOfADiagonalPartner)
{
    struct Case {
        const char* what;
        std::vector<Move> setup;
        Move move;
        bool acceptedInNormal;
        bool acceptedInAdvanced;
    };
    // Board 1: A Yellow, B Red, D Blue, H Blue.
    const std::vector<Case> cases{
        {"region A is diagonal to pct5", {}, {P::pct5, C::Yellow}, true, false},
        {"region B is diagonal to pct3a", {}, {P::pct3a, C::Red}, true, false},
        {"region B is diagonal to pct23", {}, {P::pct23, C::Red}, true, false},
        {"region D is diagonal to pct10b", {}, {P::pct10b, C::Blue}, true, false},
        {"region H is diagonal to the space of pct33", {}, {P::pct35, C::Blue}, true, false},
        {"pct26 is diagonal to pct29", {{P::pct26, C::Blue}}, {P::pct29, C::Blue}, true, false},
        {"a colour no partner shows", {{P::pct26, C::Blue}}, {P::pct29, C::Yellow}, true, true},
    };
    for (const Case& c : cases) {
        for (Level level : {Level::Normal, Level::Advanced}) {
            SCOPED_TRACE(std::string(c.what) + (level == Level::Normal ? " (Normal)" : " (Advanced)"));
            start(1, level);
            play(c.setup);
            const Log log = click(c.move);
            const bool expected = level == Level::Normal ? c.acceptedInNormal : c.acceptedInAdvanced;
            EXPECT_EQ(game.state().colourOf(c.move.piece) == c.move.colour, expected);
            EXPECT_EQ(log.empty(), expected);
        }
    }
}

TEST_F(Levels, AThreeNeighbourSpaceCanBeBlockedOnlyInAdvanced)
{
    // Board 1, region C Green; pct28 is diagonal to pct16.
    const std::vector<Move> surround{{P::pct9, C::Blue}, {P::pct17, C::Red}, {P::pct28, C::Yellow}};
    // At Normal pct16 has Green, Blue and Red around it, which bars Blue but leaves Yellow free.
    start(1, Level::Normal);
    play(surround);
    EXPECT_EQ(click({P::pct16, C::Blue}), Log{"beep"});
    EXPECT_TRUE(click({P::pct16, C::Yellow}).empty());

    // At Advanced the Yellow of the diagonal pct28 counts as well, so all four colours are taken
    // and the click loses at score 3, one point for each surrounding move.
    start(1, Level::Advanced);
    play(surround);
    EXPECT_EQ(click({P::pct16, C::Yellow}),
              (Log{"beep", "lose dialog 3 \"You're not very good at this - Are you?\"", "lose dialog closed"}));
}

TEST_F(Levels, CheatRefusesTheColouringThatWouldStrandASpace)
{
    // Board 1: after these the space of pct12 would see Yellow (region A), Red, Blue and Green.
    for (Level level : {Level::Normal, Level::Cheat}) {
        start(1, level);
        play({{P::pct4, C::Red}, {P::pct11, C::Blue}});
        const Log log = click({P::pct20, C::Green});
        // A Cheat refusal must leave the state as it was: the score stays at the 2 points of the
        // setup and pct20 stays white. Normal takes the same move to 3 points and leaves the space
        // of pct12 blocked.
        if (level == Level::Cheat) {
            EXPECT_EQ(log, Log{"beep"});
            EXPECT_EQ(game.state().colourOf(P::pct20), C::White);
            EXPECT_EQ(game.state().scoreText, "2");
            EXPECT_EQ(game.state().flags, ColourFlags{});
        } else {
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(game.state().scoreText, "3");
        }
    }
}

TEST_F(Levels, AdvancedWinningScoresAreEachBoardsBest)
{
    for (int board = 1; board <= kBoardCount; ++board) {
        EXPECT_EQ(winningScore(Level::Advanced, board),
                  bestReachableScore(startingPosition(board), Rule::EdgeAndDiagonal))
            << "board " << board;
        EXPECT_EQ(winningScore(Level::Normal, board), kWinningScore);
        EXPECT_EQ(winningScore(Level::Cheat, board), kWinningScore);
    }
}

// Boards 1 and 3 at Advanced: won at their best scores, 54 and 55, with the usual beep first.
TEST_F(Levels, AdvancedGamesAreWonAtTheBoardsBestScore)
{
    for (int board : {1, 3}) {
        SCOPED_TRACE("board " + std::to_string(board));
        const auto best = bestColouring(startingPosition(board), Rule::EdgeAndDiagonal);
        ASSERT_TRUE(best.has_value());
        start(board, Level::Advanced);
        Log last;
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            const Space sp = spaceAtIndex(i);
            const Colour c = (*best)[static_cast<std::size_t>(i)];
            // A White entry is a space the best colouring leaves empty: board 1 tops out at 54, so
            // one scoring space stays white there. pct24 is left out because it scores nothing.
            if (sp == Space::pct24 || c == C::White) continue;
            // last still holds the log of the move before, so anything in it here means the game
            // was won with moves left to play. The winning move's log is checked after the loop.
            ASSERT_TRUE(last.empty()) << "won early, at " << game.state().scoreText;
            last = click({firstPieceOf(sp), c});
            ASSERT_EQ(game.state().colourOf(sp), c) << nameOf(firstPieceOf(sp));
        }
        EXPECT_EQ(last, (Log{"beep", "win dialog", "win dialog closed"}));
        EXPECT_EQ(game.state().scoreValue(), winningScore(Level::Advanced, board));
    }
}

TEST_F(Levels, EveryLevelKeepsThePct24AndLateBeepRules)
{
    for (Level level : {Level::Normal, Level::Advanced, Level::Cheat}) {
        SCOPED_TRACE(static_cast<int>(level));
        start(1, level);
        EXPECT_TRUE(click({P::pct24, C::Blue}).empty());
        EXPECT_EQ(game.state().scoreText, "0");
        // Region A is Yellow: refused, one beep, on the late-beep pieces too.
        EXPECT_EQ(click({P::pct12a, C::Yellow}), Log{"beep"});
        EXPECT_EQ(click({P::pct12b, C::Yellow}), Log{"beep"});
    }
    // With all four colours around the space, pct12a beeps after the dialog has closed. The plain
    // refusals above cannot show that order, since they open no dialog.
    start(1, Level::Advanced);
    play({{P::pct4, C::Red}, {P::pct11, C::Blue}, {P::pct20, C::Green}});
    EXPECT_EQ(click({P::pct12a, C::Red}),
              (Log{"lose dialog 3 \"You're not very good at this - Are you?\"", "lose dialog closed", "beep"}));
}

// Random clicks on random white spaces: a Cheat game can never be lost and always ends in a win.
TEST_F(Levels, CheatGamesAreAlwaysWon)
{
    std::mt19937 rng(7);
    int wins = 0;
    int losses = 0;
    // The handler resets the game from inside the dialog, while the winning click is still
    // running, and the raised count then ends the click loop.
    rec.onWinDialog = [&] {
        ++wins;
        game.ReturnToTitle();
    };
    rec.onLoseDialog = [&] { ++losses; };
    constexpr int kGames = 2100;
    for (int g = 0; g < kGames; ++g) {
        const int board = 1 + g % kBoardCount;
        start(board, Level::Cheat);
        const int winsBefore = wins;
        // The cap counts draws, including those skipped on coloured pieces, and keeps a game that
        // cannot finish from looping forever; the assertion after the loop then names it.
        for (int clicks = 0; wins == winsBefore && clicks < 20000; ++clicks) {
            const Piece p = kPlayablePieces[rng() % kPlayablePieces.size()];
            if (game.state().colourOf(p) != C::White) continue;
            click({p, kPlayingColours[rng() % 4]});
        }
        ASSERT_EQ(wins, winsBefore + 1) << "game " << g << " on board " << board;
    }
    EXPECT_EQ(losses, 0);
}

}  // namespace
}  // namespace pigmora
