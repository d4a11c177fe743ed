// What assistive tools are told: the main window's accessible tree walked through QAccessible as a
// screen reader's bridge walks it (palette boxes with the chosen one checked, the score as a
// value, the board's 64 spaces by the names a person is told, with their neighbours and colours),
// the end-of-game and help dialogs in reading order, the actions that stand in for clicks, and
// the change notices. Offscreen no client is ever active, so the notices are checked by the
// second run of this binary on a real AT-SPI bus (a11y_atspi.sh), where the rest runs as well;
// a11y_game.py plays whole games there as an AT-SPI client.

#include "a11y/board_accessible.h"
#include "a11y/space_boxes.h"
#include "qt_app.h"
#include "common/board_geometry.h"
#include "widgets/board_widget.h"
#include "widgets/score_and_palette.h"
#include "dialogs/end_dialogs.h"
#include "dialogs/help_window.h"
#include "window/main_window.h"
#include "test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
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
    out.push_back(root);
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface* child = root->child(i)) walk(child, out);
    }
}

std::vector<QAccessibleInterface*> tree(QObject* root)
{
    std::vector<QAccessibleInterface*> out;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(root)) walk(iface, out);
    return out;
}

std::vector<QAccessibleInterface*> named(const std::vector<QAccessibleInterface*>& all,
                                         const QString& name)
{
    std::vector<QAccessibleInterface*> out;
    for (QAccessibleInterface* iface : all) {
        if (iface->text(QAccessible::Name) == name) out.push_back(iface);
    }
    return out;
}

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

// The main window, counting its beeps.
class CountingWindow : public MainWindow {
public:
    void SoundBeep() override { ++beeps; }
    int beeps = 0;
};

class Accessibility : public testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<CountingWindow>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }

    const GameState& state() const { return w->game().state(); }
    QAccessibleInterface* board() const
    {
        return QAccessible::queryAccessibleInterface(w->boardWidget());
    }
    QAccessibleInterface* space(Space s) const { return board()->child(index(s)); }
    QRect onScreen(const QWidget* widget, const QRect& r) const
    {
        return {widget->mapToGlobal(r.topLeft()), r.size()};
    }
    QRect onScreen(const QRect& client) const { return onScreen(w->centralWidget(), client); }

    // Where the score is painted: the pixels that are not the window's face inside the score
    // frame (40, 8, 73 x 33), right of the caption, whose label stands at 88, 16.
    QRect scoreInk() const
    {
        const QImage shot = w->centralWidget()->grab().toImage();
        const QColor face(w->palette().color(QPalette::Window).rgb());
        QRect ink;
        for (int y = 9; y < 8 + 33 - 1; ++y) {
            for (int x = 88; x < 40 + 73 - 1; ++x) {
                if (test::logicalPixel(shot, {x, y}) != face) ink |= QRect(x, y, 1, 1);
            }
        }
        return ink;
    }

    std::unique_ptr<CountingWindow> w;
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
    const Box boxes[] = {{Colour::Red, "Choose red", 168},
                         {Colour::Blue, "Choose blue", 240},
                         {Colour::Yellow, "Choose yellow", 312},
                         {Colour::Green, "Choose green", 384}};
    std::vector<QAccessibleInterface*> found;
    for (const Box& b : boxes) {
        const auto one = named(all, QString::fromLatin1(colourName(b.colour)));
        ASSERT_EQ(one.size(), 1u) << colourName(b.colour);
        found.push_back(one.front());
    }
    const auto checkedBoxes = [&] {
        std::string out;
        for (QAccessibleInterface* box : found) out += box->state().checked ? "x" : "-";
        return out;
    };
    EXPECT_EQ(checkedBoxes(), "----") << "no colour is chosen yet";

    const char* const afterPress[] = {"x---", "-x--", "--x-", "---x"};
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        const Box& b = boxes[i];
        SCOPED_TRACE(colourName(b.colour));
        QAccessibleInterface* box = found[i];
        // One choice of four: a reader says which one is chosen.
        EXPECT_EQ(box->role(), QAccessible::RadioButton);
        EXPECT_EQ(str(box->text(QAccessible::Description)), b.description);
        EXPECT_EQ(box->rect(), onScreen(w->centralWidget(), QRect(b.left, 16, 49, 33)));
        EXPECT_FALSE(box->state().invisible);
        EXPECT_FALSE(box->state().focusable) << "the palette never takes the keyboard focus";
        EXPECT_TRUE(box->state().checkable);
        // Pressing, and only pressing: a toggle could tick a box without choosing its colour.
        ASSERT_NE(box->actionInterface(), nullptr);
        EXPECT_EQ(box->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});

        ASSERT_TRUE(press(box));
        EXPECT_TRUE(QTest::qWaitFor([&] { return state().currentColour == b.colour; }));
        EXPECT_EQ(checkedBoxes(), afterPress[i]) << "the chosen colour alone is checked";
        ASSERT_TRUE(press(box));
        EXPECT_EQ(checkedBoxes(), afterPress[i]) << "pressed again, it stays chosen";
    }

    // A new game drops the colour, and with it the check.
    w->boardAction(2)->trigger();
    EXPECT_EQ(checkedBoxes(), "----");
}

