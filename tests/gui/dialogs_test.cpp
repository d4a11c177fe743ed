/*
 * Opens the win and lose dialogs and the help window on a real QApplication and checks their
 * looks, placing, focus and ways of closing. A dialog call returns only once its dialog has ended,
 * so each test first sets up a ModalAnswer whose callback inspects or operates the open dialog,
 * and then makes the call. What the callback sees is copied into locals of the test and checked
 * after the call has returned. The tables hold the expected captions, rectangles, texts and fonts,
 * and look() takes the matching snapshot from the live widgets. The help window is not modal, so
 * its tests drive it directly.
 */
#include "dialogs/end_dialogs.h"
#include "common/fonts.h"
#include "dialogs/help_window.h"
#include "pictures/pictures.h"
#include "qt_app.h"
#include "test_support.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pigmora::ui {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in this named
// namespace, outside the unnamed one below. With it a failed comparison shows a word instead of
// raw bytes or a number.
void PrintTo(DialogOutcome outcome, std::ostream* out)
{
    // Indexed by the enumerator's numeric value, so the names must stand in the order of
    // DialogOutcome's enumerators, and a new enumerator needs its name here.
    constexpr const char* kNames[] = {"PlayAgain", "Quit", "Dismissed"};
    *out << kNames[static_cast<int>(outcome)];
}

namespace {

// Registered during static initialisation, before the tests run; GoogleTest takes ownership of the
// environment and deletes it. The other static tables hold plain data and callables, so widgets
// and font metrics are made only inside running tests.
const auto* const kWidgets =
    testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>);

// ---- Looking at a window while it is open ----

enum class Fit { Fixed, ToText, Picture };

// An element of a window as the description gives it.
struct Expected {
    // The widget's object name, by which its snapshot is found.
    const char* name;
    const char* text;
    // Selects the size rule in expectElements: Fixed needs room for the text, ToText needs the
    // size hint, and Picture needs 32 by 32 and skips the text and font checks.
    Fit fit;
    QRect rect;  // for labels sized to their text, the size in the original typeface
    TextSize size;
    bool bold;
};

// Plain values copied from one label or button, so they can still be compared after the dialog has
// ended.
struct Element {
    QString text;
    QRect rect;
    QFont font;
    bool opaque = false;
    bool wordWrap = false;
    bool button = false;
    bool defaultButton = false;  // default or auto-default: Return would press it
    QSize sizeHint;
    // Stays at QSize's invalid default when a label has no pixmap, so a missing picture cannot
    // pass for a 32 by 32 one.
    QSize pictureSize;  // logical size of a label's pixmap
    QString reachedAtPlace;  // what a click in the middle of its place in the table reaches
};

struct Seen {
    // Stays false if the callback never ran; the dialog tests assert it first, since the other
    // fields would then hold mere defaults.
    bool opened = false;
    QString caption;
    QRect geometry;
    QSize minimum;
    QSize maximum;
    Qt::WindowFlags flags;
    QColor background;
    bool filled = false;
    QString focus;
    // Keyed by object name, so two widgets sharing a name would share one entry and the later one
    // would overwrite the fields it sets.
    std::map<QString, Element> elements;
};

// Copies the state of the window and of the labels and buttons at any depth below it. With places
// given, it also hit-tests the middle of each expected rectangle; without them reachedAtPlace
// stays empty.
Seen look(const QWidget& window, const std::vector<Expected>& places = {})
{
    Seen seen;
    seen.opened = true;
    seen.caption = window.windowTitle();
    seen.geometry = window.geometry();
    seen.minimum = window.minimumSize();
    seen.maximum = window.maximumSize();
    seen.flags = window.windowFlags();
    seen.background = window.palette().color(QPalette::Window);
    seen.filled = window.autoFillBackground();
    // This is the focus widget of the whole application, not just of this window, so focus left in
    // another window shows up as a wrong name.
    if (const QWidget* focus = QApplication::focusWidget())
        seen.focus = focus->objectName();
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        Element& e = seen.elements[label->objectName()];
        e.text = label->text();
        e.rect = label->geometry();
        e.font = label->font();
        e.opaque = label->autoFillBackground();
        e.wordWrap = label->wordWrap();
        e.sizeHint = label->sizeHint();
        // The logical size divides out the device pixel ratio: a 64 by 64 pixmap at ratio 2 counts
        // as 32 by 32, so the check holds on scaled screens too.
        if (const QPixmap picture = label->pixmap(); !picture.isNull())
            e.pictureSize = picture.deviceIndependentSize().toSize();
    }
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        Element& e = seen.elements[button->objectName()];
        e.text = button->text();
        e.rect = button->geometry();
        e.font = button->font();
        e.button = true;
        // QDialog gives Return to a default button, and an auto-default button becomes the default
        // when it has the focus, so both properties count.
        e.defaultButton = button->isDefault() || button->autoDefault();
    }
    for (const Expected& place : places) {
        // The point comes from the table, not from the widget's own geometry. For {24, 88, 105,
        // 33} it is (76, 104), and childAt gives the topmost visible child there, so a misplaced,
        // hidden or covered widget yields another name.
        const QWidget* reached = window.childAt(place.rect.center());
        seen.elements[QLatin1String(place.name)].reachedAtPlace =
            reached != nullptr ? reached->objectName() : QStringLiteral("(nothing)");
    }
    return seen;
}

