// What assistive tools are told: the main window's accessible tree walked through QAccessible as a
// screen reader's bridge walks it (palette boxes, score label, the board's 64 spaces), the end-of-
// game dialogs' buttons, the actions that stand in for clicks, and the change notices sent when
// a space is coloured. Offscreen no client is ever active, so the notices are checked by the
// second run of this binary on a real AT-SPI bus (a11y_atspi.sh), where the rest runs as well.

#include "board_accessible.h"
#include "qt_app.h"
#include "board_widget.h"
#include "end_dialogs.h"
#include "main_window.h"
#include "test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pigmora::ui {
namespace {

// Set by the AT-SPI run: the platform's bridge must become active.
bool bridgeExpected() { return !qEnvironmentVariableIsEmpty("PIGMORA_A11Y_BRIDGE"); }

// Initialising this pointer registers the environment before the tests run, and gtest then owns
// the object, so nothing here deletes it. The lambda's wait gives up after 10 seconds and its
// result is dropped. A run without the variable does not wait.
const auto* const kApp = testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>(
    {},
    [] {
        // The bridge switches itself on once it has reached the accessibility bus.
        // Whether it did is checked by the notice test.
        if (bridgeExpected()) (void)QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
    }));

std::string str(const QString& s) { return s.toStdString(); }

// Every interface below `root`, depth first, as a client walks the tree.
void walk(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& out)
{
    // The root goes in before its children, so the first element of a walk is the object it
    // started from. The palette test relies on this when it reads front() as the main window.
    out.push_back(root);
    for (int i = 0; i < root->childCount(); ++i) {
        // An interface may report a child that it then answers with null; such a child is skipped
        // with everything below it.
        if (QAccessibleInterface* child = root->child(i)) walk(child, out);
    }
}

// An object without an accessible interface gives an empty list, so callers check for that before
// using front(). The pointers are borrowed from Qt and must not be used once the widgets behind
// them are gone.
std::vector<QAccessibleInterface*> tree(QObject* root)
{
    std::vector<QAccessibleInterface*> out;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(root)) walk(iface, out);
    return out;
}

// Returns every exact match instead of the first, so that a test can demand a size of 1 and catch
// a duplicate as well as a missing name.
std::vector<QAccessibleInterface*> named(const std::vector<QAccessibleInterface*>& all,
                                         const QString& name)
{
    std::vector<QAccessibleInterface*> out;
    for (QAccessibleInterface* iface : all) {
        if (iface->text(QAccessible::Name) == name) out.push_back(iface);
    }
    return out;
}

// False means that the interface offers no press action. True means only that the action was
// called, not that it had an effect: the click may land later from the event queue, so callers
// wait for or process events before they look at the game.
bool press(QAccessibleInterface* iface)
{
    QAccessibleActionInterface* actions = iface->actionInterface();
    if (actions == nullptr ||
        !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
        return false;
    }
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// gtest builds a new fixture for each test, so each one starts with its own window in the title
// view and no game state carries over.
class Accessibility : public testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<MainWindow>();
        w->show();
        // The tests compare screen positions, which need a window that is really up. A fatal
        // failure here makes gtest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }

    const GameState& state() const { return w->game().state(); }
    QAccessibleInterface* board() const
    {
        return QAccessible::queryAccessibleInterface(w->boardWidget());
    }
    // The board's children stand in the order of index(s), the numbering that spaceAtIndex() turns
    // back into a space.
    QAccessibleInterface* space(Space s) const { return board()->child(index(s)); }
    // Takes a rectangle in the widget's own coordinates. Only the corner is mapped and the size is
    // kept: with the widget's origin at 100,50 on the screen, a 49 x 33 box at 168,16 becomes 49 x
    // 33 at 268,66.
    QRect onScreen(const QWidget* widget, const QRect& r) const
    {
        return {widget->mapToGlobal(r.topLeft()), r.size()};
    }

    std::unique_ptr<MainWindow> w;
};

// ---- The game strip ----

