// Whole games through the real main window, clicked at pixel positions as a player clicks them,
// with the real end-of-game dialogs answered from outside once they are open.

#include "common/board_geometry.h"
#include "window_driver.h"
#include "qt_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace pigmora::drive {
namespace {

const auto* const kApp =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>);

const std::string kWorst = "You're not very good at this - Are you?";

std::unique_ptr<RecordingWindow> openWindow()
{
    auto w = std::make_unique<RecordingWindow>();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
}

std::vector<Space> colouredSpaces(const GameState& s)
{
    std::vector<Space> out;
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        if (s.colourOf(spaceAtIndex(i)) != Colour::White) out.push_back(spaceAtIndex(i));
    }
    return out;
}

bool anyWindowVisible()
{
    const auto tops = QApplication::topLevelWidgets();
    return std::any_of(tops.begin(), tops.end(), [](const QWidget* t) { return t->isVisible(); });
}

// The title view after an accepting button: a cleared game, no frame, the check mark left on the
// board, the help window as it was.
void expectBackAtTitle(const RecordingWindow& w, int board, bool helpShown = false)
{
    EXPECT_EQ(brokenView(w, true, board, Level::Normal, helpShown), "");
    EXPECT_EQ(w.state().scoreText, "0");
    EXPECT_TRUE(colouredSpaces(w.state()).empty());
    EXPECT_EQ(w.state().currentColour, Colour::White);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isEnding());
}

// The refusing button: every window gone, the program on its way out.
void expectEnded(const RecordingWindow& w)
{
    EXPECT_TRUE(w.isEnding());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(anyWindowVisible()) << "the help window closes too";
}

TEST(PlayerPoints, EveryPieceAndPaletteBoxIsReachedAtItsPoint)
{
    for (const PieceInfo& p : kPieces) {
        EXPECT_EQ(pieceAtClient(piecePoint(p.piece)), p.piece) << p.name;
        EXPECT_EQ(ui::boardPieceAt(toQPoint(piecePoint(p.piece)) - toQPoint(layout::kBoardRect.topLeft())), p.piece)
            << p.name << ": the window's own hit test agrees";
    }
    auto w = openWindow();
    w->startBoard(1);
    for (Colour c : kPlayingColours) {
        w->clickPalette(c);
        EXPECT_EQ(w->state().currentColour, c);
    }
}

// ---- Wins ----

// What a win dialog's answer saw from inside the dialog, checked once it has closed; a row that
// looks at nothing leaves both true.
struct WinRun {
    RecordingWindow* w = nullptr;
    bool blockedBehind = true;  // the main window took no clicks while the dialog was open
    bool openAfterKeys = true;  // Escape and Return left the dialog open
};

using WinAnswer = std::function<void(QDialog&, WinRun&)>;

template <void (*Act)(QDialog&)>
void just(QDialog& d, WinRun&)
{
    Act(d);
}

void clicksBehindThenYes(QDialog& d, WinRun& run)
{
    RecordingWindow& w = *run.w;
    const std::size_t before = w.events.size();
    const Colour chosen = w.state().currentColour;
    w.clickPalette(chosen == Colour::Red ? Colour::Blue : Colour::Red);
    w.clickPiece(Piece::pct13);
    run.blockedBehind = w.events.size() == before && w.state().currentColour == chosen;
    answers::clickYes(d);
}

void escapeAndReturnThenYes(QDialog& d, WinRun& run)
{
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) answers::press(d, key);
    // Longer than a mnemonic's delayed click.
    QTimer::singleShot(250, &d, [&d, &run] {
        run.openAfterKeys = d.isVisible();
        answers::clickYes(d);
    });
}

struct WinCase {
    const char* what;
    int board;
    std::size_t pick;  // which piece of each space is clicked
    bool leavePct24White;
    bool helpOpen;
    WinAnswer answer;
    DialogOutcome outcome;
};