// Read as "Score 7": readers read a label's name, so the number is in it; it is also the value,
// a number that clients can follow.
TEST_F(Accessibility, ScoreIsAStaticTextNamedScoreWithTheScoreAsItsValue)
{
    w->boardAction(1)->trigger();
    const auto found = named(tree(w.get()), QStringLiteral("Score 0"));
    ASSERT_EQ(found.size(), 1u);
    QAccessibleInterface* score = found.front();
    EXPECT_EQ(score->role(), QAccessible::StaticText);
    EXPECT_EQ(score->text(QAccessible::Value), "0");
    EXPECT_EQ(score->text(QAccessible::Description), "") << "the number is the value, once";
    // lblScore: at 88, 16, sized to its text, one 13-pixel line at least, inside the frame.
    const auto expectWhereThePaintedScoreIs = [&] {
        const QRect shown = score->rect();
        const QRect ink = scoreInk();
        EXPECT_EQ(shown.topLeft(), onScreen(QRect(88, 16, 1, 1)).topLeft());
        EXPECT_GE(shown.height(), 13);
        EXPECT_FALSE(ink.isEmpty());
        EXPECT_TRUE(shown.contains(onScreen(ink))) << "the painted digits lie inside";
        EXPECT_LE(shown.right(), onScreen(QRect(111, 16, 1, 1)).left()) << "inside the frame";
        return shown.width();
    };
    const int oneDigit = expectWhereThePaintedScoreIs();
    QAccessibleValueInterface* value = score->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue(), 0);
    EXPECT_EQ(value->minimumValue(), 0);
    EXPECT_EQ(value->maximumValue(), kWinningScore);
    value->setCurrentValue(9);
    EXPECT_EQ(state().scoreText, "0") << "read only";

    w->game().ClickPalette(Colour::Blue);
    w->game().ClickPiece(Piece::pct13);
    w->game().ClickPalette(Colour::Yellow);
    w->game().ClickPiece(Piece::pct6);
    ASSERT_EQ(state().scoreText, "2");
    EXPECT_EQ(score->text(QAccessible::Value), "2");
    EXPECT_EQ(str(score->text(QAccessible::Name)), "Score 2");
    EXPECT_EQ(value->currentValue(), 2);

    w->ShowScore("55");
    EXPECT_EQ(score->text(QAccessible::Value), "55");
    EXPECT_EQ(value->currentValue(), 55);
    EXPECT_GT(expectWhereThePaintedScoreIs(), oneDigit) << "follows the painted text";
}

// The title picture reaches below the client area, where the window cuts it off: its box is what
// is seen of it.
TEST_F(Accessibility, TitleBoxIsWhatTheWindowShowsOfIt)
{
    const auto titles = named(tree(w.get()), QStringLiteral("Pigmora"));
    const auto title = std::find_if(titles.begin(), titles.end(), [](QAccessibleInterface* i) {
        return i->role() != QAccessible::Window;
    });
    ASSERT_NE(title, titles.end());
    EXPECT_EQ((*title)->rect(), onScreen(QRect(32, 0, 544, 371)));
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
    EXPECT_NE(std::find(all.begin(), all.end(), b), all.end()) << "reached from the main window";
    EXPECT_EQ(b->text(QAccessible::Name), "Board");
    EXPECT_EQ(b->rect(), onScreen(QRect(16, 64, 562, 302)));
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
        EXPECT_EQ(b->child(i), child) << "the same interface each time";
        EXPECT_EQ(child->parent(), b);
        EXPECT_EQ(b->indexOfChild(child), i);
        EXPECT_EQ(child->role(), QAccessible::Button);
        EXPECT_FALSE(child->state().invisible);
        // A box whose middle lies on the space (SpaceBoxes below), on the board's inner area of
        // 558 x 298 pixels at 18, 66 in the client area.
        const QPoint inner(18, 66);
        EXPECT_EQ(child->rect(), onScreen(accessibleSpaceBox(s).translated(
                                     inner - boardInnerRect().topLeft())));
        const Colour expected = isFixed(s) ? regionColour(1, s) : Colour::White;
        EXPECT_EQ(str(child->text(QAccessible::Value)), colourName(expected));
        EXPECT_TRUE(child->text(QAccessible::Description)
                        .startsWith(QString::fromLatin1(colourName(expected))));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kSpaceCount)) << "names are distinct";
    // Human names only: "Space 1" to "Space 56" and "Region A" to "Region H".
    std::set<QString> human;
    for (int n = 1; n <= kPlayableSpaceCount; ++n) human.insert(QStringLiteral("Space %1").arg(n));
    for (char c = 'A'; c <= 'H'; ++c) human.insert(QStringLiteral("Region %1").arg(QLatin1Char(c)));
    EXPECT_EQ(names, human);
    EXPECT_EQ(b->indexOfChild(b), -1);
}