using test::ModalAnswer;
using test::answers::press;

// ---- The two end-of-game dialogs ----

struct DialogRun {
    const char* name;
    // Blocks until the dialog has ended and returns how it ended; the argument is the function to
    // run on accepting.
    std::function<DialogOutcome(const std::function<void()>&)> open;
};

// Serves both as the text handed to the lose dialog and as the text expected in its lblComment.
const char* const kLongestComment = "You're not very good at this - Are you?";

const DialogRun kWin{"win", [](const std::function<void()>& onPlayAgain) {
                   return runWinDialog(nullptr, onPlayAgain);
               }};
// The score \"20\" must match the lblFinal row of the lose table below.
const DialogRun kLose{"lose", [](const std::function<void()>& onPlayAgain) {
                    return runLoseDialog(nullptr, QStringLiteral("20"),
                                         QString::fromUtf8(kLongestComment), onPlayAgain);
                }};

// client is in screen coordinates, while the rectangles in elements count from the top left of the
// client area. run is a reference, so it must name a DialogRun that outlives the table.
struct DialogTable {
    const DialogRun& run;
    const char* caption;
    QRect client;
    std::vector<Expected> elements;
};

// Compares family, pixel size and boldness one by one, so a failure names the property that
// differs and other font attributes do not matter.
void expectFont(const QFont& font, TextSize size, bool bold)
{
    const QFont wanted = uiFont(size, bold);
    EXPECT_EQ(font.family(), wanted.family());
    EXPECT_EQ(font.pixelSize(), wanted.pixelSize());
    EXPECT_EQ(font.bold(), bold);
}

// Whether a text in a font fits a rectangle: on one line, or wrapped within its width.
bool textFits(const QString& text, const QFont& font, QSize room, bool wrap)
{
    // The height of 1000 is just ample room, so that the width alone governs the wrapping. A
    // single word wider than the room makes the result wider than the room, which the width
    // comparison below then catches.
    const QRect needed = QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), QSize(room.width(), 1000)),
                                                         wrap ? Qt::TextWordWrap : 0, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// Checks a snapshot against its table. The snapshot must come from look() with the same table,
// because reachedAtPlace is filled for the places passed there.
void expectElements(const Seen& seen, const std::vector<Expected>& table)
{
    // The geometry is in screen coordinates and the elements are relative to the window, so the
    // client rectangle is moved to the origin.
    const QRect client(QPoint(0, 0), seen.geometry.size());
    for (const Expected& want : table) {
        SCOPED_TRACE(want.name);
        const auto found = seen.elements.find(QLatin1String(want.name));
        // A non-fatal check followed by a skip, so one absent element does not keep the remaining
        // rows from being checked.
        EXPECT_NE(found, seen.elements.end());
        if (found == seen.elements.end()) continue;
        const Element& e = found->second;
        EXPECT_TRUE(client.contains(e.rect)) << "inside the client area";
        // Shown at its place and on top there: nothing else takes a click in its middle.
        EXPECT_EQ(e.reachedAtPlace.toStdString(), want.name);
        switch (want.fit) {
        case Fit::Fixed: {
            // Its text shows whole; a button's caption leaves room for the button's frame.
            const QString shown = QString(e.text).remove(QLatin1Char('&'));
            // The ampersand is dropped above because it marks the mnemonic and is not drawn. The 8
            // is taken off the whole width and height: a button of 65 by 33 leaves 57 by 25 for
            // its caption.
            const int frame = e.button ? 8 : 0;
            EXPECT_TRUE(textFits(shown, e.font, e.rect.size() - QSize(frame, frame), e.wordWrap))
                << "the text is cut off";
            break;
        }
        case Fit::ToText:
            // Sized to the text in the face used; close to the original's size.
            EXPECT_EQ(e.rect.size(), e.sizeHint);
            EXPECT_NEAR(e.rect.height(), want.rect.height(), 3);
            // Integer division gives a tolerance of a fifth: for a width of 137 it is 27, so 110
            // to 164 pass. Text widths vary with the typeface in use, hence the wider margin than
            // for the height.
            EXPECT_NEAR(e.rect.width(), want.rect.width(), want.rect.width() / 5);
            break;
        case Fit::Picture:
            EXPECT_EQ(e.rect.size(), QSize(32, 32));
            EXPECT_EQ(e.pictureSize, QSize(32, 32));
            // Moves on to the next row of the table, past the text and font checks after the
            // switch, which mean nothing for a picture.
            continue;
        }
        EXPECT_EQ(e.text, QString::fromUtf8(want.text));
        expectFont(e.font, want.size, want.bold);
    }
}

