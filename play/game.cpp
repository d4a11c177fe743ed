#include "game.h"

#include "solver.h"

#include <algorithm>
#include <bit>
#include <charconv>

namespace pigmora {

namespace {

// Spaces whose three neighbours can never show all four colours: a refusal only beeps.
constexpr std::array kThreeNeighbourSpaces{Space::pct16, Space::pct32, Space::pct36, Space::pct39,
                                           Space::pct49};

constexpr bool skipsBlockedCheck(Space s)
{
    return std::ranges::find(kThreeNeighbourSpaces, s) != kThreeNeighbourSpaces.end();
}

static_assert(std::ranges::all_of(kThreeNeighbourSpaces,
                                  [](Space s) { return neighbourCount(s) == 3; }));

// On these two pieces a refused click beeps only after the blocked check has returned.
constexpr bool beepsLate(Piece p) { return p == Piece::pct12a || p == Piece::pct12b; }

constexpr Space kNoPointSpace = Space::pct24;

constexpr bool isPermutationOfPlayablePieces(const std::array<Piece, kPlayablePieceCount>& order)
{
    std::array<bool, kPieceCount> seen{};
    for (Piece p : order) {
        if (isFixed(p) || seen[static_cast<std::size_t>(index(p))]) return false;
        seen[static_cast<std::size_t>(index(p))] = true;
    }
    return true;
}

constexpr std::array<Piece, kPlayablePieceCount> kClearOrderTable = [] {
    using P = Piece;
    return std::array<Piece, kPlayablePieceCount>{
        P::pct1,   P::pct2,   P::pct3a,  P::pct4,   P::pct4a,  P::pct5,   P::pct6,   P::pct6a,
        P::pct6b,  P::pct8,   P::pct7,   P::pct7a,  P::pct8a,  P::pct9,   P::pct9a,  P::pct10,
        P::pct10a, P::pct10b, P::pct11,  P::pct12,  P::pct12a, P::pct12b, P::pct13,  P::pct14,
        P::pct15,  P::pct16,  P::pct17,  P::pct18,  P::pct18a, P::pct19a, P::pct20,  P::pct21,
        P::pct22,  P::pct22a, P::pct23,  P::pct23a, P::pct24,  P::pct24a, P::pct25,  P::pct26,
        P::pct27,  P::pct27a, P::pct28,  P::pct29,  P::pct30,  P::pct31,  P::pct32,  P::pct33,
        P::pct34,  P::pct34a, P::pct35,  P::pct35a, P::pct36,  P::pct37,  P::pct37a, P::pct38,
        P::pct38a, P::pct39,  P::pct39a, P::pct40a, P::pct41,  P::pct41a, P::pct42,  P::pct43,
        P::pct44,  P::pct45,  P::pct46,  P::pct46a, P::pct46b, P::pct47,  P::pct47a, P::pct48a,
        P::pct49,  P::pct49a, P::pct50,
    };
}();
static_assert(isPermutationOfPlayablePieces(kClearOrderTable));

// The frames in the order a palette click sets them, and the order a reset hides them.
constexpr std::array kPaletteFrameOrder{Colour::Red, Colour::Blue, Colour::Yellow, Colour::Green};
constexpr std::array kClearFrameOrder{Colour::Red, Colour::Yellow, Colour::Blue, Colour::Green};

}  // namespace

const std::array<Piece, kPlayablePieceCount> kClearOrder = kClearOrderTable;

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
    for (Colour frame : kPaletteFrameOrder) {
        window_.SetHighlightVisible(frame, frame == colour);
    }
}

bool Game::anyNeighbourShows(Space space, Colour colour) const
{
    return std::ranges::any_of(neighboursOf(space),
                               [&](Piece n) { return state_.colourOf(n) == colour; });
}

// Whether a space that this one may not match shows the colour, at the game's level.
bool Game::anyPartnerShows(Space space, Colour colour) const
{
    if (anyNeighbourShows(space, colour)) return true;
    if (level_ != Level::Advanced) return false;
    SpaceMask diagonal = partnerMask(space, Rule::EdgeAndDiagonal) & ~partnerMask(space, Rule::Edge);
    for (; diagonal != 0; diagonal &= diagonal - 1) {
        if (state_.colourOf(spaceAtIndex(std::countr_zero(diagonal))) == colour) return true;
    }
    return false;
}

// Only refuses a colouring that takes away the last way to complete the board.
bool Game::keepsBoardCompletable(Space space, Colour colour) const
{
    SpaceColours colours = spaceColoursOf(state_.pieceColour);
    if (!canComplete(colours, Rule::Edge)) return true;
    colours[static_cast<std::size_t>(index(space))] = colour;
    return canComplete(colours, Rule::Edge);
}

void Game::setSpace(Space space, Colour colour, Piece first)
{
    state_.pieceColour[static_cast<std::size_t>(index(first))] = colour;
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
        setSpace(space, state_.currentColour, piece);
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
    for (Piece p : kClearOrder) {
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