const WinCase kWins[] = {
    {"board 1, mouse on Yes, help open", 1, 0, false, true, clicksBehindThenYes,
     DialogOutcome::PlayAgain},
    {"board 2, Alt+Y", 2, 1, false, false, just<answers::altY>, DialogOutcome::PlayAgain},
    {"board 3, pct24 left white, space bar", 3, 2, true, false, just<answers::space>,
     DialogOutcome::PlayAgain},
    {"board 4, Escape and Return ignored, then Yes", 4, 3, false, false, escapeAndReturnThenYes,
     DialogOutcome::PlayAgain},
    {"board 5, closed by the window system", 5, 0, false, false,
     just<answers::closeByWindowSystem>, DialogOutcome::Dismissed},
    {"board 6, mouse on No, help open", 6, 1, true, true, just<answers::clickNo>,
     DialogOutcome::Quit},
    {"board 7, Alt+N", 7, 2, false, false, just<answers::altN>, DialogOutcome::Quit},
};

void playToAWin(const WinCase& c)
{
    const auto plan = completion(startingPosition(c.board), Rule::Edge);
    ASSERT_TRUE(plan.has_value());
    auto w = openWindow();
    if (c.helpOpen) w->helpAction()->trigger();
    w->startBoard(c.board);

    WinRun run{w.get()};
    w->nextAnswer = [&] {
        return DialogAnswer{[&](QDialog& d) { c.answer(d, run); }};
    };

    Piece last{};
    Colour lastColour{};
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        const Space s = spaceAtIndex(i);
        if (c.leavePct24White && s == Space::pct24) continue;
        ASSERT_TRUE(w->seen.empty()) << "no dialog before the 55th point";
        const Colour colour = (*plan)[static_cast<std::size_t>(i)];
        w->colourSpace(s, colour, c.pick);
        last = piecesOf(s)[c.pick % piecesOf(s).size()];
        lastColour = colour;
        if (w->seen.empty()) {
            for (Piece p : piecesOf(s)) EXPECT_EQ(w->state().colourOf(p), colour) << nameOf(p);
        }
    }

    // One beep, for the 55th point, before its dialog opened.
    const std::string outcome = outcomeName(c.outcome);
    EXPECT_EQ(w->eventNames(),
              (std::vector<std::string>{"beep", "win dialog", "win dialog closed: " + outcome}));
    ASSERT_EQ(w->seen.size(), 1U);
    const DialogSeen& seen = w->seen[0];
    EXPECT_EQ(w->events[0].score, "55");
    EXPECT_FALSE(w->events[0].dialogOpen);
    EXPECT_EQ(seen.caption, QStringLiteral("Congratulations - You're A Winner!"));
    EXPECT_EQ(seen.focus, QStringLiteral("cmdYes"));
    EXPECT_EQ(seen.scoreBehind, "55");
    EXPECT_TRUE(run.blockedBehind);
    EXPECT_TRUE(run.openAfterKeys);

    // Behind the dialog the screen shows the last space coloured and "55" in the score label.
    ASSERT_FALSE(seen.screen.isNull());
    EXPECT_EQ(seen.screen.pixelColor(toQPoint(piecePoint(last))), toQColor(lastColour));
    if (c.leavePct24White) {
        EXPECT_EQ(seen.screen.pixelColor(toQPoint(piecePoint(Piece::pct24))), QColor(Qt::white))
            << "won with pct24 still white";
    }
    const QImage shown = ink(seen.screen.copy(kScoreArea));
    EXPECT_EQ(shown, ink(drawnText(*w, kScoreArea.size(), QStringLiteral("55"))));
    EXPECT_NE(shown, ink(drawnText(*w, kScoreArea.size(), QStringLiteral("54"))));

    switch (c.outcome) {
        case DialogOutcome::PlayAgain:
            expectBackAtTitle(*w, c.board, c.helpOpen);
            EXPECT_TRUE(w->isActiveWindow()) << "brought to the front";
            // The next board command starts a fresh game.
            w->startBoard(c.board % kBoardCount + 1);
            EXPECT_TRUE(boardView(*w));
            EXPECT_EQ(checkedBoards(*w), std::vector{c.board % kBoardCount + 1});
            break;
        case DialogOutcome::Dismissed:
            // Nothing else happened: the won board stays, and further clicks only beep.
            EXPECT_TRUE(boardView(*w));
            EXPECT_EQ(w->state().scoreText, "55");
            w->clickPiece(last);
            EXPECT_EQ(w->events.back().what, "beep");
            EXPECT_EQ(w->seen.size(), 1U);
            break;
        case DialogOutcome::Quit:
            expectEnded(*w);
            EXPECT_EQ(w->state().scoreText, "55") << "nothing more happened";
            break;
    }
    if (c.helpOpen && c.outcome != DialogOutcome::Quit) {
        EXPECT_TRUE(w->helpWindow()->isVisible()) << "the help window stays open";
    }
    if (c.helpOpen) {
        EXPECT_EQ(topLevelHelpWindows(), 1);
    }
}