TEST_F(Accessibility, PaletteBoxesAreButtonsNamedByTheirColoursThatChooseThem)
{
    w->boardAction(1)->trigger();
    const auto all = tree(w.get());
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front()->role(), QAccessible::Window);
    EXPECT_EQ(all.front()->text(QAccessible::Name), "Pigmora");

    struct Box {
        Colour colour;
        const char* description;
        int left;
    };
    // The left edges are 72 pixels apart, which leaves a gap of 23 between boxes 49 pixels wide.
    // They are written out as numbers so that the test does not take its expectation from the
    // window it checks.
    const Box boxes[] = {{Colour::Red, "Choose red", 168},
                         {Colour::Blue, "Choose blue", 240},
                         {Colour::Yellow, "Choose yellow", 312},
                         {Colour::Green, "Choose green", 384}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(colourName(b.colour));
        const auto found = named(all, QString::fromLatin1(colourName(b.colour)));
        ASSERT_EQ(found.size(), 1u);
        QAccessibleInterface* box = found.front();
        EXPECT_EQ(box->role(), QAccessible::Button);
        EXPECT_EQ(str(box->text(QAccessible::Description)), b.description);
        // Positions count from the central widget, so the height of the menu bar does not enter
        // into them.
        EXPECT_EQ(box->rect(), onScreen(w->centralWidget(), QRect(b.left, 16, 49, 33)));
        EXPECT_FALSE(box->state().invisible);
        EXPECT_FALSE(box->state().focusable) << "the palette never takes the keyboard focus";

        ASSERT_TRUE(press(box));
        // Each box has a different colour from the one before, so the condition cannot already
        // hold from the previous round, and a press without effect fails here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return state().currentColour == b.colour; }));
    }
}

TEST_F(Accessibility, ScoreLabelIsAStaticTextValuedByTheScore)
{
    w->boardAction(1)->trigger();
    const auto found = named(tree(w.get()), QStringLiteral("Score"));
    ASSERT_EQ(found.size(), 1u);
    QAccessibleInterface* score = found.front();
    EXPECT_EQ(score->role(), QAccessible::StaticText);
    EXPECT_EQ(score->text(QAccessible::Value), "0");
    EXPECT_EQ(score->rect(), onScreen(w->centralWidget(), w->scoreLabelRect()));

    // Two spaces coloured once each, with different colours because they are neighbours, take the
    // score from 0 to 2.
    w->game().ClickPalette(Colour::Blue);
    w->game().ClickPiece(Piece::pct13);
    w->game().ClickPalette(Colour::Yellow);
    w->game().ClickPiece(Piece::pct6);
    ASSERT_EQ(state().scoreText, "2");
    // The interface fetched before the clicks is asked again, so it has to look up the score at
    // each call and not keep the text it started with.
    EXPECT_EQ(score->text(QAccessible::Value), "2");
    EXPECT_EQ(score->text(QAccessible::Description), "2");

    // Sets the label directly, without a move in the game. The text now has two digits, and the
    // expected rectangle is read afresh afterwards.
    w->ShowScore("55");
    EXPECT_EQ(score->text(QAccessible::Value), "55");
    EXPECT_EQ(score->rect(), onScreen(w->centralWidget(), w->scoreLabelRect()))
        << "follows the painted text";
}

// ---- The board ----