// Numbered in reading order: top to bottom, then left to right, by a space's top-left corner.
TEST_F(Accessibility, SpacesAreNumberedInReadingOrder)
{
    struct Named {
        Space space;
        const char* name;
    };
    const Named table[] = {
        {Space::pct1, "Space 1"},     {Space::pct3a, "Space 3"},   // the top row, left to right
        {Space::pct4, "Space 4"},                                  // the next row down
        {Space::pct8, "Space 8"},     // its corner is pct8a's, left of pct8 on the same row
        {Space::pct13, "Space 22"},   {Space::pct24, "Space 43"},
        {Space::pct50, "Space 56"},   // the bottom right
        {Space::D, "Region D"},
    };
    for (const Named& n : table) {
        EXPECT_EQ(str(space(n.space)->text(QAccessible::Name)), n.name) << nameOf(firstPieceOf(n.space));
    }
}

// What the player needs to choose a colour, in words: its colour, then its neighbours in reading
// order with theirs; at Advanced also the spaces it meets only at a corner.
TEST_F(Accessibility, DescriptionsGiveTheColourAndTheNeighboursByNameWithTheirColours)
{
    w->boardAction(1)->trigger();  // regions: A yellow, B red, C green, D blue, E yellow, F red ...
    w->game().ClickPalette(Colour::Blue);
    w->game().ClickPiece(Piece::pct13);
    w->game().ClickPalette(Colour::Green);
    w->game().ClickPiece(Piece::pct6);

    struct Told {
        Space space;
        const char* description;
    };
    const Told normal[] = {
        {Space::pct13,
         "Blue. Next to Space 6, Space 7, Space 12, Space 13 (green), Space 26, Space 30, "
         "Region F (red)."},
        {Space::pct6, "Green. Next to Space 5, Space 6, Space 12, Space 22 (blue)."},
        {Space::pct1, "White. Next to Region A (yellow), Space 2, Space 5, Space 6."},
        {Space::F,
         "Red. Next to Space 7, Space 22 (blue), Space 30, Space 31, Space 40, Space 43, "
         "Space 49, Space 50."},
    };
    for (const Told& t : normal) {
        EXPECT_EQ(str(space(t.space)->text(QAccessible::Description)), t.description);
    }
    for (int i = 0; i < kSpaceCount; ++i) {
        const QString said = board()->child(i)->text(QAccessible::Description);
        EXPECT_FALSE(said.contains(QStringLiteral("pct"))) << str(said);
        EXPECT_FALSE(said.contains(QStringLiteral("Diagonal"))) << "only at Advanced";
    }

    w->levelAction(Level::Advanced)->trigger();  // restarts board 1
    w->game().ClickPalette(Colour::Blue);
    w->game().ClickPiece(Piece::pct7);
    const Told advanced[] = {
        {Space::pct1,
         "White. Next to Region A (yellow), Space 2, Space 5, Space 6. Diagonal to Space 4, "
         "Space 7 (blue)."},
        {Space::pct28,
         "White. Next to Space 9, Space 19, Space 21, Space 27, Space 32, Space 35. Diagonal to "
         "Space 10, Space 16, Space 34."},
        {Space::A, "Yellow. Next to Space 1, Space 4, Space 18, Space 33. Diagonal to Space 5."},
        {Space::pct13,
         "White. Next to Space 6, Space 7 (blue), Space 12, Space 13, Space 26, Space 30, "
         "Region F (red)."},  // no corner of four
    };
    for (const Told& t : advanced) {
        EXPECT_EQ(str(space(t.space)->text(QAccessible::Description)), t.description);
    }
}

TEST_F(Accessibility, SpacesAreFoundByPoint)
{
    w->boardAction(1)->trigger();
    QAccessibleInterface* b = board();

    // A point on the screen finds the space whose piece is on top there, also a later piece of
    // a space of several.
    for (const Piece p : {Piece::pct22a, Piece::pct13, Piece::pctB1}) {
        const QPoint centre = boardPieceRect(p).center();
        ASSERT_EQ(boardPieceAt(centre), p);
        const QPoint global = w->boardWidget()->mapToGlobal(centre);
        EXPECT_EQ(b->childAt(global.x(), global.y()), space(spaceOf(p))) << nameOf(p);
    }
    const QPoint edge = w->boardWidget()->mapToGlobal(QPoint(0, 100));
    EXPECT_EQ(b->childAt(edge.x(), edge.y()), nullptr);

    // Also a table of one row, so that a reader that asks a table for the cell at a point (mouse
    // review) gets this hit test: each space is its cell, in space order.
    QAccessibleTableInterface* table = b->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 1);
    ASSERT_EQ(table->columnCount(), kSpaceCount);
    for (int i = 0; i < kSpaceCount; ++i) {
        QAccessibleTableCellInterface* cell = b->child(i)->tableCellInterface();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(table->cellAt(0, i), b->child(i));
        EXPECT_EQ(std::pair(cell->rowIndex(), cell->columnIndex()), std::pair(0, i));
        EXPECT_EQ(cell->table(), b);
    }
    EXPECT_EQ(table->cellAt(1, 0), nullptr);
}

