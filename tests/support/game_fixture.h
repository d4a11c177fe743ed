#pragma once

// A game without a window whose effects a Recorder logs, for the tests of the rules: a board
// started with the log cleared, clicks that give back what they did, and moves that must be
// accepted.

#include "game.h"
#include "recorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace pigmora::test {

class GameTest : public ::testing::Test {
public:
    Recorder rec;
    Game game{rec, rec};
    // Whether a click's log holds the view refreshes too.
    bool clickShowsDisplay = false;

    void start(int board, Level level = Level::Normal)
    {
        game.StartBoard(board, level);
        rec.log.clear();
    }

    // The colour chosen on the palette, then the piece clicked: what the piece click did.
    Log click(Move m)
    {
        game.ClickPalette(m.colour);
        rec.log.clear();
        rec.logDisplay = clickShowsDisplay;
        game.ClickPiece(m.piece);
        rec.logDisplay = false;
        return rec.take();
    }
    Log click(Piece p, Colour chosen) { return click(Move{p, chosen}); }

    // Plays moves that must all be accepted.
    void play(const std::vector<Move>& moves)
    {
        for (const Move& m : moves) {
            click(m);
            ASSERT_EQ(game.state().colourOf(m.piece), m.colour) << nameOf(m.piece);
        }
    }
};

}  // namespace pigmora::test