TEST_F(Accessibility, BoardHasItsSixtyFourSpacesNamedAndValuedByTheirColours)
{
    // In the title view the board and its spaces are hidden.
    EXPECT_TRUE(board()->state().invisible);
    EXPECT_TRUE(space(Space::pct13)->state().invisible);

    w->boardAction(1)->trigger();
    const auto all = tree(w.get());
    QAccessibleInterface* b = board();
    ASSERT_NE(b, nullptr);
    // This compares pointers, so the walk must reach the very interface that a direct query for
    // the board widget returns.
    EXPECT_NE(std::find(all.begin(), all.end(), b), all.end()) << "reached from the main window";
    EXPECT_EQ(b->text(QAccessible::Name), "Board");
    EXPECT_EQ(b->rect(), onScreen(w->boardWidget(), w->boardWidget()->rect()));
    ASSERT_EQ(b->childCount(), kSpaceCount);

    std::set<QString> names;
    for (int i = 0; i < kSpaceCount; ++i) {
        const Space s = spaceAtIndex(i);
        QAccessibleInterface* child = b->child(i);
        ASSERT_NE(child, nullptr) << i;
        const QString name = child->text(QAccessible::Name);
        SCOPED_TRACE(str(name));
        EXPECT_FALSE(name.isEmpty());
        names.insert(name);
        // Clients hold on to interfaces and compare them. A new object at each call would also
        // break indexOfChild() and the pointer comparisons in these tests.
        EXPECT_EQ(b->child(i), child) << "the same interface each time";
        EXPECT_EQ(child->parent(), b);
        EXPECT_EQ(b->indexOfChild(child), i);
        EXPECT_EQ(child->role(), QAccessible::Button);
        EXPECT_FALSE(child->state().invisible);
        // Around all of its pieces as seen, inside the board's edge.
        QRect pieces;
        // The union starts from a null rectangle, which leaves the first piece unchanged. The
        // intersection below then cuts off whatever reaches past the inner area.
        for (Piece p : piecesOf(s)) pieces |= BoardWidget::pieceRect(p);
        EXPECT_EQ(child->rect(), onScreen(w->boardWidget(), pieces & BoardWidget::innerRect()));
        // Regions carry their colours from the start, while the spaces to be played begin white.
        // The 1 must match the board triggered above.
        const Colour expected = isFixed(s) ? regionColour(1, s) : Colour::White;
        EXPECT_EQ(str(child->text(QAccessible::Value)), colourName(expected));
        EXPECT_TRUE(child->text(QAccessible::Description)
                        .startsWith(QString::fromLatin1(colourName(expected))));
    }
    // Repeated names would collapse in the set and make it smaller than the number of spaces.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kSpaceCount)) << "names are distinct";
    for (const char* name : {"pct1", "pct12", "pct22", "pct50", "Region A", "Region H"}) {
        EXPECT_EQ(names.count(QString::fromLatin1(name)), 1u) << name;
    }
    // The set alone would not notice two spaces with swapped names, so one playable space and one
    // region are checked by identity.
    EXPECT_EQ(str(space(Space::pct12)->text(QAccessible::Name)), "pct12");
    EXPECT_EQ(str(space(Space::D)->text(QAccessible::Name)), "Region D");
    EXPECT_EQ(b->indexOfChild(b), -1);

    // What the player needs to choose a colour: the spaces next to it, both ways round.
    const QString pct13 = space(Space::pct13)->text(QAccessible::Description);
    for (const char* next : {"pct6b", "pct6", "pct6a", "pct7", "Region F", "pct21", "pct20"}) {
        EXPECT_TRUE(pct13.contains(QString::fromLatin1(next))) << str(pct13) << " lacks " << next;
    }
    EXPECT_TRUE(space(Space::F)->text(QAccessible::Description).contains(QStringLiteral("pct13")));

    // A point on the screen finds the space whose piece is on top there, also a later piece of
    // a space of several.
    for (const Piece p : {Piece::pct22a, Piece::pct13, Piece::pctB1}) {
        const QPoint centre = BoardWidget::pieceRect(p).center();
        // Confirms first that no other piece covers this centre; otherwise the lookup below would
        // rightly answer with a different space.
        ASSERT_EQ(BoardWidget::pieceAt(centre), p);
        // pieceAt() takes board widget coordinates, but childAt() takes screen coordinates, so the
        // same point is needed in both forms.
        const QPoint global = w->boardWidget()->mapToGlobal(centre);
        EXPECT_EQ(b->childAt(global.x(), global.y()), space(spaceOf(p))) << nameOf(p);
    }
    // The column x = 0 belongs to the board's two-pixel edge, where no piece lies, so the board
    // must answer with no child.
    const QPoint edge = w->boardWidget()->mapToGlobal(QPoint(0, 100));
    EXPECT_EQ(b->childAt(edge.x(), edge.y()), nullptr);
}