// The numbers are the expected layout itself, so a deliberate move of a widget has to be repeated
// here. For ToText rows the position is not compared directly; it counts through the click test at
// the rectangle's middle.
const DialogTable kDialogTables[] = {
    {kWin,
     "Congratulations - You're A Winner!",
     {176, 101, 272, 153},
     {
         {"Image1", "", Fit::Picture, {32, 24, 32, 32}, TextSize::Normal, false},
         {"Label1", "Play Again?", Fit::ToText, {96, 24, 137, 29}, TextSize::Title, true},
         {"cmdYes", "&Yes Please!", Fit::Fixed, {24, 88, 105, 33}, TextSize::Normal, false},
         {"cmdNo", "&No Way!", Fit::Fixed, {144, 88, 97, 33}, TextSize::Normal, false},
     }},
    {kLose,
     "Sorry, You Lose!",
     {489, 199, 174, 140},
     {
         {"Label2", "Final Score  =", Fit::ToText, {16, 0, 96, 16}, TextSize::Medium, true},
         {"lblFinal", "20", Fit::Fixed, {120, 0, 41, 17}, TextSize::Medium, true},
         {"Image1", "", Fit::Picture, {8, 24, 32, 32}, TextSize::Normal, false},
         {"lblComment", kLongestComment, Fit::Fixed, {48, 24, 113, 41}, TextSize::Normal, true},
         {"Label1", "Try Again?", Fit::ToText, {24, 64, 125, 29}, TextSize::Title, true},
         {"cmdYes", "&Yes, OK", Fit::Fixed, {8, 96, 73, 33}, TextSize::Normal, false},
         {"cmdNo", "&No Way!", Fit::Fixed, {96, 96, 65, 33}, TextSize::Normal, false},
     }},
};