TEST_F(Accessibility, SpacesTellTheirColourOnceColoured)
{
    w->boardAction(1)->trigger();
    QAccessibleInterface* pct13 = space(Space::pct13);
    QAccessibleInterface* pct22 = space(Space::pct22);
    w->game().ClickPalette(Colour::Blue);
    w->game().ClickPiece(Piece::pct13);
    w->game().ClickPalette(Colour::Green);
    w->game().ClickPiece(Piece::pct40a);  // a later piece colours its whole space
    EXPECT_EQ(pct13->text(QAccessible::Value), "Blue");
    EXPECT_TRUE(pct13->text(QAccessible::Description).startsWith(QStringLiteral("Blue.")));
    EXPECT_EQ(pct22->text(QAccessible::Value), "Green");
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

// A reader's review line reads these texts afresh each time, but only as far as they reached when
// it first read them: the name with the colour or the number, padded to one length whatever it
// says. No character of it stands at a point; each character's box is the element's.
TEST_F(Accessibility, ReviewTextsTellTheColourAndTheScoreAtOneLength)
{
    w->boardAction(1)->trigger();
    const auto texts = [](QAccessibleInterface* iface) {
        QAccessibleTextInterface* text = iface->textInterface();
        return text == nullptr ? QString() : text->text(0, text->characterCount());
    };
    QAccessibleInterface* pct13 = space(Space::pct13);
    QAccessibleInterface* pct6 = space(Space::pct6);
    const QString name13 = pct13->text(QAccessible::Name);
    ASSERT_EQ(texts(pct13), name13 + QStringLiteral(" white "));
    QAccessibleTextInterface* text = pct13->textInterface();
    EXPECT_EQ(text->characterRect(0), pct13->rect());
    EXPECT_EQ(text->characterRect(text->characterCount() - 1), pct13->rect());
    EXPECT_TRUE(text->characterRect(text->characterCount()).isEmpty());
    EXPECT_EQ(text->offsetAtPoint(pct13->rect().center()), -1);
    EXPECT_EQ(text->text(6, 1000), texts(pct13).mid(6)) << "clamped to the text";
    QAccessibleInterface* score = named(tree(w.get()), QStringLiteral("Score 0")).front();
    EXPECT_EQ(texts(score), QStringLiteral("Score 0 "));

    w->game().ClickPalette(Colour::Blue);
    w->game().ClickPiece(Piece::pct13);
    w->game().ClickPalette(Colour::Yellow);
    w->game().ClickPiece(Piece::pct6);
    EXPECT_EQ(texts(pct13), name13 + QStringLiteral(" blue  "));
    EXPECT_EQ(texts(pct6), pct6->text(QAccessible::Name) + QStringLiteral(" yellow"));
    EXPECT_EQ(pct13->text(QAccessible::Name), name13) << "the name stays as it is";
    w->ShowScore("55");
    EXPECT_EQ(texts(score), QStringLiteral("Score 55"));
    // The regions, with the colours their board gives them.
    w->boardAction(2)->trigger();
    EXPECT_EQ(texts(space(Space::A)), QStringLiteral("Region A red   "));
}

TEST_F(Accessibility, PressingASpaceIsAClickOnIt)
{
    w->boardAction(1)->trigger();
    w->game().ClickPalette(Colour::Yellow);
    ASSERT_TRUE(press(space(Space::pct24a)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state().colourOf(Space::pct24a) == Colour::Yellow; }));
    EXPECT_EQ(state().scoreText, "1");

    // In the title view there is nothing to press.
    w->game().ReturnToTitle();
    w->game().ClickPalette(Colour::Yellow);
    ASSERT_TRUE(press(space(Space::pct1)));
    QCoreApplication::processEvents();  // where the queued click would land
    EXPECT_EQ(state().colourOf(Space::pct1), Colour::White);
}

