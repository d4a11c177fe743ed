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

// What the rules need of the main window, besides showing the game state.
class WindowOps {
public:
    virtual void SetHighlightVisible(Colour colour, bool visible) = 0;
    virtual void SetBoardAreaVisible(bool visible) = 0;
    virtual void SetTitleVisible(bool visible) = 0;
    virtual void SetBoardChecked(int boardNumber, bool checked) = 0;
    virtual void SetBusyPointer(bool busy) = 0;
    // The game state changed where the player can see it; the window shows it before the next
    // event. A space's pieces or the score text, or (after a reset) everything.
    virtual void ShowSpace(Space space) = 0;
    virtual void ShowScore(std::string_view scoreText) = 0;
    virtual void ShowAllPieces() = 0;

protected:
    ~WindowOps() = default;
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

// The loss comment for a final score.
std::string_view lossComment(int score);

// The order in which a reset whitens the playable pieces.
extern const std::array<Piece, kPlayablePieceCount> kClearOrder;

class Game {
public:
    Game(PlayEffects& effects, WindowOps& window);

    const GameState& state() const { return state_; }

    // A click on a palette box: the current colour, then the highlight frames.
    void ClickPalette(Colour colour);
    void ClickPiece(Piece piece);

    void ClearBoard();
    // Game > Board > n: a fresh game on starting board n (1 to 7).
    void StartBoard(int boardNumber);
    // The accepting button of an end-of-game dialog: reset and back to the title picture.
    void ReturnToTitle();

private:
    void Score();
    void chkLose();
    void setSpace(Space space, Colour colour, Piece first);
    bool anyNeighbourShows(Space space, Colour colour) const;

    GameState state_;
    PlayEffects& effects_;
    WindowOps& window_;
};

}  // namespace pigmora