// One snapshot is taken per dialog and the dialog is then closed from within the callback; the
// checks follow once the call has returned.
TEST(EndDialogs, LookAsTheTablesSayWithFocusOnTheAcceptingButton)
{
    for (const DialogTable& table : kDialogTables) {
        SCOPED_TRACE(table.run.name);
        Seen seen;
        // Must exist before the dialog is opened, since the opening call does not return until
        // something closes the dialog. The callback writes to seen by reference, so seen is
        // declared first.
        ModalAnswer answer([&](QDialog& dialog) {
            seen = look(dialog, table.elements);
            dialog.close();
        });
        bool ranPlayAgain = false;
        table.run.open([&] { ranPlayAgain = true; });

        ASSERT_TRUE(seen.opened);
        EXPECT_EQ(seen.caption, QString::fromUtf8(table.caption));
        // geometry() leaves out the window frame, so the comparison does not depend on the window
        // manager's title bar and borders.
        EXPECT_EQ(seen.geometry, table.client) << "client area at its screen place";
        EXPECT_EQ(seen.minimum, table.client.size()) << "fixed size";
        EXPECT_EQ(seen.maximum, table.client.size()) << "fixed size";
        // The caption alone: no system menu, no buttons.
        EXPECT_TRUE(seen.flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(seen.flags.testFlag(Qt::WindowTitleHint));
        for (const Qt::WindowType hint :
             {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
              Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
            EXPECT_FALSE(seen.flags.testFlag(hint)) << hint;
        EXPECT_TRUE(seen.filled);
        EXPECT_EQ(seen.background, QColor(128, 255, 255));
        EXPECT_EQ(seen.focus, QStringLiteral("cmdYes"));
        expectElements(seen, table.elements);
        // Goes over everything the snapshot found, not just the table's rows, so an additional
        // label or button with its own background or default state fails as well.
        for (const auto& [name, element] : seen.elements) {
            EXPECT_FALSE(element.opaque) << name.toStdString() << ": the cyan shows through";
            EXPECT_FALSE(element.defaultButton) << name.toStdString();
        }
        // The dialog was closed without an answer, so the function for a new game must not have
        // run.
        EXPECT_FALSE(ranPlayAgain);
    }
}

// Measures the text in the font the label really got, because a substituted typeface may be wider
// than the one the layout was drawn for.
TEST(LoseDialog, LongestCommentFitsThreeLinesOfTheFontUsed)
{
    Seen seen;
    ModalAnswer answer([&](QDialog& dialog) {
        seen = look(dialog);
        dialog.close();
    });
    kLose.open([] {});
    ASSERT_TRUE(seen.opened);
    const Element& comment = seen.elements[QStringLiteral("lblComment")];
    EXPECT_TRUE(comment.wordWrap);
    const QFontMetrics metrics(comment.font);
    // 113 by 41 is lblComment's rectangle in the lose table; the numbers here must change along
    // with it.
    const QRect needed = metrics.boundingRect(QRect(0, 0, 113, 1000), Qt::TextWordWrap,
                                              QString::fromUtf8(kLongestComment));
    EXPECT_LE(needed.width(), 113);
    EXPECT_LE(needed.height(), 41);
    EXPECT_LE(needed.height(), 3 * metrics.lineSpacing()) << "at most three lines";
    // Without this lower bound, a font small enough to put the comment on a single line would pass
    // and the wrapping would go untested.
    EXPECT_GE(needed.height(), 2 * metrics.lineSpacing()) << "the comment does wrap";

    const Element& score = seen.elements[QStringLiteral("lblFinal")];
    EXPECT_FALSE(score.wordWrap);
    EXPECT_LE(QFontMetrics(score.font).horizontalAdvance(QStringLiteral("54")), 41);
}

// One way of ending a dialog: act is carried out on the open dialog, and outcome is what the
// opening call must then return.
struct KeyCase {
    const char* what;
    std::function<void(QDialog&)> act;
    DialogOutcome outcome;
};

namespace answers = test::answers;

// Both mnemonics pressed before the first delayed click has landed: both clicks reach their
// buttons in the dialog's loop, and the first one decides.
void altYThenAltN(QDialog& d)
{
    answers::altY(d);
    answers::altN(d);
}
// The reverse order of altYThenAltN. Together they show that the first click decides, and not that
// one of the buttons wins in either order.
void altNThenAltY(QDialog& d)
{
    answers::altN(d);
    answers::altY(d);
}

// Run against both dialogs, which works because both name their buttons cmdYes and cmdNo and use
// the mnemonics Y and N.
const KeyCase kKeyCases[] = {
    {"space on the focused button", answers::space, DialogOutcome::PlayAgain},
    {"Alt+Y", answers::altY, DialogOutcome::PlayAgain},
    {"Alt+N", answers::altN, DialogOutcome::Quit},
    {"Tab then space: the refusing button comes second",
     [](QDialog& d) {
         // Focus starts on cmdYes, so a Tab that failed to move it would make the space bar give
         // PlayAgain instead of Quit.
         press(d, Qt::Key_Tab);
         press(d, Qt::Key_Space);
     },
     DialogOutcome::Quit},
    {"mouse on the accepting button", answers::clickYes, DialogOutcome::PlayAgain},
    {"mouse on the refusing button", answers::clickNo, DialogOutcome::Quit},
    {"Alt+Y then Alt+N: the second click changes nothing", altYThenAltN, DialogOutcome::PlayAgain},
    {"Alt+N then Alt+Y: the second click changes nothing", altNThenAltY, DialogOutcome::Quit},
    {"QWidget::close", [](QDialog& d) { d.close(); }, DialogOutcome::Dismissed},
    {"close of the native window", answers::closeByWindowSystem, DialogOutcome::Dismissed},
};

// Runs every way out on both dialogs. The function handed in must run exactly once on accepting,
// while the dialog is still up, and not at all otherwise.
TEST(EndDialogs, EachWayOutGivesItsOutcomeAndOnlyAcceptingPlaysAgain)
{
    for (const DialogRun* run : {&kWin, &kLose}) {
        for (const KeyCase& c : kKeyCases) {
            SCOPED_TRACE(std::string(run->name) + ": " + c.what);
            ModalAnswer answer(c.act);
            int playAgainRuns = 0;
            bool openDuringPlayAgain = false;
            const DialogOutcome outcome = run->open([&] {
                ++playAgainRuns;
                // Sampled inside the function itself, because after the call the dialog is gone in
                // any case and the order could no longer be told.
                const QWidget* open = QApplication::activeModalWidget();
                openDuringPlayAgain = open != nullptr && open->isVisible();
            });
            EXPECT_EQ(outcome, c.outcome);
            const bool accepting = c.outcome == DialogOutcome::PlayAgain;
            EXPECT_EQ(playAgainRuns, accepting ? 1 : 0);
            EXPECT_EQ(openDuringPlayAgain, accepting) << "runs before the dialog closes";
            // No modal widget may be left behind, or it would block input to the windows of the
            // following cases.
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
    }
}

// A plain QDialog rejects on Escape and presses its default button on Return, so this holds only
// while the dialogs suppress the first and have no default button.
TEST(EndDialogs, EscapeAndReturnLeaveTheDialogOpen)
{
    for (const DialogRun* run : {&kWin, &kLose}) {
        SCOPED_TRACE(run->name);
        bool openAfterKeys = false;
        ModalAnswer answer([&](QDialog& dialog) {
            for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
                press(dialog, key);
            // Longer than a mnemonic's delayed click.
            QTimer::singleShot(250, &dialog, [&] {
                // The dialog is the timer's context object, so if a key had ended and destroyed
                // it, this would not run and openAfterKeys would stay false.
                openAfterKeys = dialog.isVisible();
                dialog.close();
            });
        });
        int playAgainRuns = 0;
        EXPECT_EQ(run->open([&] { ++playAgainRuns; }), DialogOutcome::Dismissed);
        EXPECT_TRUE(openAfterKeys);
        EXPECT_EQ(playAgainRuns, 0);
    }
}

// Opens the dialogs over a main window away from its usual place and expects them to shift by the
// same amount as its client area.
TEST(EndDialogs, KeepTheirPlaceOverAMovedMainWindow)
{
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("&Game"));  // the client area starts below it
    main.setCentralWidget(new QWidget);
    main.setGeometry(QRect(150, 207, 644, 371));
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Measured after the window is exposed, when its final place and the menu bar's height are
    // settled.
    const QPoint client = main.centralWidget()->mapToGlobal(QPoint(0, 0));

    QPoint winAt;
    QPoint loseAt;
    {
        ModalAnswer answer([&](QDialog& d) {
            winAt = d.geometry().topLeft();
            d.close();
        });
        runWinDialog(&main, [] {});
    }
    {
        ModalAnswer answer([&](QDialog& d) {
            loseAt = d.geometry().topLeft();
            d.close();
        });
        // Passes the central widget where the win dialog got the window itself, so both kinds of
        // parent are covered.
        runLoseDialog(main.centralWidget(), QStringLiteral("33"), QStringLiteral("Not bad"), [] {});
    }
    // The same offsets as from the main window's own place, its client area at 50, 47.
    const QPoint origin(50, 47);
    // The win dialog must lie 176 - 50 = 126 to the right and 101 - 47 = 54 below the client
    // area's corner; for the lose dialog it is 439 and 152.
    EXPECT_EQ(winAt - client, QPoint(176, 101) - origin);
    EXPECT_EQ(loseAt - client, QPoint(489, 199) - origin);
}

TEST(EndDialogs, FocusOnTheAcceptingButtonIsDrawnFromTheStart)
{
    for (const DialogRun* run : {&kWin, &kLose}) {
        SCOPED_TRACE(run->name);
        QImage focused;
        QImage unfocused;
        ModalAnswer answer([&](QDialog& d) {
            QPushButton* yes = answers::button(d, "cmdYes");
            // Grabbed before any key or focus change, so it shows the button as the player first
            // meets it.
            focused = yes->grab().toImage();
            // Away by the keyboard, which keeps focus drawing on: only the focus differs.
            answers::button(d, "cmdNo")->setFocus(Qt::TabFocusReason);
            unfocused = yes->grab().toImage();
            d.close();
        });
        run->open([] {});
        // Rules out a callback that never ran: two null images would be equal and give a
        // misleading message below.
        ASSERT_FALSE(focused.isNull());
        EXPECT_NE(focused, unfocused) << "no focus is drawn on the accepting button";
    }
}

// A dialog minimised on its own comes straight back, with a main window that the manager took
// along; the game minimised as a whole stays so until its main window is brought back, and then
// the dialog comes back too, with the keyboard.
TEST(EndDialogs, MinimisedAloneTheDialogComesBackAndWithTheGameItWaitsForTheMainWindow)
{
    // mainFirst is what sets the whole game being minimised apart from the manager taking the main
    // window along: in both cases both windows end up minimised, but in a different order.
    const struct {
        const char* what;
        bool mainFirst;  // the main window minimised before the dialog
        bool mainAlong;  // the main window minimised at all
        bool staysMinimised;
    } cases[] = {
        {"the dialog alone", false, false, false},
        {"the dialog, and the manager takes the main window along", false, true, false},
        {"the game as a whole", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMainWindow main;
        main.setCentralWidget(new QWidget);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        bool back = false, mainBack = false, stayed = false, keyboard = false;
        ModalAnswer answer([&](QDialog& d) {
            if (c.mainFirst) main.setWindowState(Qt::WindowMinimized);
            d.setWindowState(Qt::WindowMinimized);
            if (c.mainAlong && !c.mainFirst) main.setWindowState(Qt::WindowMinimized);
            const auto dialogBack = [&] { return !d.isMinimized() && d.isVisible(); };
            if (c.staysMinimised) {
                // Gives an unwanted return time to happen; sampling at once would pass even if the
                // dialog came back a moment later.
                QTest::qWait(300);
                stayed = d.isMinimized() && main.isMinimized();
                // As a task bar brings the main window back.
                main.setWindowState(Qt::WindowNoState);
            }
            // The wait keeps processing events, so a restore that happens later in the event loop
            // is seen, up to two seconds.
            back = QTest::qWaitFor(dialogBack, 2000);
            mainBack = !main.isMinimized();
            keyboard = QTest::qWaitFor(
                [&] { return QGuiApplication::focusWindow() == d.windowHandle(); }, 2000);
            d.close();
        });
        runWinDialog(&main, [] {});
        // stayed is set only in the case that stays minimised, so the other two expect its initial
        // false.
        EXPECT_EQ(stayed, c.staysMinimised);
        EXPECT_TRUE(back);
        EXPECT_TRUE(mainBack);
        EXPECT_TRUE(keyboard) << "the keyboard is not in the dialog";
    }
}

// Some managers minimise the main window alone and leave its modal dialog on the screen.
TEST(EndDialogs, AMinimisedMainWindowIsShownAgainWhenTheGameGoesOn)
{
    const struct {
        const char* what;
        std::function<void(QDialog&)> act;
        bool mainShown;  // afterwards; a close by the window system changes nothing
    } cases[] = {
        {"mouse on the accepting button", answers::clickYes, true},
        {"Alt+Y", answers::altY, true},
        {"close of the native window", answers::closeByWindowSystem, false},
    };
    for (const bool win : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(win ? "win: " : "lose: ") + c.what);
            QMainWindow main;
            main.setCentralWidget(new QWidget);
            main.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
            bool minimisedWhileOpen = false;
            ModalAnswer answer([&](QDialog& d) {
                main.setWindowState(Qt::WindowMinimized);
                // Records that the intended situation was really reached, with the main window
                // minimised and the dialog still up; otherwise the final state would prove
                // nothing.
                minimisedWhileOpen = QTest::qWaitFor([&] { return main.isMinimized(); }, 1000) &&
                                     d.isVisible() && !d.isMinimized();
                c.act(d);
            });
            if (win)
                runWinDialog(&main, [] {});
            else
                runLoseDialog(&main, QStringLiteral("20"), QStringLiteral("Not bad"), [] {});
            EXPECT_TRUE(minimisedWhileOpen) << "the dialog stays while the main window is minimised";
            EXPECT_EQ(!main.isMinimized(), c.mainShown);
            // A minimised window still counts as visible in Qt, so this checks that the window was
            // not hidden, while the line above tells whether it was restored.
            EXPECT_TRUE(main.isVisible());
        }
    }
}

// The block a dialog is handed holds the main window under its parent from the dialog's making
// to its end, and only a main window: without one the dialog is modal for the mouse and keys alone.
TEST(EndDialogs, HoldTheMainWindowWithTheBlockTheyAreHandedWhileOpen)
{
    // Shared by all the cases below, so a hold that outlived its dialog would reach into the next
    // one; the last check in the loop rules that out.
    QMainWindow main;
    main.setCentralWidget(new QWidget);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QWidget lone;
    const struct {
        const char* what;
        QWidget* parent;
        bool held;
    } cases[] = {
        {"over the main window", &main, true},
        {"over its client area", main.centralWidget(), true},
        {"over a window that is no main window", &lone, false},
        {"without a parent", nullptr, false},
    };
    for (const bool win : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(win ? "win: " : "lose: ") + c.what);
            std::vector<QMainWindow*> heldWindows;
            // Observes the hold without prolonging it: once the block function has returned, the
            // token lives only as long as the pointer given to the dialog's side does.
            std::weak_ptr<void> hold;
            const AccessibleBlock block = [&](QMainWindow& window) {
                heldWindows.push_back(&window);
                auto token = std::make_shared<int>(0);
                hold = token;
                return std::shared_ptr<void>(token);
            };
            bool heldWhileOpen = false;
            ModalAnswer answer([&](QDialog& d) {
                // If the block was never called, the weak pointer is empty and counts as expired,
                // which gives false as the unheld cases expect.
                heldWhileOpen = !hold.expired();
                d.close();
            });
            const DialogOutcome outcome =
                win ? runWinDialog(c.parent, [] {}, block)
                    : runLoseDialog(c.parent, QStringLiteral("20"), QStringLiteral("Not bad"),
                                    [] {}, block);
            EXPECT_EQ(outcome, DialogOutcome::Dismissed);
            // Comparing the whole list also checks the number of calls: exactly one with the main
            // window, or none.
            EXPECT_EQ(heldWindows, c.held ? std::vector<QMainWindow*>{&main}
                                          : std::vector<QMainWindow*>{});
            EXPECT_EQ(heldWhileOpen, c.held);
            EXPECT_TRUE(hold.expired()) << "the main window is still held after the dialog";
        }
    }
}