TEST(WholeGames, EveryBoardIsWonByClickingACompletionAndEachAnswerLeadsOn)
{
    for (const WinCase& c : kWins) {
        SCOPED_TRACE(c.what);
        playToAWin(c);
    }
}

// ---- Losses ----

bool showsAllFour(const SpaceColours& colours, Space s)
{
    return std::all_of(kPlayingColours.begin(), kPlayingColours.end(),
                       [&](Colour c) { return anyPartnerShows(colours, s, c, Rule::Edge); });
}

// A legal colouring of the board with every playable space coloured except `target`, whose
// neighbours show all four colours: a completion with the target taken out and one neighbour
// recoloured to the target's colour where that stays legal.
std::optional<SpaceColours> blockedAround(int board, Space target, std::mt19937& rng)
{
    for (int attempt = 0; attempt < 400; ++attempt) {
        SpaceColours seed = startingPosition(board);
        // A few spaces coloured at random first, for another completion each time.
        for (int k = 0; k < 4; ++k) {
            const Space s = spaceAtIndex(static_cast<int>(rng() % kPlayableSpaceCount));
            const Colour colour = kPlayingColours[rng() % kPlayingColours.size()];
            if (s != target && !anyPartnerShows(seed, s, colour, Rule::Edge)) {
                seed[static_cast<std::size_t>(index(s))] = colour;
            }
        }
        const auto full = completion(seed, Rule::Edge);
        if (!full) continue;
        const Colour own = (*full)[static_cast<std::size_t>(index(target))];
        for (Piece n : neighboursOf(target)) {
            if (isFixed(spaceOf(n))) continue;
            SpaceColours blocked = *full;
            blocked[static_cast<std::size_t>(index(target))] = Colour::White;
            blocked[static_cast<std::size_t>(index(spaceOf(n)))] = own;
            if (isLegal(blocked, Rule::Edge) && showsAllFour(blocked, target)) return blocked;
        }
    }
    return std::nullopt;
}

constexpr int points(Space s)
{
    return s == Space::pct24 ? 0 : 1;
}

// Which spaces of a blocked colouring to colour, in a random order, so that the target's
// neighbours show all four colours and the score comes to `score`.
std::vector<Space> clicksFor(const SpaceColours& blocked, Space target, int score,
                             std::mt19937& rng)
{
    std::vector<Space> chosen;
    for (Colour c : kPlayingColours) {
        std::vector<Space> showing;
        bool fixedShows = false;
        for (Piece n : neighboursOf(target)) {
            const Space s = spaceOf(n);
            if (blocked[static_cast<std::size_t>(index(s))] != c) continue;
            fixedShows = fixedShows || isFixed(s);
            showing.push_back(s);
        }
        if (fixedShows || std::any_of(showing.begin(), showing.end(), [&](Space s) {
                return std::find(chosen.begin(), chosen.end(), s) != chosen.end();
            })) {
            continue;
        }
        std::sort(showing.begin(), showing.end(),
                  [](Space a, Space b) { return points(a) < points(b); });
        chosen.push_back(showing.front());
    }
    std::vector<Space> rest;
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        const Space s = spaceAtIndex(i);
        if (s != target && std::find(chosen.begin(), chosen.end(), s) == chosen.end())
            rest.push_back(s);
    }
    std::shuffle(rest.begin(), rest.end(), rng);
    int total = 0;
    for (Space s : chosen) total += points(s);
    for (Space s : rest) {
        if (total == score && points(s) == 1) continue;
        if (total < score || points(s) == 0) {
            chosen.push_back(s);
            total += points(s);
        }
    }
    EXPECT_EQ(total, score) << "no such loss";
    std::shuffle(chosen.begin(), chosen.end(), rng);
    return chosen;
}

struct LossCase {
    int score;
    int board;
    Piece clicked;  // a piece of the blocked space
    const char* comment;
};