// A tool that clicks the middle of what it is told (a screen reader's click, mouse review, switch
// and voice tools) hits the space it was told of: for the spaces whose pieces' middle lies on
// another piece, a box inside the space.
TEST(SpaceBoxes, TheMiddleOfEverySpaceBoxLiesOnThatSpace)
{
    const std::set<std::string> inner{"Space 9",  "Space 18", "Space 28", "Space 40", "Space 42",
                                      "Space 47", "Region A", "Region D", "Region E"};
    for (int i = 0; i < kSpaceCount; ++i) {
        const Space s = spaceAtIndex(i);
        SCOPED_TRACE(str(accessibleSpaceName(s)));
        const QRect box = accessibleSpaceBox(s);
        ASSERT_FALSE(box.isEmpty());
        EXPECT_TRUE(boardInnerRect().contains(box));
        const QPoint middle(box.x() + box.width() / 2, box.y() + box.height() / 2);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const std::optional<Piece> at = boardPieceAt(middle + QPoint(dx, dy));
                ASSERT_TRUE(at.has_value());
                EXPECT_EQ(spaceOf(*at), s) << "middle lies on " << nameOf(*at);
            }
        }
        QRect pieces;
        for (Piece p : piecesOf(s)) pieces |= boardPieceRect(p);
        pieces &= boardInnerRect();
        if (inner.count(str(accessibleSpaceName(s))) == 1) {
            EXPECT_NE(box, pieces) << "the middle of the box around its pieces lies elsewhere";
        }
    }
}

// Clients may send any point and any index: nothing answers but the board's own spaces.
TEST_F(Accessibility, OddInputThroughTheTreeFindsNothingAndChangesNothing)
{
    w->boardAction(1)->trigger();
    QAccessibleInterface* b = board();
    for (const int x : {INT_MIN, INT_MIN + 1, -1, 0, INT_MAX - 1, INT_MAX}) {
        for (const int y : {INT_MIN, -1, 0, INT_MAX}) {
            EXPECT_EQ(b->childAt(x, y), nullptr) << x << "," << y;
            EXPECT_EQ(boardPieceAt(QPoint(x, y)), std::nullopt) << x << "," << y;
        }
    }
    for (const int i : {INT_MIN, -1, kSpaceCount, INT_MAX}) EXPECT_EQ(b->child(i), nullptr) << i;
    const auto score = named(tree(w.get()), QStringLiteral("Score 0"));
    ASSERT_EQ(score.size(), 1u);
    score.front()->valueInterface()->setCurrentValue(INT_MAX);
    score.front()->setText(QAccessible::Name, QStringLiteral("Score 55"));
    EXPECT_EQ(state().scoreText, "0");
}

// A screen reader that doubts its own click presses the space too: the click and the press count
// once, in either order. Two clicks of the mouse still count twice.
TEST_F(Accessibility, AClickAndAPressOfTheSameSpaceCountOnce)
{
    w->boardAction(1)->trigger();
    w->game().ClickPalette(Colour::Red);
    QWidget* boardWidget = w->boardWidget();
    const QPoint at = boardPieceRect(Piece::pct1).center();
    QTest::mouseClick(boardWidget, Qt::LeftButton, {}, at);
    ASSERT_EQ(state().colourOf(Space::pct1), Colour::Red);
    ASSERT_TRUE(press(space(Space::pct1)));
    QCoreApplication::processEvents();
    w->game().ClickPalette(Colour::Blue);
    ASSERT_TRUE(press(space(Space::pct13)));
    QCoreApplication::processEvents();
    ASSERT_EQ(boardPieceAt(boardPieceRect(Piece::pct13).center()), Piece::pct13);
    QTest::mouseClick(boardWidget, Qt::LeftButton, {}, boardPieceRect(Piece::pct13).center());
    EXPECT_EQ(state().scoreText, "2");
    EXPECT_EQ(w->beeps, 0);
}

