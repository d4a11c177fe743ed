// A storm of random play on the real main window: clicks on the palette, on pieces and anywhere
// in the client area, board, help and level commands, and end-of-game dialogs answered at random,
// some of them the real dialogs. After every step the rules' invariants are checked on the
// window's game, the window's views, check marks and frames on its widgets, and the whole run is
// replayed on a second game fed with the operations each click should have reached.
// PIGMORA_STORM_STEPS sets the number of steps.

#include "invariants.h"
#include "qt_app.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace pigmora::test {
namespace {

const auto* const kApp =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>);

int stormSteps()
{
    const char* steps = std::getenv("PIGMORA_STORM_STEPS");
    return steps != nullptr ? std::atoi(steps) : 50000;
}

// The same game without a window, fed with what each click should reach; it gets the answers
// the window's dialogs got.
class Shadow final : public PlayEffects, public NullWindowOps {
public:
    Game game{*this, *this};
    std::vector<std::string> events;
    std::deque<DialogOutcome> answers;

    void SoundBeep() override { events.emplace_back("beep"); }
    void ShowWinDialog() override
    {
        events.emplace_back("win dialog");
        close("win dialog");
    }
    void ShowLoseDialog(std::string_view finalScore, std::string_view comment) override
    {
        events.push_back("lose dialog " + std::string(finalScore) + " " + std::string(comment));
        close("lose dialog");
    }

private:
    void close(const std::string& which)
    {
        DialogOutcome outcome = DialogOutcome::Dismissed;
        if (!answers.empty()) {
            outcome = answers.front();
            answers.pop_front();
        }
        if (outcome == DialogOutcome::PlayAgain) game.ReturnToTitle();
        events.push_back(which + " closed: " + outcomeName(outcome));
    }
};

// The window's pixels against its state: pieces, frames and score in the board view, the title
// picture as at the start in the title view.
std::string brokenPixels(const RecordingWindow& w, const QImage& title)
{
    std::ostringstream out;
    const QImage shot = w.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (titleView(w)) {
        if (shot.copy(w.titleWidget()->geometry()) != title) out << "the title picture differs; ";
        return out.str();
    }
    for (const PieceInfo& p : kPieces) {
        if (shot.pixelColor(toQPoint(piecePoint(p.piece))) !=
            toQColor(w.state().colourOf(p.piece))) {
            out << nameOf(p.piece) << " shows another colour; ";
        }
    }
    const QColor text = w.centralWidget()->palette().color(QPalette::WindowText);
    for (Colour c : kPlayingColours) {
        const layout::Rect f = highlightFrame(c);
        const bool drawn = shot.pixelColor(f.left + f.width / 2, f.top) == text &&
                           shot.pixelColor(f.left, f.top + f.height - 1) == text;
        if (drawn != (c == w.state().currentColour))
            out << "frame of " << colourName(c) << " drawn wrongly; ";
    }
    const QString score = QString::fromStdString(w.state().scoreText);
    if (ink(shot.copy(kScoreArea)) != ink(drawnText(w, kScoreArea.size(), score)))
        out << "the score label differs; ";
    return out.str();
}

struct Tally {
    int steps = 0;
    int wins = 0;
    int losses = 0;
    int realDialogs = 0;
    int accepted = 0;
};