const LossCase kLosses[] = {
    {3, 1, Piece::pct12, "You're not very good at this - Are you?"},
    {20, 2, Piece::pct22, "You're not very good at this - Are you?"},
    {21, 3, Piece::pct12a, "Better luck next time"},
    {30, 4, Piece::pct24a, "Better luck next time"},
    {31, 5, Piece::pct37, "Don't quit your day job"},
    {40, 6, Piece::pct9, "Don't quit your day job"},
    {41, 7, Piece::pct12b, "Not bad"},
    {50, 1, Piece::pct13, "Not bad"},
    {51, 2, Piece::pct29, "Very Good!"},
    {54, 3, Piece::pct44, "Very Good!"},
};

void loseAt(const LossCase& c, std::mt19937& rng)
{
    const std::string score = std::to_string(c.score);
    const Space target = spaceOf(c.clicked);
    const auto blocked = blockedAround(c.board, target, rng);
    ASSERT_TRUE(blocked.has_value());
    const std::vector<Space> clicks = clicksFor(*blocked, target, c.score, rng);

    auto w = openWindow();
    w->startBoard(c.board);
    for (Space s : clicks) {
        w->colourSpace(s, (*blocked)[static_cast<std::size_t>(index(s))], rng());
    }
    ASSERT_EQ(w->state().scoreText, score);
    ASSERT_TRUE(w->events.empty()) << "every colouring accepted, silently";

    w->clickPalette(kPlayingColours[rng() % kPlayingColours.size()]);
    w->clickPiece(c.clicked);

    const std::string dialog = "lose dialog " + score + " " + c.comment;
    const bool late = c.clicked == Piece::pct12a || c.clicked == Piece::pct12b;
    if (late) {
        // No beep before the dialog; one after it, in the title view of the cleared game.
        EXPECT_EQ(w->eventNames(),
                  (std::vector<std::string>{dialog, "lose dialog closed: play again", "beep"}));
        EXPECT_TRUE(w->events.back().titleView);
        EXPECT_EQ(w->events.back().score, "0");
    } else {
        EXPECT_EQ(w->eventNames(),
                  (std::vector<std::string>{"beep", dialog, "lose dialog closed: play again"}));
        EXPECT_FALSE(w->events.front().dialogOpen);
    }
    ASSERT_EQ(w->seen.size(), 1U);
    const DialogSeen& seen = w->seen[0];
    EXPECT_EQ(seen.caption, QStringLiteral("Sorry, You Lose!"));
    EXPECT_EQ(seen.finalScore.toStdString(), score);
    EXPECT_EQ(seen.comment.toStdString(), c.comment);
    EXPECT_EQ(seen.scoreBehind, score) << "the losing click scores nothing";
    EXPECT_EQ(seen.screen.pixelColor(toQPoint(piecePoint(c.clicked))), QColor(Qt::white))
        << "the blocked space stays white";
    expectBackAtTitle(*w, c.board);
}

TEST(WholeGames, LossesAtEveryCommentRangeShowScoreAndCommentInTheRealDialog)
{
    std::mt19937 rng(4);
    for (const LossCase& c : kLosses) {
        SCOPED_TRACE("score " + std::to_string(c.score) + " on board " + std::to_string(c.board) +
                     ", clicking " + std::string(nameOf(c.clicked)));
        loseAt(c, rng);
    }
}

// ---- Each way out of the lose dialog, with the help window open ----

struct WayOut {
    const char* what;
    std::function<void(QDialog&)> act;
    DialogOutcome outcome;
};

