#include "game.h"

#include "solver.h"

#include <algorithm>
#include <charconv>

namespace pigmora {

namespace {

// Spaces with three neighbours: a refusal there only beeps, without the blocked check. The rules
// of the game take this shortcut, so it stays; at Normal (and at Cheat, which has the same
// neighbours) three neighbours can never show all four colours, so it changes no outcome.
constexpr std::array kThreeNeighbourSpaces{Space::pct16, Space::pct32, Space::pct36, Space::pct39,
                                           Space::pct49};

constexpr bool skipsBlockedCheck(Space s)
{
    return std::find(kThreeNeighbourSpaces.begin(), kThreeNeighbourSpaces.end(), s) !=
           kThreeNeighbourSpaces.end();
}

static_assert(std::all_of(kThreeNeighbourSpaces.begin(), kThreeNeighbourSpaces.end(),
                          [](Space s) { return neighbourCount(s) == 3; }));

// On these two pieces a refused click beeps only after the blocked check has returned.
constexpr bool beepsLate(Piece p) { return p == Piece::pct12a || p == Piece::pct12b; }

constexpr Space kNoPointSpace = Space::pct24;

// A reset hides the frames in an order of its own, Yellow before Blue, and the window sees the
// order of these calls; a palette click sets the frames in the palette's order, kPlayingColours.
constexpr std::array kClearFrameOrder{Colour::Red, Colour::Yellow, Colour::Blue, Colour::Green};

}  // namespace

int GameState::scoreValue() const
{
    int value = 0;
    std::from_chars(scoreText.data(), scoreText.data() + scoreText.size(), value);
    return value;
}

std::string_view lossComment(int score)
{
    if (score > 50) return "Very Good!";
    if (score > 40) return "Not bad";
    if (score > 30) return "Don't quit your day job";
    if (score > 20) return "Better luck next time";
    return "You're not very good at this - Are you?";
}

Game::Game(PlayEffects& effects, WindowOps& window) : effects_(effects), window_(window) {}

void Game::ClickPalette(Colour colour)
{
    state_.currentColour = colour;
    for (Colour frame : kPlayingColours) {
        window_.SetHighlightVisible(frame, frame == colour);
    }
}

bool Game::anyNeighbourShows(Space space, Colour colour) const
{
    const auto& neighbours = neighboursOf(space);
    return std::any_of(neighbours.begin(), neighbours.end(),
                       [&](Piece n) { return state_.colourOf(n) == colour; });
}

// Whether a space that this one may not match shows the colour, at the game's level.
bool Game::anyPartnerShows(Space space, Colour colour) const
{
    if (anyNeighbourShows(space, colour)) return true;
    if (level_ != Level::Advanced) return false;
    const auto partners = diagonalPartnersOf(space);
    return std::any_of(partners.begin(), partners.end(),
                       [&](Space partner) { return state_.colourOf(partner) == colour; });
}

// Only refuses a colouring that takes away the last way to complete the board.
bool Game::keepsBoardCompletable(Space space, Colour colour) const
{
    SpaceColours colours = spaceColoursOf(state_.pieceColour);
    if (!canComplete(colours, Rule::Edge)) return true;
    colours[static_cast<std::size_t>(index(space))] = colour;
    return canComplete(colours, Rule::Edge);
}

// The window hears of the space only once all its pieces are written, so nobody can see which
// piece took the colour first.
void Game::setSpace(Space space, Colour colour)
{
    for (Piece p : piecesOf(space)) {
        state_.pieceColour[static_cast<std::size_t>(index(p))] = colour;
    }
    window_.ShowSpace(space);
}

void Game::ClickPiece(Piece piece)
{
    const Space space = spaceOf(piece);
    if (isFixed(space) || state_.currentColour == Colour::White ||
        state_.colourOf(piece) != Colour::White) {
        effects_.SoundBeep();
        return;
    }

    if (!anyPartnerShows(space, state_.currentColour)) {
        if (level_ == Level::Cheat && !keepsBoardCompletable(space, state_.currentColour)) {
            effects_.SoundBeep();
            return;
        }
        setSpace(space, state_.currentColour);
        if (space != kNoPointSpace) {
            Score();
        }
        return;
    }

    // Diagonal partners can give these spaces a fourth colour, so Advanced checks them all.
    if (level_ != Level::Advanced && skipsBlockedCheck(space)) {
        effects_.SoundBeep();
        return;
    }
    if (!beepsLate(piece)) {
        effects_.SoundBeep();
    }
    state_.flags.chkYellow = anyPartnerShows(space, Colour::Yellow);
    state_.flags.chkBlue = anyPartnerShows(space, Colour::Blue);
    state_.flags.chkGreen = anyPartnerShows(space, Colour::Green);
    state_.flags.chkRed = anyPartnerShows(space, Colour::Red);
    chkLose();
    // The lose dialog may have reset the game by now; only the beep is left to do.
    if (beepsLate(piece)) {
        effects_.SoundBeep();
    }
}

void Game::Score()
{
    std::array<char, 8> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), state_.scoreValue() + 1).ptr;
    state_.scoreText.assign(digits.data(), end);
    window_.ShowScore(state_.scoreText);
    if (state_.scoreValue() == winningScore_) {
        effects_.SoundBeep();
        effects_.ShowWinDialog();
    }
}

void Game::chkLose()
{
    const ColourFlags read = state_.flags;
    state_.flags = {};
    if (!(read.chkRed && read.chkBlue && read.chkGreen && read.chkYellow)) {
        return;
    }
    // Copies: the dialog's accepting button resets the state while these are still shown.
    const std::string finalScore = state_.scoreText;
    const std::string comment{lossComment(state_.scoreValue())};
    effects_.ShowLoseDialog(finalScore, comment);
}

void Game::ClearBoard()
{
    state_.currentColour = Colour::White;
    for (Colour frame : kClearFrameOrder) {
        window_.SetHighlightVisible(frame, false);
    }
    // Nothing looks at the pieces between these writes (the window is told once, below), so the
    // order in which they turn white cannot be seen: the playable pieces in table order.
    for (Piece p : kPlayablePieces) {
        state_.pieceColour[static_cast<std::size_t>(index(p))] = Colour::White;
    }
    // clear + push_back: assigning a literal trips a false -Wrestrict in GCC 12.
    state_.scoreText.clear();
    state_.scoreText.push_back('0');
    window_.ShowAllPieces();
    window_.ShowScore(state_.scoreText);
}

void Game::StartBoard(int boardNumber, Level level)
{
    if (!isBoardNumber(boardNumber)) {
        return;
    }
    window_.SetBusyPointer(true);
    ClearBoard();
    level_ = level;
    winningScore_ = winningScore(level, boardNumber);
    window_.SetLevelInPlay(level);
    for (Piece p : kFixedPieces) {
        state_.pieceColour[static_cast<std::size_t>(index(p))] = regionColour(boardNumber, spaceOf(p));
    }
    window_.ShowAllPieces();
    window_.SetBoardAreaVisible(true);
    window_.SetTitleVisible(false);
    for (int k = 1; k <= kBoardCount; ++k) {
        window_.SetBoardChecked(k, k == boardNumber);
    }
    window_.SetBusyPointer(false);
}

void Game::ReturnToTitle()
{
    ClearBoard();
    window_.SetTitleVisible(true);
    window_.SetBoardAreaVisible(false);
}

}  // namespace pigmora