// While an end-of-game dialog is open nothing of the main window can be pressed through the
// tree either, and all of it, the score too, reads as not enabled; the menu bar looks as it did.
TEST_F(Accessibility, NothingBehindAnEndOfGameDialogActs)
{
    w->boardAction(1)->trigger();
    w->game().ClickPalette(Colour::Red);
    QMenuBar* bar = w->menuBar();
    const QImage barBefore = bar->grab().toImage();
    std::vector<QAccessibleInterface*> menuItems;
    for (QAccessibleInterface* iface : tree(bar)) {
        if (iface->role() == QAccessible::MenuItem) menuItems.push_back(iface);
    }
    ASSERT_GE(menuItems.size(), 10u);
    const auto disabledCount = [&] {
        int n = 0;
        for (QAccessibleInterface* iface : menuItems) n += iface->state().disabled ? 1 : 0;
        for (int i = 0; i < kSpaceCount; ++i) n += space(spaceAtIndex(i))->state().disabled ? 1 : 0;
        for (const char* c : {"Red", "Blue", "Yellow", "Green"}) {
            for (QAccessibleInterface* iface : named(tree(w.get()), QLatin1String(c))) {
                n += iface->state().disabled ? 1 : 0;
            }
        }
        for (QAccessibleInterface* iface : named(tree(w.get()), QStringLiteral("Score 0"))) {
            n += iface->state().disabled ? 1 : 0;
        }
        return n;
    };
    const int everything = static_cast<int>(menuItems.size()) + kSpaceCount + 4 + 1;
    EXPECT_EQ(disabledCount(), 0);

    int disabledWhileOpen = -1;
    QImage barDuring;
    test::WhileModal looking([&](QDialog&) {
        disabledWhileOpen = disabledCount();
        barDuring = bar->grab().toImage();
        for (int i = 0; i < kSpaceCount; ++i) press(space(spaceAtIndex(i)));
        for (const char* c : {"Blue", "Green"}) {
            for (QAccessibleInterface* iface : named(tree(w.get()), QLatin1String(c))) press(iface);
        }
        for (QAccessibleInterface* iface : menuItems) {
            if (iface->text(QAccessible::Name) != QLatin1String("Exit")) press(iface);
        }
        QCoreApplication::processEvents();
    });
    w->ShowLoseDialog("0", "Keep practising");
    ASSERT_TRUE(looking.seen());
    QCoreApplication::processEvents();
    EXPECT_EQ(disabledWhileOpen, everything);
    EXPECT_EQ(barDuring, barBefore) << "the menu bar looks the same behind the dialog";
    EXPECT_EQ(w->beeps, 0);
    EXPECT_EQ(state().scoreText, "0");
    EXPECT_EQ(state().currentColour, Colour::Red);
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        EXPECT_EQ(state().colourOf(spaceAtIndex(i)), Colour::White) << i;
    }
    EXPECT_TRUE(w->levelAction(Level::Normal)->isChecked());
    EXPECT_EQ(w->helpWindow(), nullptr);
    // Closed, everything is back.
    EXPECT_EQ(disabledCount(), 0);
    ASSERT_TRUE(press(space(Space::pct1)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state().colourOf(Space::pct1) == Colour::Red; }));
}

// ---- The end-of-game dialogs ----

struct Seen {
    QAccessible::Role role;
    std::string name;
    friend bool operator<(const Seen& a, const Seen& b)
    {
        return std::pair(a.role, a.name) < std::pair(b.role, b.name);
    }
};

struct DialogCase {
    const char* what;
    std::function<DialogOutcome(QWidget*)> open;
    std::vector<Seen> expected;
    std::vector<std::string> readingOrder;  // the dialog's children, as a reader reads them
    std::string description;                // what a reader speaks of it as it opens
};

std::vector<std::string> childNames(QAccessibleInterface* iface)
{
    std::vector<std::string> names;
    for (int i = 0; i < iface->childCount(); ++i) {
        names.push_back(str(iface->child(i)->text(QAccessible::Name)));
    }
    return names;
}