TEST(Storm, RandomPlayKeepsTheRulesAndTheWindowInStep)
{
    const int steps = stormSteps();
    std::mt19937 rng(20240611);
    const auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

    RecordingWindow w;
    w.grabBehindDialogs = false;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QImage start = w.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage title = start.copy(w.titleWidget()->geometry());

    Shadow shadow;
    Tally tally;
    bool expectTitle = true;
    std::optional<int> board;
    bool helpShown = false;
    Level level = Level::Normal;       // the checked entry
    Level gameLevel = Level::Normal;   // the level the game in play began with
    std::optional<SpaceColours> plan;  // a completion that guided games follow
    const auto startGame = [&](int n) {
        shadow.game.StartBoard(n, level);
        board = n;
        gameLevel = level;
        expectTitle = false;
        const Rule rule = level == Level::Advanced ? Rule::EdgeAndDiagonal : Rule::Edge;
        plan = chance(60) ? completion(startingPosition(n), rule) : std::nullopt;
    };

    // Dialogs: mostly answered in place of the dialog, now and then the real one from outside.
    w.nextAnswer = [&] {
        DialogAnswer a;
        if (chance(30)) {
            ++tally.realDialogs;
            const int way = pick(10);
            a.act = way < 5   ? answers::clickYes
                    : way < 8 ? answers::closeByWindowSystem
                    : way < 9 ? answers::space
                              : answers::altY;
        } else {
            a.inPlace = chance(60) ? DialogOutcome::PlayAgain : DialogOutcome::Dismissed;
        }
        return a;
    };

    // The operation a click at a client point reaches, applied to the shadow.
    const auto reach = [&](layout::Point p) {
        if (expectTitle) return;  // the title picture covers the strip and takes no clicks
        for (Colour c : kPlayingColours) {
            if (paletteBox(c).contains(p)) {
                shadow.game.ClickPalette(c);
                return;
            }
        }
        if (const auto piece = pieceAtClient(p)) shadow.game.ClickPiece(*piece);
    };
    std::size_t answered = 0;  // the window's events whose answers the shadow has
    const auto click = [&](layout::Point p) {
        w.clickAt(toQPoint(p));
        // The dialogs' answers, in order, for the shadow's dialogs to give.
        for (; answered < w.events.size(); ++answered) {
            const Event& e = w.events[answered];
            if (e.what.find(" closed: ") == std::string::npos) continue;
            for (DialogOutcome o :
                 {DialogOutcome::PlayAgain, DialogOutcome::Quit, DialogOutcome::Dismissed}) {
                if (e.what.ends_with(outcomeName(o))) shadow.answers.push_back(o);
            }
        }
        reach(p);
    };
    const auto clickPalette = [&](Colour c) {
        const layout::Rect box = paletteBox(c);
        click({box.left + pick(box.width), box.top + pick(box.height)});
    };

    std::string action;
    for (int step = 0; step < steps; ++step) {
        const int roll = pick(1000);
        if (roll < 250) {
            action = "palette click";
            clickPalette(kPlayingColours[static_cast<std::size_t>(pick(4))]);
        } else if (roll < 800) {
            // A white space, coloured from the plan in guided games; else any piece.
            std::vector<Space> white;
            for (int i = 0; i < kPlayableSpaceCount; ++i) {
                if (w.state().colourOf(spaceAtIndex(i)) == Colour::White)
                    white.push_back(spaceAtIndex(i));
            }
            if (plan && !white.empty() && chance(90)) {
                const Space s =
                    white[static_cast<std::size_t>(pick(static_cast<int>(white.size())))];
                action = "guided click on " + std::string(nameOf(firstPieceOf(s)));
                const Colour c = (*plan)[static_cast<std::size_t>(index(s))];
                if (w.state().currentColour != c) clickPalette(c);
                const auto pieces = piecesOf(s);
                click(piecePoint(
                    pieces[static_cast<std::size_t>(pick(static_cast<int>(pieces.size())))]));
            } else {
                const Piece p = pieceAtIndex(pick(kPieceCount));
                action = "click on " + std::string(nameOf(p));
                click(piecePoint(p));
            }
        } else if (roll < 985) {
            action = "click anywhere";
            click({pick(layout::kClientSize.width), pick(layout::kClientSize.height)});
        } else if (roll < 991) {
            const int n = 1 + pick(kBoardCount);
            action = "board " + std::to_string(n);
            w.startBoard(n);
            startGame(n);
        } else if (roll < 994) {
            action = "help";
            w.helpAction()->trigger();
            helpShown = true;
        } else if (roll < 996) {
            action = "help closed by its frame";
            if (w.helpWindow() != nullptr) w.helpWindow()->windowHandle()->close();
            helpShown = false;
        } else {
            const auto chosen = static_cast<Level>(pick(3));
            action = "level " + std::to_string(static_cast<int>(chosen));
            w.levelAction(chosen)->trigger();
            // Another level restarts the game in play on its board; the title view only waits.
            if (chosen != level) {
                level = chosen;
                if (!expectTitle) startGame(*board);
            }
        }
        QCoreApplication::processEvents();

        for (const Event& e : w.events) {
            if (e.what == "win dialog") ++tally.wins;
            if (e.what.starts_with("lose dialog ") &&
                e.what.find(" closed: ") == std::string::npos) {
                ++tally.losses;
                EXPECT_NE(gameLevel, Level::Cheat) << "step " << step << ": a Cheat game lost";
            }
            if (e.what.ends_with("closed: play again")) expectTitle = true;
        }
        ASSERT_EQ(w.eventNames(), shadow.events) << "step " << step << ": " << action;
        w.events.clear();
        shadow.events.clear();
        answered = 0;
        ASSERT_EQ(shadow.answers.size(), 0U) << "step " << step << ": " << action;

        const GameState& s = w.state();
        const GameState& t = shadow.game.state();
        ASSERT_TRUE(s.pieceColour == t.pieceColour && s.currentColour == t.currentColour &&
                    s.scoreText == t.scoreText)
            << "step " << step << ": " << action << ": the window's game went another way";
        ASSERT_EQ(brokenRule(s, board, gameLevel), "") << "step " << step << ": " << action;
        ASSERT_EQ(brokenView(w, expectTitle, board, level, helpShown), "")
            << "step " << step << ": " << action;
        if (step % 250 == 0) {
            ASSERT_EQ(brokenPixels(w, title), "") << "step " << step << ": " << action;
        }
        ++tally.steps;
    }

    // The storm reached every kind of ending.
    EXPECT_GT(tally.wins, 0);
    EXPECT_GT(tally.losses, 0);
    EXPECT_GT(tally.realDialogs, 0);
    std::cout << "[ storm    ] " << tally.steps << " steps, " << tally.wins << " wins, "
              << tally.losses << " losses, " << tally.realDialogs << " real dialogs\n";

    // At last the refusing button, with the help window open, on a late-beeping piece.
    w.helpAction()->trigger();
    w.levelAction(Level::Normal)->trigger();
    w.startBoard(1);
    w.colourSpace(Space::pct4, Colour::Red);
    w.colourSpace(spaceOf(Piece::pct11), Colour::Blue);
    w.colourSpace(Space::pct20, Colour::Green);
    w.events.clear();
    w.nextAnswer = [] { return DialogAnswer{answers::clickNo}; };
    w.clickPiece(Piece::pct12a);
    EXPECT_EQ(w.eventNames(),
              (std::vector<std::string>{"lose dialog 3 You're not very good at this - Are you?",
                                        "lose dialog closed: quit", "beep"}));
    EXPECT_TRUE(w.events.back().ending) << "the late beep only once the program is ending";
    EXPECT_TRUE(w.isEnding());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.helpWindow()->isVisible());
    EXPECT_EQ(w.state().scoreText, "3") << "nothing more happened";
}

}  // namespace
}  // namespace pigmora::test