// ---- The help window ----

struct HelpItem {
    // One numbered paragraph of the help text. A lines value of 1 means an unwrapped label sized
    // to its text; a larger value means a wrapped label of fixed width.
    const char* name;
    const char* text;
    QRect rect;  // as the original drew it
    int lines;
};

// Must be listed from top to bottom, because the test compares each item's top with the bottom of
// the one before it.
const HelpItem kHelpItems[] = {
    {"Label1", "1.  First Select a Game Board from the Game Menu.", {8, 16, 243, 13}, 1},
    {"Label2",
     "2.  Now try to fill the empty spaces using the four colors in the palette above - but "
     "where two spaces touch along an edge, they may not be the same color.  ",
     {8, 40, 241, 52}, 4},
    {"Label3",
     "3.  Where four spaces meet at a point, it's OK for the same color to touch diagonally.",
     {8, 104, 241, 26}, 2},
    {"Label4", "4.  When all spaces are properly colored, you have won the game.",
     {8, 144, 249, 26}, 2},
    {"Label5",
     "5.  For a greater challenge, try the advanced level.  Here when four spaces meet at a "
     "point each must have a different color.",
     {8, 184, 249, 39}, 3},
};

TEST(HelpWindow, CaptionIconPlaceAndFrame)
{
    HelpWindow help;
    EXPECT_TRUE(help.isWindow());
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Playing \"Pigmora\""));
    EXPECT_EQ(help.geometry(), QRect(164, 98, 265, 276));
    // Both images are brought to the same format without alpha, so the comparison is about the
    // colours of the pixels and not about how they are stored.
    EXPECT_EQ(help.windowIcon().pixmap(32).toImage().convertToFormat(QImage::Format_RGB32),
              iconImage(32).convertToFormat(QImage::Format_RGB32))
        << "the main window's icon";
    EXPECT_NE(help.minimumSize(), help.maximumSize()) << "sizable";
    EXPECT_FALSE(help.windowFlags().testFlag(Qt::CustomizeWindowHint)) << "the usual buttons";
    EXPECT_FALSE(help.isModal());

    QWidget owner;
    HelpWindow owned(&owner);
    EXPECT_TRUE(owned.isWindow()) << "top-level even with a parent";
}

