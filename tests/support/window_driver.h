#pragma once

// Plays the real main window as a player does: mouse clicks delivered to its native window at
// pixel positions of the client area, menu commands, and answers to the real end-of-game dialogs
// given from outside once they are open. Records what the rules asked of the window, in order.

#include "board_points.h"
#include "widgets/board_widget.h"
#include "dialogs/end_dialogs.h"
#include "dialogs/help_window.h"
#include "window/main_window.h"
#include "solver.h"
#include "test_support.h"
#include "common/to_qt.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <array>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace pigmora::test {

using ui::AccessibleBlock;
using ui::DialogOutcome;
using ui::MainWindow;
using ui::toQColor;
using ui::toQPoint;

inline const char* outcomeName(DialogOutcome outcome)
{
    switch (outcome) {
        case DialogOutcome::PlayAgain: return "play again";
        case DialogOutcome::Quit: return "quit";
        case DialogOutcome::Dismissed: return "dismissed";
    }
    return "?";
}

// What a player sees of the two views.
inline bool titleView(const MainWindow& w)
{
    return w.titleWidget()->isVisibleTo(&w) && !w.boardWidget()->isVisibleTo(&w);
}
inline bool boardView(const MainWindow& w)
{
    return !w.titleWidget()->isVisibleTo(&w) && w.boardWidget()->isVisibleTo(&w);
}

inline std::vector<int> checkedBoards(const MainWindow& w)
{
    std::vector<int> out;
    for (int n = 1; n <= kBoardCount; ++n) {
        if (w.boardAction(n)->isChecked()) out.push_back(n);
    }
    return out;
}

inline int topLevelHelpWindows()
{
    int n = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<ui::HelpWindow*>(top) != nullptr) ++n;
    }
    return n;
}

// The main window's client area as its native window holds it on the screen: what the player
// sees, rather than a fresh rendering of the widgets.
inline QImage onScreen(const MainWindow& w)
{
    const QPixmap whole = w.screen()->grabWindow(w.winId());
    const QRect client(w.centralWidget()->pos(), w.centralWidget()->size());
    return whole.toImage().copy(client).convertToFormat(QImage::Format_RGB32);
}

// The score label's place, inside the score frame and right of "Score": room for two digits.
inline constexpr QRect kScoreArea{toQPoint(layout::kScorePos), QSize(24, 20)};

// The ink of a text in an image: the smallest rectangle holding every pixel unlike the corner.
inline QImage ink(const QImage& image)
{
    const QRgb paper = image.pixel(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != paper) box |= QRect(x, y, 1, 1);
        }
    }
    return image.copy(box);
}

// A text as the window's strip draws it, in its font and colours.
inline QImage drawnText(const MainWindow& w, QSize size, const QString& text)
{
    const QPalette& pal = w.centralWidget()->palette();
    QImage image(size, QImage::Format_RGB32);
    image.fill(pal.color(QPalette::Window));
    QPainter painter(&image);
    painter.setFont(w.centralWidget()->font());
    painter.setPen(pal.color(QPalette::WindowText));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.end();
    return image;
}

// What an end-of-game dialog showed once it was open, and what stood behind it.
struct DialogSeen {
    QString caption;
    QString finalScore;  // lblFinal, on the lose dialog
    QString comment;     // lblComment, on the lose dialog
    QString focus;
    std::string scoreBehind;  // the game's score text meanwhile
    QImage screen;            // the main window's client area on the screen meanwhile
};

// One thing the rules asked of the window, with what the player could see at that moment.
struct Event {
    std::string what;  // "beep", "win dialog", "lose dialog <score> <comment>", "... closed: <how>"
    std::string score;
    bool titleView = false;
    bool dialogOpen = false;
    bool ending = false;
};

// How the next end-of-game dialog is answered: the real dialog answered from outside (`act`
// runs once it is open), or, without `act`, no dialog at all and `inPlace` given back instead.
struct DialogAnswer {
    std::function<void(QDialog&)> act;
    DialogOutcome inPlace = DialogOutcome::PlayAgain;
};

class RecordingWindow : public MainWindow {
public:
    std::vector<Event> events;
    std::vector<DialogSeen> seen;
    std::function<DialogAnswer()> nextAnswer = [] { return DialogAnswer{answers::clickYes}; };
    bool grabBehindDialogs = true;
    // The frames as the rules last set them; index by Colour.
    std::array<bool, kColourCount> frameShown{};

    const GameState& state() const { return game().state(); }

    std::vector<std::string> eventNames() const
    {
        std::vector<std::string> out;
        for (const Event& e : events) out.push_back(e.what);
        return out;
    }
    int beeps() const
    {
        int n = 0;
        for (const Event& e : events) n += e.what == "beep" ? 1 : 0;
        return n;
    }