// Read as message boxes, which readers speak whole as they open: their texts are also their
// description.
TEST_F(Accessibility, DialogsAreReadAsDialogsWithTheirTextsInReadingOrder)
{
    using R = QAccessible::Role;
    const DialogCase cases[] = {
        {"win",
         [](QWidget* parent) { return runWinDialog(parent, [] {}); },
         {{R::AlertMessage, "Congratulations - You're A Winner!"},
          {R::Button, "Yes Please!"},
          {R::Button, "No Way!"},
          {R::StaticText, "Play Again?"},
          {R::Graphic, "Grinning face"}},
         {"Grinning face", "Play Again?", "Yes Please!", "No Way!"},
         "Play Again?"},
        {"lose",
         [](QWidget* parent) {
             return runLoseDialog(parent, QStringLiteral("12"), QStringLiteral("Keep practising"),
                                  [] {});
         },
         {{R::AlertMessage, "Sorry, You Lose!"},
          {R::Button, "Yes, OK"},
          {R::Button, "No Way!"},
          {R::StaticText, "Try Again?"},
          {R::StaticText, "Final Score  ="},
          {R::StaticText, "12"},
          {R::StaticText, "Keep practising"},
          {R::Graphic, "Straight face"}},
         // The final score and the comment, then the question and the buttons.
         {"Final Score  =", "12", "Keep practising", "Straight face", "Try Again?", "Yes, OK",
          "No Way!"},
         "Final Score  = 12 Keep practising Try Again?"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<Seen> seen;
        std::vector<std::string> order;
        std::string description;
        int unnamed = 0;
        test::WhileModal looking([&](QDialog& dialog) {
            order = childNames(QAccessible::queryAccessibleInterface(&dialog));
            description = str(QAccessible::queryAccessibleInterface(&dialog)->text(QAccessible::Description));
            for (QAccessibleInterface* iface : tree(&dialog)) {
                const QString name = iface->text(QAccessible::Name);
                seen.insert({iface->role(), str(name)});
                unnamed += name.isEmpty() ? 1 : 0;
            }
        });
        c.open(w.get());
        ASSERT_TRUE(looking.seen());
        for (const Seen& e : c.expected) {
            EXPECT_EQ(seen.count(e), 1u) << "no " << e.role << " named \"" << e.name << "\"";
        }
        EXPECT_EQ(unnamed, 0) << "everything in the dialog has a name";
        EXPECT_EQ(order, c.readingOrder);
        EXPECT_EQ(description, c.description);
    }
}

TEST_F(Accessibility, HelpWindowIsReadAsADialogWithItsItemsInOrder)
{
    w->helpAction()->trigger();
    ASSERT_NE(w->helpWindow(), nullptr);
    QAccessibleInterface* help = QAccessible::queryAccessibleInterface(w->helpWindow());
    EXPECT_EQ(help->role(), QAccessible::Dialog);
    EXPECT_EQ(str(help->text(QAccessible::Name)), "Playing \"Pigmora\"");
    const std::vector<std::string> order = childNames(help);
    ASSERT_EQ(order.size(), 7u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(order[i].substr(0, 4), std::to_string(i + 1) + ".  ") << order[i];
    }
    EXPECT_EQ(order[5], "Smiling face");
    EXPECT_EQ(order[6], "Good Luck!");
}

// ---- Notices to an active client ----

struct Notice {
    QAccessible::Event type;
    std::string name;
    std::string value;
};

std::vector<Notice>* gNotices = nullptr;  // the one place a handler without context can write

// What an active client is told, in the terms the tests compare: what changed and how, and
// what a reader is given to say (a notification or an announcement) as the name "said".
void recordNotice(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    Notice n{event->type(), iface ? str(iface->text(QAccessible::Name)) : "", ""};
    if (event->type() == QAccessible::ValueChanged) {
        n.value = str(static_cast<QAccessibleValueChangeEvent*>(event)->value().toString());
    } else if (event->type() == QAccessible::StateChanged) {
        const auto* change = static_cast<QAccessibleStateChangeEvent*>(event);
        if (change->changedStates().checked) n.value = iface->state().checked ? "checked" : "unchecked";
    } else if (event->type() == QAccessible::DescriptionChanged) {
        n.value = str(iface->text(QAccessible::Description));
    } else if (event->type() == QAccessible::ObjectShow && iface &&
               iface->role() == QAccessible::Notification) {
        // The message is the text of the notice's one label, which readers braille.
        QAccessibleInterface* text = iface->childCount() == 1 ? iface->child(0) : nullptr;
        n = {QAccessible::ObjectShow, "said",
             text && text->role() == QAccessible::StaticText ? str(text->text(QAccessible::Name)) : ""};
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        n = {QAccessible::ObjectShow, "said",
             str(static_cast<QAccessibleAnnouncementEvent*>(event)->message())};
    }
#endif
    gNotices->push_back(std::move(n));
}

void listen(std::vector<Notice>& notices)
{
    gNotices = &notices;
    QAccessible::installUpdateHandler(recordNotice);
}

void stopListening()
{
    QAccessible::installUpdateHandler(nullptr);
    gNotices = nullptr;
}

TEST_F(Accessibility, ColouringIsAnnouncedToAnActiveClient)
{
    if (!QAccessible::isActive()) {
        ASSERT_FALSE(bridgeExpected()) << "the AT-SPI bridge did not become active";
        GTEST_SKIP() << "no accessibility client: the offscreen platform has no bridge; "
                        "a11y_atspi.sh runs this on a real AT-SPI bus";
    }
    w->boardAction(1)->trigger();
    QCoreApplication::processEvents();  // the board command told
    PaletteBox* green = nullptr;
    PaletteBox* blue = nullptr;
    for (PaletteBox* box : w->findChildren<PaletteBox*>()) {
        if (box->colour() == Colour::Green) green = box;
        if (box->colour() == Colour::Blue) blue = box;
    }
    ASSERT_TRUE(green && blue);
    std::vector<Notice> notices;
    listen(notices);
    green->click();
    QCoreApplication::processEvents();  // told once the click has ended
    blue->click();
    QCoreApplication::processEvents();
    w->game().ClickPiece(Piece::pct13);  // Space 22
    QCoreApplication::processEvents();
    stopListening();

    const auto count = [&](QAccessible::Event type, const char* name, const std::string& value) {
        return std::count_if(notices.begin(), notices.end(), [&](const Notice& n) {
            return n.type == type && n.name == name && n.value == value;
        });
    };
    using E = QAccessible::Event;
    EXPECT_EQ(count(E::StateChanged, "Green", "checked"), 1);
    EXPECT_EQ(count(E::StateChanged, "Green", "unchecked"), 1);
    EXPECT_EQ(count(E::StateChanged, "Blue", "checked"), 1);
    EXPECT_EQ(count(E::DescriptionChanged, "Space 22",
                    str(space(Space::pct13)->text(QAccessible::Description))),
              1);
    EXPECT_EQ(count(E::ValueChanged, "Score 1", "1"), 1);
    // What a reader speaks: each click in a sentence of its own.
    std::vector<std::string> said;
    for (const Notice& n : notices) {
        if (n.name == "said") said.push_back(n.value);
    }
    EXPECT_EQ(said, (std::vector<std::string>{"Green chosen", "Blue chosen", "Space 22 blue, score 1"}));
    // Its neighbours name it with its colour now; a space elsewhere hears nothing.
    EXPECT_EQ(count(E::DescriptionChanged, "Space 6",
                    "White. Next to Space 1, Space 5, Space 7, Space 13, Space 22 (blue)."),
              1);
    EXPECT_EQ(count(E::DescriptionChanged, "Region F",
                    str(space(Space::F)->text(QAccessible::Description))),
              1);
    EXPECT_FALSE(std::any_of(notices.begin(), notices.end(),
                             [](const Notice& n) { return n.name == "Space 56"; }));
    // The order a reader hears: the space's new colour, then the score.
    const auto at = [&](E type, const char* name) {
        return std::find_if(notices.begin(), notices.end(),
                            [&](const Notice& n) { return n.type == type && n.name == name; });
    };
    EXPECT_LT(at(E::DescriptionChanged, "Space 22"), at(E::ValueChanged, "Score 1"));

    // A board command makes the board anew, once, rather than telling each space (readers drop
    // a flood of notices, and what they were to say with it), and tells that it is shown.
    notices.clear();
    listen(notices);
    w->boardAction(3)->trigger();
    QCoreApplication::processEvents();
    stopListening();
    EXPECT_EQ(std::count_if(notices.begin(), notices.end(),
                            [](const Notice& n) { return n.type == E::DescriptionChanged; }), 0);
    EXPECT_EQ(count(E::ObjectCreated, "Board", ""), 1);
    EXPECT_LT(notices.size(), 30u);
    EXPECT_EQ(count(QAccessible::ObjectShow, "said", "Board 3 shown"), 1);
}

// A reader's focus (where-am-I, flat review) goes to a new board and then to each space clicked,
// in the tree alone: the widgets' keyboard focus stays where it was, so the access keys still
// reach the menus. Behind a dialog nothing of the board reads as focused.
TEST_F(Accessibility, AReadersFocusFollowsTheBoardAndTheLastClickInTheTreeAlone)
{
    if (!QAccessible::isActive()) {
        ASSERT_FALSE(bridgeExpected()) << "the AT-SPI bridge did not become active";
        GTEST_SKIP() << "no accessibility client: a11y_atspi.sh runs this on a real AT-SPI bus";
    }
    QWidget* keyboard = QApplication::focusWidget();
    std::vector<Notice> notices;
    listen(notices);
    w->boardAction(1)->trigger();
    QCoreApplication::processEvents();
    const auto focusEvents = [&] {
        std::vector<std::string> names;
        for (const Notice& n : notices) {
            if (n.type == QAccessible::Focus) names.push_back(n.name);
        }
        return names;
    };
    EXPECT_EQ(focusEvents(), std::vector<std::string>{"Board"});
    EXPECT_TRUE(board()->state().focused && board()->state().focusable);
    EXPECT_FALSE(space(Space::pct13)->state().focused);

    w->game().ClickPalette(Colour::Blue);
    w->game().ClickPiece(Piece::pct13);  // Space 22
    QCoreApplication::processEvents();
    stopListening();
    EXPECT_EQ(focusEvents(), (std::vector<std::string>{"Board", "Space 22"}));
    // Before the notice, which a reader speaks after the focus has moved.
    const auto focusAt = std::find_if(notices.begin(), notices.end(), [](const Notice& n) {
        return n.type == QAccessible::Focus && n.name == "Space 22";
    });
    const auto saidAt = std::find_if(notices.begin(), notices.end(), [](const Notice& n) {
        return n.name == "said" && n.value == "Space 22 blue, score 1";
    });
    EXPECT_LT(focusAt, saidAt);
    EXPECT_TRUE(space(Space::pct13)->state().focused && space(Space::pct13)->state().focusable);
    EXPECT_FALSE(space(Space::pct6)->state().focused);
    EXPECT_TRUE(board()->state().focused);
    EXPECT_EQ(QApplication::focusWidget(), keyboard);
    EXPECT_FALSE(w->boardWidget()->hasFocus());

    bool focusedBehind = true, boardEnabledBehind = true;
    test::WhileModal looking([&](QDialog&) {
        focusedBehind = board()->state().focused || space(Space::pct13)->state().focused;
        boardEnabledBehind = !board()->state().disabled;
    });
    w->ShowLoseDialog("1", "Keep practising");
    ASSERT_TRUE(looking.seen());
    EXPECT_FALSE(focusedBehind);
    EXPECT_FALSE(boardEnabledBehind);
    EXPECT_TRUE(space(Space::pct13)->state().focused);

    w->game().ReturnToTitle();
    EXPECT_FALSE(board()->state().focused || space(Space::pct13)->state().focused);
}

}  // namespace
}  // namespace pigmora::ui