TEST(HelpWindow, ItemsAsGivenWrapInsideTheirWidthsAndGrowInHeight)
{
    HelpWindow help;
    // The window is not shown here, so the places and heights must already be settled when its
    // constructor returns.
    const Seen seen = look(help);
    const QColor face = help.palette().color(QPalette::Window);
    int previousBottom = 0;
    for (const HelpItem& item : kHelpItems) {
        SCOPED_TRACE(item.name);
        const Element& e = seen.elements.at(QLatin1String(item.name));
        EXPECT_EQ(e.text, QString::fromUtf8(item.text));
        expectFont(e.font, TextSize::Normal, false);
        EXPECT_TRUE(e.opaque);
        // Only the corner is fixed. The height may differ from the table's, since it follows the
        // font in use.
        EXPECT_EQ(e.rect.topLeft(), item.rect.topLeft());
        EXPECT_GT(e.rect.top(), previousBottom) << "clear of the item above";
        // QRect's right edge is x + width - 1, so in a window 265 wide the last column inside is
        // 264.
        EXPECT_LE(e.rect.right(), help.width() - 1) << "inside the window";
        const QFontMetrics metrics(e.font);
        if (item.lines == 1) {
            EXPECT_FALSE(e.wordWrap);
            EXPECT_EQ(e.rect.size(), e.sizeHint) << "sized to its text";
        } else {
            EXPECT_TRUE(e.wordWrap);
            EXPECT_EQ(e.rect.width(), item.rect.width()) << "fixed width";
            const QRect needed = metrics.boundingRect(QRect(0, 0, e.rect.width(), 1000),
                                                      Qt::TextWordWrap, e.text);
            EXPECT_LE(needed.width(), e.rect.width());
            EXPECT_GE(e.rect.height(), needed.height()) << "height follows the text";
        }
        // Roughly the original's line count, one line either way.
        EXPECT_NEAR(e.rect.height(), item.lines * metrics.lineSpacing(), metrics.lineSpacing());
        // This is the last row inside the label, so the strict comparison above lets the next
        // label start directly below it: a label at 16 with height 13 ends at 28, and 29 would
        // pass.
        previousBottom = e.rect.bottom();
    }
    EXPECT_EQ(help.findChild<QLabel*>(QStringLiteral("Label1"))->palette().color(QPalette::Window),
              face);

    // Label6 stands apart from the table because it uses the Large size and is checked exactly
    // against its size hint.
    const Element& luck = seen.elements.at(QStringLiteral("Label6"));
    EXPECT_EQ(luck.text, QStringLiteral("Good Luck!"));
    expectFont(luck.font, TextSize::Large, false);
    EXPECT_EQ(luck.rect.topLeft(), QPoint(96, 240));
    EXPECT_EQ(luck.rect.size(), luck.sizeHint);
    EXPECT_LE(luck.rect.bottom(), help.height() - 1);

    const Element& smile = seen.elements.at(QStringLiteral("Image1"));
    EXPECT_EQ(smile.rect, QRect(48, 232, 32, 32));
    EXPECT_EQ(smile.pictureSize, QSize(32, 32));
}