TEST_F(Accessibility, SpacesTellTheirColourOnceColoured)
{
    w->boardAction(1)->trigger();
    // Fetched before any colouring and kept through the return to the title, so these checks also
    // cover interfaces that a client has held for some time.
    QAccessibleInterface* pct13 = space(Space::pct13);
    QAccessibleInterface* pct22 = space(Space::pct22);
    w->game().ClickPalette(Colour::Blue);
    w->game().ClickPiece(Piece::pct13);
    w->game().ClickPalette(Colour::Green);
    w->game().ClickPiece(Piece::pct40a);  // a later piece colours its whole space
    EXPECT_EQ(pct13->text(QAccessible::Value), "Blue");
    EXPECT_TRUE(pct13->text(QAccessible::Description).startsWith(QStringLiteral("Blue.")));
    EXPECT_EQ(pct22->text(QAccessible::Value), "Green");
    // A neighbour of pct13 stays white: colouring one space does not change the value of the next.
    EXPECT_EQ(space(Space::pct6)->text(QAccessible::Value), "White");

    // Back to the title picture: the colours are gone, and the spaces hidden with the board.
    w->game().ReturnToTitle();
    EXPECT_EQ(pct13->text(QAccessible::Value), "White");
    EXPECT_TRUE(pct13->state().invisible);

    // Another board gives the regions other colours.
    w->boardAction(2)->trigger();
    EXPECT_EQ(space(Space::A)->text(QAccessible::Value), "Red");
    EXPECT_EQ(space(Space::C)->text(QAccessible::Value), "Blue");
}

TEST_F(Accessibility, PressingASpaceIsAClickOnIt)
{
    w->boardAction(1)->trigger();
    // A press on a space uses the current colour, so one has to be chosen first.
    w->game().ClickPalette(Colour::Yellow);
    ASSERT_TRUE(press(space(Space::pct24a)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state().colourOf(Space::pct24a) == Colour::Yellow; }));
    EXPECT_EQ(state().scoreText, "1");

    // In the title view there is nothing to press.
    w->game().ReturnToTitle();
    w->game().ClickPalette(Colour::Yellow);
    // The press action is still offered while the space is hidden, so press() returns true; what
    // counts is that no colour results. There is no change to wait for, so the queue is emptied
    // before the check, which would otherwise pass before a click had its chance.
    ASSERT_TRUE(press(space(Space::pct1)));
    QCoreApplication::processEvents();  // where the queued click would land
    EXPECT_EQ(state().colourOf(Space::pct1), Colour::White);
}

// ---- The end-of-game dialogs ----

struct Seen {
    QAccessible::Role role;
    std::string name;
    // Needed by std::set, which orders by role and then by name. Two buttons with different
    // captions stay separate, while entries equal in both merge into one.
    friend bool operator<(const Seen& a, const Seen& b)
    {
        return std::pair(a.role, a.name) < std::pair(b.role, b.name);
    }
};

struct DialogCase {
    const char* what;
    // Opens the dialog modally and returns when it has closed, so the checks on its contents have
    // to run from inside a callback.
    std::function<DialogOutcome(QWidget*)> open;
    // The elements that must be present. Others are allowed, provided that they have a name.
    std::vector<Seen> expected;
};