TEST(WholeGames, EachWayOutOfTheLoseDialogOnALateBeepingPiece)
{
    bool openAfterKeys = true;  // set by the row that presses Escape and Return
    const WayOut ways[] = {
        {"mouse on Yes", answers::clickYes, DialogOutcome::PlayAgain},
        {"Alt+Y", answers::altY, DialogOutcome::PlayAgain},
        {"space bar", answers::space, DialogOutcome::PlayAgain},
        {"Escape and Return ignored, then Yes",
         [&](QDialog& d) {
             for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) answers::press(d, key);
             QTimer::singleShot(250, &d, [&] {
                 openAfterKeys = d.isVisible();
                 answers::clickYes(d);
             });
         },
         DialogOutcome::PlayAgain},
        {"closed by the window system", answers::closeByWindowSystem, DialogOutcome::Dismissed},
        {"mouse on No", answers::clickNo, DialogOutcome::Quit},
        {"Alt+N", answers::altN, DialogOutcome::Quit},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.what);
        openAfterKeys = true;
        auto w = openWindow();
        w->helpAction()->trigger();
        w->startBoard(1);
        // Region A is yellow on board 1: around pct12 the four colours meet.
        w->colourSpace(Space::pct4, Colour::Red);
        w->colourSpace(spaceOf(Piece::pct11), Colour::Blue);
        w->colourSpace(Space::pct20, Colour::Green);
        w->nextAnswer = [&] { return DialogAnswer{way.act}; };
        w->clickPalette(Colour::Blue);
        w->clickPiece(Piece::pct12a);

        const std::string outcome = outcomeName(way.outcome);
        const std::string dialog = "lose dialog 3 " + kWorst;
        EXPECT_EQ(w->eventNames(),
                  (std::vector<std::string>{dialog, "lose dialog closed: " + outcome, "beep"}));
        const Event& beep = w->events.back();
        switch (way.outcome) {
            case DialogOutcome::PlayAgain:
                expectBackAtTitle(*w, 1, true);
                EXPECT_TRUE(beep.titleView) << "the late beep comes after the reset";
                EXPECT_FALSE(beep.ending);
                EXPECT_TRUE(w->helpWindow()->isVisible());
                EXPECT_TRUE(openAfterKeys);
                break;
            case DialogOutcome::Dismissed:
                EXPECT_TRUE(boardView(*w));
                EXPECT_FALSE(beep.titleView);
                EXPECT_EQ(w->state().scoreText, "3");
                EXPECT_EQ(w->state().colourOf(Space::pct12), Colour::White);
                EXPECT_TRUE(w->helpWindow()->isVisible());
                // The space is still blocked: clicking it again loses again.
                w->events.clear();
                w->nextAnswer = [] { return DialogAnswer{answers::clickYes}; };
                w->clickPiece(Piece::pct12b);
                EXPECT_EQ(w->eventNames(), (std::vector<std::string>{
                                               dialog, "lose dialog closed: play again", "beep"}));
                expectBackAtTitle(*w, 1, true);
                break;
            case DialogOutcome::Quit:
                expectEnded(*w);
                // The click's late beep is asked for only once the program is ending, when the
                // window no longer sounds it; the game is left as it was.
                EXPECT_TRUE(beep.ending);
                EXPECT_EQ(w->state().scoreText, "3");
                break;
        }
        EXPECT_EQ(topLevelHelpWindows(), 1);
    }
}

// ---- The help window ----

TEST(WholeGames, OneHelpWindowBroughtToTheFrontThroughAGame)
{
    auto w = openWindow();
    w->helpAction()->trigger();
    ui::HelpWindow* help = w->helpWindow();
    ASSERT_NE(help, nullptr);
    w->startBoard(2);
    w->colourSpace(Space::pct13, Colour::Green);
    w->activateWindow();
    QTest::qWait(20);

    // Asked for again from the middle of a game: the same window, in front, the game untouched.
    const GameState before = w->state();
    w->helpAction()->trigger();
    QTest::qWait(20);
    EXPECT_EQ(w->helpWindow(), help);
    EXPECT_EQ(topLevelHelpWindows(), 1);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), help);

    // Minimised, it comes back too.
    help->showMinimized();
    QTest::qWait(20);
    w->helpAction()->trigger();
    EXPECT_FALSE(help->isMinimized());
    EXPECT_TRUE(help->isVisible());

    // Closing it by its frame changes nothing in the game, and the game goes on beside it.
    help->windowHandle()->close();
    EXPECT_FALSE(help->isVisible());
    w->helpAction()->trigger();
    EXPECT_EQ(topLevelHelpWindows(), 1);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(w->state().pieceColour, before.pieceColour);
    EXPECT_EQ(w->state().scoreText, "1");
    EXPECT_EQ(w->state().currentColour, Colour::Green);
    EXPECT_TRUE(w->events.empty());
}

}  // namespace
}  // namespace pigmora::drive