TEST(HelpWindow, NothingMovesOnResizeAndClosingOnlyHides)
{
    // Made on the heap so that a deletion on close could be noticed through the QPointer; the test
    // frees it at the end.
    auto* help = new HelpWindow;
    const QPointer<HelpWindow> alive(help);
    help->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    // A copy of the first layout, against which both resized layouts are compared by name.
    const auto places = look(*help).elements;
    // One size larger and one smaller than the window starts with, so neither stretching nor
    // squeezing may move a label.
    for (const QSize size : {QSize(500, 400), QSize(120, 90)}) {
        help->resize(size);
        QApplication::processEvents();
        for (const auto& [name, element] : look(*help).elements)
            EXPECT_EQ(element.rect, places.at(name).rect)
                << name.toStdString() << " at width " << size.width();
    }

    EXPECT_TRUE(help->close());
    QApplication::processEvents();
    // Fatal on purpose, because the lines after it use the window again.
    ASSERT_TRUE(alive) << "not deleted on close";
    EXPECT_FALSE(help->isVisible());
    help->bringToFront();
    EXPECT_TRUE(help->isVisible());
    // A second way to be out of sight: bringToFront has to undo minimising as well as hiding.
    help->showMinimized();
    help->bringToFront();
    EXPECT_FALSE(help->isMinimized());
    delete help;
}

}  // namespace
}  // namespace pigmora::ui
