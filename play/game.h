#pragma once

// The game state and the rules that change it. Nothing here knows about any toolkit: outcomes
// leave through PlayEffects, and starting a game reaches the window through WindowOps.

#include "board.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pigmora {

// The outcomes of the rules; the main window and the end-of-game dialogs supply them.
class PlayEffects {
public:
    virtual void SoundBeep() = 0;
    // Both return only once the dialog has closed; the dialog may have cleared the game by then.
    virtual void ShowWinDialog() = 0;
    virtual void ShowLoseDialog(std::string_view finalScore, std::string_view comment) = 0;

protected:
    ~PlayEffects() = default;
};

// Normal: spaces that share an edge may not share a colour. Advanced: nor may the diagonal pairs
// where four spaces meet. Cheat: Normal, but a colouring that would leave the board impossible
// to complete is refused.
enum class Level { Normal, Advanced, Cheat };

// What the rules need of the main window, besides showing the game state.
class WindowOps {
public:
    virtual void SetHighlightVisible(Colour colour, bool visible) = 0;
    virtual void SetBoardAreaVisible(bool visible) = 0;
    virtual void SetTitleVisible(bool visible) = 0;
    virtual void SetBoardChecked(int boardNumber, bool checked) = 0;
    virtual void SetBusyPointer(bool busy) = 0;
    // The level of the game that starts now, told before its board is shown: at Advanced the
    // window also tells the diagonal partners of each space.
    virtual void SetLevelInPlay(Level level) = 0;
    // The game state changed where the player can see it; the window shows it before the next
    // event. A space's pieces or the score text, or (after a reset) everything.
    virtual void ShowSpace(Space space) = 0;
    virtual void ShowScore(std::string_view scoreText) = 0;
    virtual void ShowAllPieces() = 0;

protected:
    ~WindowOps() = default;
};

// A window that shows nothing, for driving the rules where only their outcomes count.
class NullWindowOps : public WindowOps {
public:
    void SetHighlightVisible(Colour, bool) override {}
    void SetBoardAreaVisible(bool) override {}
    void SetTitleVisible(bool) override {}
    void SetBoardChecked(int, bool) override {}
    void SetBusyPointer(bool) override {}
    void SetLevelInPlay(Level) override {}
    void ShowSpace(Space) override {}
    void ShowScore(std::string_view) override {}
    void ShowAllPieces() override {}

protected:
    ~NullWindowOps() = default;
};

struct ColourFlags {
    bool chkRed = false;
    bool chkBlue = false;
    bool chkGreen = false;
    bool chkYellow = false;

    friend bool operator==(const ColourFlags&, const ColourFlags&) = default;
};

struct GameState {
    std::array<Colour, kPieceCount> pieceColour{};  // every piece White until a board is painted
    Colour currentColour = Colour::White;            // White: no colour chosen
    std::string scoreText = "0";                     // decimal, no sign, no leading zero
    ColourFlags flags;

    Colour colourOf(Piece p) const { return pieceColour[static_cast<std::size_t>(index(p))]; }
    Colour colourOf(Space s) const { return colourOf(firstPieceOf(s)); }
    int scoreValue() const;
};

inline constexpr int kWinningScore = 55;

// Under the diagonal rule four boards cannot be completed; their game is won one point earlier,
// at the best score that board allows.
inline constexpr std::array<int, kBoardCount> kAdvancedWinningScores{54, 54, 55, 55, 54, 55, 54};

constexpr int winningScore(Level level, int boardNumber)
{
    return level == Level::Advanced
               ? kAdvancedWinningScores[static_cast<std::size_t>(boardNumber - 1)]
               : kWinningScore;
}

// The loss comment for a final score.
std::string_view lossComment(int score);

class Game {
public:
    Game(PlayEffects& effects, WindowOps& window);

    const GameState& state() const { return state_; }

    // A click on a palette box: the current colour, then the highlight frames.
    void ClickPalette(Colour colour);
    void ClickPiece(Piece piece);

    void ClearBoard();
    // Game > Board > n: a fresh game on starting board n (1 to 7) at the given level, which
    // holds until the next board starts.
    void StartBoard(int boardNumber, Level level = Level::Normal);
    Level level() const { return level_; }
    // The accepting button of an end-of-game dialog: reset and back to the title picture.
    void ReturnToTitle();

private:
    void Score();
    void chkLose();
    void setSpace(Space space, Colour colour);
    bool anyNeighbourShows(Space space, Colour colour) const;
    bool anyPartnerShows(Space space, Colour colour) const;
    bool keepsBoardCompletable(Space space, Colour colour) const;

    GameState state_;
    Level level_ = Level::Normal;
    int winningScore_ = kWinningScore;
    PlayEffects& effects_;
    WindowOps& window_;
};

}  // namespace pigmora