    void SoundBeep() override
    {
        record("beep");
        MainWindow::SoundBeep();
    }
    void SetHighlightVisible(Colour colour, bool visible) override
    {
        frameShown[static_cast<std::size_t>(colour)] = visible;
        MainWindow::SetHighlightVisible(colour, visible);
    }

    // ---- playing ----

    QPoint windowPoint(QPoint client) const { return client + centralWidget()->pos(); }
    void clickAt(QPoint client)
    {
        QTest::mouseClick(windowHandle(), Qt::LeftButton, {}, windowPoint(client));
    }
    void clickPiece(Piece p) { clickAt(toQPoint(piecePoint(p))); }
    void clickPalette(Colour c) { clickAt(toQPoint(paletteCentre(c))); }
    void startBoard(int n) { boardAction(n)->trigger(); }

    // Colours a space with the palette and one of its pieces (the `pick`-th, wrapping round).
    void colourSpace(Space s, Colour c, std::size_t pick = 0)
    {
        if (state().currentColour != c) clickPalette(c);
        const auto pieces = piecesOf(s);
        clickPiece(pieces[pick % pieces.size()]);
    }

protected:
    DialogOutcome runWinDialog(const std::function<void()>& onPlayAgain,
                               const AccessibleBlock& block) override
    {
        record("win dialog");
        return answer("win dialog", onPlayAgain,
                      [&] { return MainWindow::runWinDialog(onPlayAgain, block); });
    }
    DialogOutcome runLoseDialog(const QString& finalScore, const QString& comment,
                                const std::function<void()>& onPlayAgain,
                                const AccessibleBlock& block) override
    {
        record("lose dialog " + finalScore.toStdString() + " " + comment.toStdString());
        return answer("lose dialog", onPlayAgain, [&] {
            return MainWindow::runLoseDialog(finalScore, comment, onPlayAgain, block);
        });
    }

private:
    void record(std::string what)
    {
        events.push_back({std::move(what), state().scoreText, titleView(*this),
                          QApplication::activeModalWidget() != nullptr, isEnding()});
    }

    DialogOutcome answer(const char* which, const std::function<void()>& onPlayAgain,
                         const std::function<DialogOutcome()>& openReal)
    {
        const DialogAnswer how = nextAnswer();
        DialogOutcome outcome = how.inPlace;
        if (how.act) {
            ModalAnswer answering([this, act = how.act](QDialog& d) {
                seen.push_back(look(d));
                act(d);
            });
            outcome = openReal();
        } else if (outcome == DialogOutcome::PlayAgain) {
            onPlayAgain();
        }
        record(std::string(which) + " closed: " + outcomeName(outcome));
        return outcome;
    }

    DialogSeen look(QDialog& d) const
    {
        DialogSeen s;
        s.caption = d.windowTitle();
        if (const auto* l = d.findChild<QLabel*>(QStringLiteral("lblFinal")))
            s.finalScore = l->text();
        if (const auto* l = d.findChild<QLabel*>(QStringLiteral("lblComment")))
            s.comment = l->text();
        if (const QWidget* f = QApplication::focusWidget()) s.focus = f->objectName();
        s.scoreBehind = state().scoreText;
        if (grabBehindDialogs) s.screen = onScreen(*this);
        return s;
    }
};

// What the window shows beside the game state: the view, the board and level check marks, the
// frame around the chosen colour alone, one help window shown as asked, no dialog left open.
// Empty when it agrees with the commands given, else what does not.
inline std::string brokenView(const RecordingWindow& w, bool expectTitle, std::optional<int> board,
                       Level level, bool helpShown)
{
    std::ostringstream out;
    if (expectTitle ? !titleView(w) : !boardView(w))
        out << (expectTitle ? "not the title view; " : "not the board view; ");
    const std::vector<int> checked = checkedBoards(w);
    if (board ? checked != std::vector{*board} : !checked.empty())
        out << "board check marks wrong; ";
    for (Level l : {Level::Normal, Level::Advanced, Level::Cheat}) {
        if (w.levelAction(l)->isChecked() != (l == level)) out << "level check marks wrong; ";
    }
    const Colour current = w.state().currentColour;
    for (Colour c : kPlayingColours) {
        if (w.frameShown[static_cast<std::size_t>(c)] != (c == current))
            out << "frame of " << colourName(c) << " wrong; ";
    }
    if (topLevelHelpWindows() > 1) out << "more than one help window; ";
    if ((w.helpWindow() != nullptr && w.helpWindow()->isVisible()) != helpShown)
        out << "help window shown wrongly; ";
    if (QApplication::activeModalWidget() != nullptr) out << "a dialog is still open; ";
    return out.str();
}

}  // namespace pigmora::test