TEST_F(Accessibility, DialogButtonsAreNamedByTheirCaptionsWithoutTheMnemonic)
{
    using R = QAccessible::Role;
    // Names are compared whole, so an ampersand left over from a button's mnemonic would make its
    // entry fail.
    const DialogCase cases[] = {
        {"win",
         [](QWidget* parent) { return runWinDialog(parent, [] {}); },
         {{R::Dialog, "Congratulations - You're A Winner!"},
          {R::Button, "Yes Please!"},
          {R::Button, "No Way!"},
          {R::StaticText, "Play Again?"},
          {R::Graphic, "Grinning face"}}},
        {"lose",
         [](QWidget* parent) {
             // The score and the comment passed in here must come back below as static texts of
             // their own.
             return runLoseDialog(parent, QStringLiteral("12"), QStringLiteral("Keep practising"),
                                  [] {});
         },
         {{R::Dialog, "Sorry, You Lose!"},
          {R::Button, "Yes, OK"},
          {R::Button, "No Way!"},
          {R::StaticText, "Try Again?"},
          {R::StaticText, "Final Score  ="},
          {R::StaticText, "12"},
          {R::StaticText, "Keep practising"},
          {R::Graphic, "Straight face"}}},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<Seen> seen;
        int unnamed = 0;
        // Must stand before the dialog is opened, because that call blocks. Roles and names are
        // copied out as values, since the interfaces do not outlive the dialog.
        testing_support::WhileModal looking([&](QDialog& dialog) {
            for (QAccessibleInterface* iface : tree(&dialog)) {
                const QString name = iface->text(QAccessible::Name);
                seen.insert({iface->role(), str(name)});
                unnamed += name.isEmpty() ? 1 : 0;
            }
        });
        c.open(w.get());
        // Had the callback not run, the count of unnamed elements would still be 0 and that check
        // would pass without having looked at anything.
        ASSERT_TRUE(looking.seen());
        for (const Seen& e : c.expected) {
            EXPECT_EQ(seen.count(e), 1u) << "no " << e.role << " named \"" << e.name << "\"";
        }
        EXPECT_EQ(unnamed, 0) << "everything in the dialog has a name";
    }
}

// ---- Notices to an active client ----

struct Notice {
    QAccessible::Event type;
    std::string name;
    // Filled for ValueChanged alone; for other events it stays empty, which is why the description
    // checks below expect "".
    std::string value;
};

std::vector<Notice>* gNotices = nullptr;  // the one place a handler without context can write

TEST_F(Accessibility, ColouringIsAnnouncedToAnActiveClient)
{
    if (!QAccessible::isActive()) {
        // Comes before the skip, so that an inactive bridge counts as a failure in the run that
        // expects one and as a skip elsewhere.
        ASSERT_FALSE(bridgeExpected()) << "the AT-SPI bridge did not become active";
        GTEST_SKIP() << "no accessibility client: the offscreen platform has no bridge; "
                        "a11y_atspi.sh runs this on a real AT-SPI bus";
    }
    w->boardAction(1)->trigger();
    std::vector<Notice> notices;
    gNotices = &notices;
    // Qt takes a plain function pointer here, so the lambda cannot capture the local list. It is
    // installed after the board command, which keeps that command's notices out of the record.
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        QAccessibleInterface* iface = event->accessibleInterface();
        Notice n{event->type(), iface ? str(iface->text(QAccessible::Name)) : "", ""};
        // The cast is valid only for this event type, so the type is checked first.
        if (event->type() == QAccessible::ValueChanged) {
            n.value = str(static_cast<QAccessibleValueChangeEvent*>(event)->value().toString());
        }
        gNotices->push_back(std::move(n));
    });
    w->game().ClickPalette(Colour::Blue);
    w->game().ClickPiece(Piece::pct13);
    // The handler goes before the pointer is cleared, or a notice in between would be written
    // through null. No events are processed after the click, so the expected notices must be sent
    // during ClickPiece() itself.
    QAccessible::installUpdateHandler(nullptr);
    gNotices = nullptr;

    const auto has = [&](QAccessible::Event type, const char* name, const char* value) {
        return std::any_of(notices.begin(), notices.end(), [&](const Notice& n) {
            return n.type == type && n.name == name && n.value == value;
        });
    };
    EXPECT_TRUE(has(QAccessible::ValueChanged, "pct13", "Blue"));
    EXPECT_TRUE(has(QAccessible::DescriptionChanged, "pct13", ""));
    EXPECT_TRUE(has(QAccessible::ValueChanged, "Score", "1"));
    EXPECT_TRUE(has(QAccessible::DescriptionChanged, "Score", ""));
    // pct6 borders pct13 but keeps its own colour, so no change of its value may be reported.
    EXPECT_FALSE(has(QAccessible::ValueChanged, "pct6", "White")) << "only the coloured space";
}

}  // namespace
}  // namespace pigmora::ui
