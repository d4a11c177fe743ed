// The main window through the real widgets: pixels of the grabbed client area, clicks delivered
// to the window at pixel positions, menus, pointers, and what the window does around the dialogs.
// Every check is made in logical pixels; run with QT_SCALE_FACTOR=2 as well, each logical pixel
// must be a uniform 2 x 2 block.

#include "board_points.h"
#include "common/board_geometry.h"
#include "widgets/board_widget.h"
#include "dialogs/help_window.h"
#include "window/main_window.h"
#include "pictures/pictures.h"
#include "qt_app.h"
#include "test_support.h"
#include "common/to_qt.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pigmora::ui {
namespace {

using test::logicalPixel;
using test::PaintRecorder;

// Registration happens while static objects are initialised, so the environment is in place before
// any test runs. GoogleTest takes ownership of the object and calls its SetUp ahead of the first
// test; the constant exists only to make the call happen.
const auto* const kApp =
    testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>);

// The main window with its dialogs replaced by answers given in advance, and a record of what the
// rules asked for.
class ProbeWindow : public MainWindow {
public:
    int beeps = 0;
    // Counts the dialogs that reached one of the two overrides below. It stays 0 when the window
    // decides not to run a dialog at all, which the exit test relies on.
    int dialogs = 0;
    DialogOutcome answer = DialogOutcome::Dismissed;
    QString dialogScore;
    QString dialogComment;
    // Overwritten at each call of SetBoardAreaVisible, so it describes the latest one. Empty means
    // no override pointer was set then.
    std::optional<Qt::CursorShape> pointerWhenBoardShown;  // the override pointer at that moment

    // Counts first and then passes the call on, so the window's own beep code still runs under
    // test.
    void SoundBeep() override
    {
        ++beeps;
        MainWindow::SoundBeep();
    }
    // The pointer is sampled before the call is passed on, while the caller's busy pointer is
    // still in force. Qt returns null when no override pointer is set, hence the test before the
    // shape is read.
    void SetBoardAreaVisible(bool visible) override
    {
        const QCursor* busy = QGuiApplication::overrideCursor();
        pointerWhenBoardShown = busy ? std::optional(busy->shape()) : std::nullopt;
        MainWindow::SetBoardAreaVisible(visible);
    }

protected:
    // Answers at once instead of opening a dialog, so the test does not wait for a user. What the
    // window does with the returned outcome is still its own code.
    DialogOutcome runWinDialog(const std::function<void()>& onPlayAgain,
                               const AccessibleBlock&) override
    {
        return answerDialog(onPlayAgain);
    }
    DialogOutcome runLoseDialog(const QString& score, const QString& comment,
                                const std::function<void()>& onPlayAgain,
                                const AccessibleBlock&) override
    {
        dialogScore = score;
        dialogComment = comment;
        return answerDialog(onPlayAgain);
    }

private:
    // Stands in for the user in both dialogs. The callback runs before the outcome is returned and
    // only for PlayAgain, so with the other answers the caller sees nothing but the return value.
    DialogOutcome answerDialog(const std::function<void()>& onPlayAgain)
    {
        ++dialogs;
        if (answer == DialogOutcome::PlayAgain) onPlayAgain();
        return answer;
    }
};

// Client-area coordinates of the inner area of the board: pctFColor at 16, 64 inside its
// two-pixel edge.
constexpr QPoint kBoardInner(18, 66);

// The pointer Qt shows over a point of the client area: the nearest widget with its own.
QCursor pointerAt(MainWindow& w, QPoint client)
{
    // childAt gives null where no visible child lies under the point; the central widget itself is
    // then the place to start.
    QWidget* target = w.centralWidget()->childAt(client);
    if (target == nullptr) target = w.centralWidget();
    // Qt sets WA_SetCursor on a widget that was given a pointer of its own, and other widgets
    // inherit from their parent. The walk upwards repeats that inheritance, and when no ancestor
    // has a pointer the plain arrow remains.
    while (target != nullptr && !target->testAttribute(Qt::WA_SetCursor)) {
        target = target->parentWidget();
    }
    return target ? target->cursor() : QCursor(Qt::ArrowCursor);
}

// GoogleTest builds a new fixture for each test, so each one starts with its own window in the
// title view. The helpers take client-area or inner-board coordinates and act through menu actions
// and mouse events, while the results are read from the game state and from grabbed pixels.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<ProbeWindow>();
        w->show();
        // Clicks need the native window handle, so the test goes on only once the window is
        // exposed. A failed ASSERT here ends SetUp and GoogleTest then skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }

    const GameState& state() const { return w->game().state(); }

    // The client area starts below the menu bar, while mouse events for the window handle count
    // from the window's own corner. Adding the central widget's position converts one to the
    // other.
    QPoint toWindow(QPoint client) const { return client + w->centralWidget()->pos(); }
    void click(QPoint client)
    {
        // The event goes to the native window and not to a chosen widget, so Qt's own hit testing
        // decides who receives it. That is what lets a test show that a covering widget keeps
        // clicks from the one beneath.
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, toWindow(client));
    }
    // Negative offsets are allowed and reach the board's edge: {-1, 100} becomes client point 17,
    // 166, the inner column of the two-pixel edge.
    void clickBoard(QPoint inner) { click(kBoardInner + inner); }
    void clickPalette(Colour c) { click(paletteCentre(c)); }
    void moveTo(QPoint client) { QTest::mouseMove(w->windowHandle(), toWindow(client)); }

    static QPoint paletteCentre(Colour c) { return toQPoint(test::paletteCentre(c)); }

    void startBoard(int n) { w->boardAction(n)->trigger(); }

    // Renders the client area anew on each call, at the window's device pixel ratio. Tests that
    // look at many points take one shot and reuse it, which also makes all their checks refer to
    // the same moment.
    QImage shot() const { return w->centralWidget()->grab().toImage(); }
    QColor at(QPoint client) const { return logicalPixel(shot(), client); }
    QColor boardAt(QPoint inner) const { return at(kBoardInner + inner); }

    // As a plain RGB value, comparable with grabbed pixels.
    QColor role(QPalette::ColorRole r) const { return QColor(w->palette().color(r).rgb()); }

    // A playing colour that a click on the piece's white space would be allowed to use.
    std::optional<Colour> allowedColour(Piece p) const
    {
        // Tries the colours in palette order and returns the first that no neighbour of the whole
        // space has now. The answer depends on the present state, so it must be asked again after
        // each colouring; it is empty when the neighbours use up all the colours.
        for (Colour c : kPlayingColours) {
            bool free = true;
            for (Piece n : neighboursOf(spaceOf(p))) {
                if (state().colourOf(n) == c) free = false;
            }
            if (free) return c;
        }
        return std::nullopt;
    }

    // Colours the piece's space by palette and board clicks; returns the colour used.
    Colour colourSpaceAt(QPoint inner, Piece expected)
    {
        const std::optional<Colour> c = allowedColour(expected);
        // The function returns a value, so the ASSERT macros, which need a void function, cannot
        // be used. After a reported failure the fallback to Red keeps the empty optional from
        // being read.
        EXPECT_TRUE(c.has_value()) << nameOf(expected);
        // The palette click must come first, because the board click uses the colour that is
        // current at that moment. The colour stays chosen afterwards, which later checks have to
        // allow for.
        clickPalette(c.value_or(Colour::Red));
        clickBoard(inner);
        EXPECT_EQ(state().colourOf(expected), c.value_or(Colour::Red)) << nameOf(expected);
        return c.value_or(Colour::Red);
    }

    // Lists each coloured space once, in index order, however many pieces it has. Comparing with a
    // one-element vector therefore shows both that the space was coloured and that no other was.
    std::vector<Space> colouredSpaces() const
    {
        std::vector<Space> out;
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            if (state().colourOf(spaceAtIndex(i)) != Colour::White) out.push_back(spaceAtIndex(i));
        }
        return out;
    }

    // Collects all checked entries in ascending order instead of asking about one, so a second
    // check mark left behind by mistake shows up in the comparison.
    std::vector<int> checkedBoards() const
    {
        std::vector<int> out;
        for (int n = 1; n <= kBoardCount; ++n) {
            if (w->boardAction(n)->isChecked()) out.push_back(n);
        }
        return out;
    }

    // Each of the two tests looks at both widgets, so they are not each other's opposite: with
    // both widgets visible, or both hidden, titleView and boardView are both false.
    bool titleView() const { return w->titleWidget()->isVisible() && !w->boardWidget()->isVisible(); }
    bool boardView() const { return !w->titleWidget()->isVisible() && w->boardWidget()->isVisible(); }

    std::unique_ptr<ProbeWindow> w;
};

// ---- Window, title view ----

TEST_F(MainWindowTest, ClientAreaIsExactAndStaysPutWhenResized)
{
    EXPECT_EQ(w->windowTitle(), "Pigmora");
    // Both images are brought to the same format without alpha, since QImage compares contents and
    // a difference in format alone could make them unequal.
    EXPECT_EQ(w->windowIcon().pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_RGB32),
              iconImage(32).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(w->centralWidget()->size(), QSize(644, 371));
    EXPECT_EQ(w->centralWidget()->pos(), QPoint(0, w->menuBar()->height()));
    EXPECT_EQ(w->centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(50, 47));

    startBoard(1);
    const QRect before = w->boardWidget()->geometry();
    w->resize(900, 600);
    // Lets the events of the resize be handled, so that a layout that moved the board would have
    // done so before the geometry is read again.
    QTest::qWait(0);
    EXPECT_EQ(w->boardWidget()->geometry(), before);
    // The inner area of 558 x 298 pixels inside a two-pixel edge.
    EXPECT_EQ(before, QRect(16, 64, 562, 302));
    // Inner point -2, 100 is client point 16, 166, the leftmost column of the board widget. It
    // ties the helper's offset to the geometry just checked.
    EXPECT_EQ(boardAt({-2, 100}), role(QPalette::Dark));
}

TEST_F(MainWindowTest, StartsInTitleViewWithTheTitlePictureCoveringTheStrip)
{
    EXPECT_TRUE(titleView());
    EXPECT_EQ(state().scoreText, "0");
    EXPECT_TRUE(checkedBoards().empty());

    const QImage client = shot();
    // The reference picture is made for the same pixel ratio as the grab, so both can be read in
    // logical pixels. The size check that follows must hold before points are compared.
    const QImage picture = pictureImage(Picture::Title, client.devicePixelRatio());
    ASSERT_EQ(picture.size(), QSize(540, 369) * client.devicePixelRatio());
    // Where the score frame, the palette boxes and the frames lie, and the last visible row.
    for (QPoint p : {QPoint(0, 0), QPoint(8, 10), QPoint(60, 14), QPoint(158, 30), QPoint(230, 30),
                     QPoint(374, 30), QPoint(270, 180), QPoint(539, 368), QPoint(0, 368)}) {
        // The picture starts at client point 34, 2, inside a two-pixel edge. Its row 368 thus
        // falls on client row 370, the last of the 371, which leaves no room for a bottom edge.
        EXPECT_EQ(logicalPixel(client, p + QPoint(34, 2)), logicalPixel(picture, p))
            << "title picture at " << p.x() << "," << p.y();
    }
    EXPECT_EQ(logicalPixel(client, {32, 0}), role(QPalette::Dark));
    EXPECT_EQ(logicalPixel(client, {33, 1}), role(QPalette::Shadow));
    // The picture's last column, 539, lies at client x 573. The right edge then takes 574 and 575,
    // and the window background begins at 576.
    EXPECT_EQ(logicalPixel(client, {575, 100}), role(QPalette::Light));
    EXPECT_EQ(logicalPixel(client, {574, 100}), role(QPalette::Mid));
    EXPECT_EQ(logicalPixel(client, {31, 100}), role(QPalette::Window));
    EXPECT_EQ(logicalPixel(client, {576, 30}), role(QPalette::Window));
    EXPECT_EQ(logicalPixel(client, {643, 370}), role(QPalette::Window));
}

TEST_F(MainWindowTest, ClicksOnTheTitlePictureDoNothing)
{
    for (Colour c : kPlayingColours) {
        clickPalette(c);  // the palette box lies beneath the title picture here
    }
    click({300, 200});
    // White stands for no colour chosen, so the palette clicks did not get through. The beep count
    // shows that they were not taken as refused moves either.
    EXPECT_EQ(state().currentColour, Colour::White);
    EXPECT_EQ(w->beeps, 0);
    EXPECT_TRUE(titleView());
}

// ---- Board view pixels ----

struct PixelCase {
    const char* what;
    QPoint inner;  // in the board's inner area
    std::optional<Colour> colour;                 // a colour of the game
    std::optional<QPalette::ColorRole> edge = {};  // or a colour of the sunken edge
    bool black = false;                           // or a line
};

TEST_F(MainWindowTest, BoardShowsPiecesInStackOrderWithTheirBorders)
{
    startBoard(1);
    // Column 113 is the first one of pct22 to the right of pct39a, whose edge ends at 112 in the
    // table below. A click one pixel further left would reach the other piece.
    const Colour c22 = colourSpaceAt({113, 170}, Piece::pct22);
    const Colour c26 = colourSpaceAt({300, 120}, Piece::pct26);
    const Colour c27 = colourSpaceAt({300, 132}, Piece::pct27a);
    // Where pct27a overlaps pct26, the colour alone tells which one is on top. With equal colours
    // those rows would pass in either stacking order, so the test stops here.
    ASSERT_NE(c26, c27);

    using C = Colour;
    using R = QPalette::ColorRole;
    // Overlaps are probed on both sides of a border. At the strip, for instance, pct1 shows its
    // inner edge at x 151, and pct2 covers 152 with its own outer edge and 153 with its inner one.
    // The rows at y 297 look at the lowest inner row, just above the board's bottom edge at 298
    // and 299.
    const PixelCase cases[] = {
        {"region A (board 1)", {8, 60}, C::Yellow},
        {"region B", {260, 24}, C::Red},
        {"region C", {344, 76}, C::Green},
        {"region D", {540, 30}, C::Blue},
        {"region E", {8, 230}, C::Yellow},
        {"region F", {148, 160}, C::Red},
        {"region G", {300, 210}, C::Green},
        {"region H", {530, 280}, C::Blue},
        {"white pct13", {116, 100}, C::White},
        {"pct22, clicked", {113, 170}, c22},
        {"pct22a, same space", {116, 230}, c22},
        {"pct40a, same space", {70, 264}, c22},
        {"pct41a, same space", {116, 264}, c22},
        {"pct1|pct2 strip: pct2's sunken edge", {152, 8}, {}, R::Dark},
        {"pct1's inner edge beside it", {151, 8}, {}, R::Mid},
        {"pct2's inner edge", {153, 8}, {}, R::Shadow},
        {"pct13's line over pct6", {120, 88}, {}, {}, true},
        {"inside pct13's line", {120, 89}, C::White},
        {"pct27a's line in the overlap", {300, 128}, {}, {}, true},
        {"pct27a over pct26", {300, 132}, c27},
        {"pct26's line hidden by pct27a", {300, 136}, c27},
        {"pct26 outside the overlap", {300, 126}, c26},
        {"pct39a's edge over pct22", {112, 170}, {}, R::Light},
        {"pct39a's inner edge", {111, 170}, {}, R::Mid},
        {"pct39a over pct22", {108, 170}, C::White},
        {"pctH2 over pct49a", {472, 260}, C::Blue},
        {"pct50's line over pctH2", {472, 288}, {}, {}, true},
        {"pct36 cut off before its right line", {557, 150}, C::White},
        {"bottom row, left end", {0, 297}, C::White},
        {"bottom row dot", {82, 297}, {}, {}, true},
        {"bottom row beside the dot", {83, 297}, C::White},
        {"bottom row dot", {154, 297}, {}, {}, true},
        {"bottom row dot", {270, 297}, {}, {}, true},
        {"bottom row dot", {424, 297}, {}, {}, true},
        {"bottom row dot", {499, 297}, {}, {}, true},
        {"bottom row", {300, 297}, C::White},
        {"bottom row, right end", {557, 297}, C::White},
        {"board edge, outer left", {-2, 100}, {}, R::Dark},
        {"board edge, inner left", {-1, 100}, {}, R::Shadow},
        {"board edge, inner right", {558, 100}, {}, R::Mid},
        {"board edge, outer right", {559, 100}, {}, R::Light},
        {"board edge, inner bottom", {300, 298}, {}, R::Mid},
        {"board edge, outer bottom", {300, 299}, {}, R::Light},
    };
    const QImage client = shot();
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.inner.x()) + "," +
                     std::to_string(c.inner.y()));
        // The edge role is read without a further test, because a row that gets this far has
        // neither a line nor a colour.
        const QColor expected = c.black        ? QColor(Qt::black)
                                : c.colour     ? toQColor(*c.colour)
                                               : role(*c.edge);
        EXPECT_EQ(logicalPixel(client, kBoardInner + c.inner), expected);
    }
}

TEST_F(MainWindowTest, EveryPieceShowsItsColourAtItsCentre)
{
    startBoard(6);
    // Two spaces are coloured so that the loop meets clicked colours as well as fixed regions and
    // white pieces.
    colourSpaceAt({116, 100}, Piece::pct13);
    colourSpaceAt({113, 170}, Piece::pct22);
    const QImage client = shot();
    for (const PieceInfo& p : kPieces) {
        SCOPED_TRACE(std::string(p.name));
        // The middle pixel of the piece's rectangle, in inner-area pixels.
        const QPoint centre((p.rect.left + p.rect.width / 2) / kTwipsPerPixel,
                            (p.rect.top + p.rect.height / 2) / kTwipsPerPixel);
        // A piece's centre may lie under another piece, so the expected colour comes from the
        // piece that the geometry reports on top there, not from the loop's own piece.
        const std::optional<Piece> top = pieceAtPixel(centre.x(), centre.y());
        EXPECT_TRUE(top.has_value());
        // Skips only this piece after the failure has been recorded, so the rest are still checked
        // and the empty optional is not read.
        if (!top) continue;
        EXPECT_EQ(logicalPixel(client, kBoardInner + centre), toQColor(state().colourOf(*top)))
            << nameOf(*top) << " on top";
    }
}

TEST_F(MainWindowTest, ScoreAndPaletteShowsPaletteScoreAndTheCurrentFrameOnly)
{
    startBoard(1);
    const QImage fresh = shot();
    using C = Colour;
    for (C c : kPlayingColours) {
        EXPECT_EQ(logicalPixel(fresh, paletteCentre(c)), toQColor(c)) << colourName(c);
    }
    // pctRed's sunken edge, two pixels on each side.
    const QRect red(168, 16, 49, 33);
    EXPECT_EQ(logicalPixel(fresh, red.topLeft()), role(QPalette::Dark));
    EXPECT_EQ(logicalPixel(fresh, red.topLeft() + QPoint(1, 1)), role(QPalette::Shadow));
    EXPECT_EQ(logicalPixel(fresh, red.topLeft() + QPoint(2, 2)), toQColor(C::Red));
    // QRect's bottomRight is the last pixel inside, here 216, 48 for a box at 168, 16 of 49 x 33.
    // The inner edge is therefore at 215, 47.
    EXPECT_EQ(logicalPixel(fresh, red.bottomRight() - QPoint(1, 1)), role(QPalette::Mid));
    EXPECT_EQ(logicalPixel(fresh, red.bottomRight()), role(QPalette::Light));
    // The score frame Shape1, inside its bounds.
    const QRect score(40, 8, 73, 33);
    for (QPoint p : {score.topLeft(), QPoint(score.right(), 20), QPoint(60, score.bottom()),
                     score.bottomLeft()}) {
        EXPECT_EQ(logicalPixel(fresh, p), QColor(Qt::black)) << p.x() << "," << p.y();
    }
    EXPECT_EQ(logicalPixel(fresh, {score.left() + 1, 20}), role(QPalette::Window));
    EXPECT_EQ(logicalPixel(fresh, {score.left() - 1, 20}), role(QPalette::Window));

    // Points on the four sides of each highlight frame (shpRed at 160, 8, 65 x 49, the others
    // 72 pixels apart), and just outside it.
    auto frameShown = [&](const QImage& img, std::size_t slot) {
        // Slot 2, for example, starts at x 304 and ends at 368. Neighbouring frames are 7 pixels
        // apart, so the pixel just left of a frame is background even when the frame beside it is
        // drawn.
        const QRect f(160 + 72 * static_cast<int>(slot), 8, 65, 49);
        const int y = f.center().y();
        const int x = f.left() + 30;
        int ink = 0;
        for (QPoint p : {QPoint(f.left(), y), QPoint(f.right(), y), QPoint(x, f.top()),
                         QPoint(x, f.bottom())}) {
            ink += logicalPixel(img, p) == QColor(Qt::black) ? 1 : 0;
        }
        EXPECT_EQ(logicalPixel(img, {f.left() - 1, y}), role(QPalette::Window));
        EXPECT_EQ(logicalPixel(img, {x, f.bottom() + 1}), role(QPalette::Window));
        // Four black points mean shown and none means hidden. A count between them is reported
        // here, since the returned bool could not tell it from hidden.
        EXPECT_TRUE(ink == 0 || ink == 4) << "frame " << slot << " partly drawn";
        return ink == 4;
    };
    for (std::size_t slot = 0; slot < kPlayingColours.size(); ++slot) {
        EXPECT_FALSE(frameShown(fresh, slot)) << "no colour chosen yet";
    }
    // Green comes twice in a row to show that choosing the current colour again keeps its frame
    // and does not switch it off.
    for (C chosen : {C::Yellow, C::Red, C::Green, C::Green, C::Blue}) {
        clickPalette(chosen);
        EXPECT_EQ(state().currentColour, chosen);
        const QImage img = shot();
        for (std::size_t slot = 0; slot < kPlayingColours.size(); ++slot) {
            // All the slots are looked at after each choice, so the check also finds a frame that
            // was not taken away when the colour changed.
            EXPECT_EQ(frameShown(img, slot), kPlayingColours[slot] == chosen)
                << "frame " << colourName(kPlayingColours[slot]) << " after choosing "
                << colourName(chosen);
        }
    }
    EXPECT_EQ(w->beeps, 0);
}

TEST_F(MainWindowTest, ScoreLabelsFitTheFrame)
{
    startBoard(1);
    // lblScore stands at 88, 16 and grows to the right.
    const QRect zero = w->scoreLabelRect();
    EXPECT_EQ(zero.topLeft(), QPoint(88, 16));
    // Sets the label directly, without playing up to that score. The measurements and the shot
    // below all refer to this two-digit text.
    w->ShowScore("55");
    const QRect full = w->scoreLabelRect();
    EXPECT_EQ(full.topLeft(), QPoint(88, 16));
    EXPECT_GT(full.width(), zero.width());
    // Clear of the frame's line by a pixel.
    const QRect inside = QRect(40, 8, 73, 33).adjusted(1, 1, -1, -1);
    // The frame's line is at x 112, so inside ends at 111 and the label may reach 110 at most. The
    // same sum for the height gives 38, with the line at y 40.
    EXPECT_LE(full.right(), inside.right() - 1);
    EXPECT_LE(full.bottom(), inside.bottom() - 1);

    // Ink only where the two labels stand: "Score", then the score.
    const QPoint caption(48, 16);  // Label1
    const QPoint value(88, 16);
    const QImage img = shot();
    int scoreInk = 0;
    int captionInk = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Looks at the first physical pixel of each logical one, which stands for the whole
            // block when the window is scaled.
            const QColor c = img.pixelColor(QPoint(x, y) * qRound(img.devicePixelRatio()));
            if (c == role(QPalette::Window)) continue;
            // The caption's area ends before x 88, where the score's begins, so a pixel belongs to
            // one of them at most. Both areas are given one pixel more at the bottom, and the
            // score's also one at the right.
            const bool inCaption =
                x >= caption.x() && x < value.x() && y >= caption.y() && y <= full.bottom() + 1;
            const bool inScore = full.adjusted(0, 0, 1, 1).contains(x, y);
            EXPECT_TRUE(inCaption || inScore) << "ink at " << x << "," << y;
            (inScore ? scoreInk : captionInk) += 1;
        }
    }
    EXPECT_GT(scoreInk, 0);
    EXPECT_GT(captionInk, 0);
}

// ---- Clicks ----

struct HitCase {
    const char* what;
    QPoint inner;
    std::optional<Piece> hit;
};

TEST_F(MainWindowTest, BoardClicksReachTheTopmostPiece)
{
    const HitCase cases[] = {
        {"strip pct1|pct2", {152, 8}, Piece::pct2},
        {"just left of the strip", {151, 8}, Piece::pct1},
        {"pct27a over pct26", {300, 130}, Piece::pct27a},
        {"pct26 above the overlap", {300, 127}, Piece::pct26},
        {"pct39a over pct22", {108, 170}, Piece::pct39a},
        {"pct22 beside the overlap", {113, 170}, Piece::pct22},
        {"pct50 over pctH2", {472, 288}, Piece::pct50},
        {"pctF1, 9 pixels wide", {124, 130}, Piece::pctF1},
        {"fixed region A", {8, 60}, Piece::pctA},
        {"bottom row", {300, 297}, std::nullopt},
        {"bottom row dot", {82, 297}, std::nullopt},
        {"board edge", {-1, 100}, std::nullopt},
        {"board edge, bottom", {200, 299}, std::nullopt},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarting clears the coloured spaces and the score of the row before. The beep count
        // belongs to the probe and not to the game, so it is set back by hand.
        startBoard(1);
        w->beeps = 0;
        // The fallback piece is only a placeholder for rows without a hit; it is not looked at
        // unless the row is playable.
        const Piece target = c.hit.value_or(Piece::pct1);
        const bool playable = c.hit && !isFixed(*c.hit);
        // Rows that are not playable also get a colour. Without one, a beep on the fixed piece
        // could come from the missing colour instead of from the piece.
        const std::optional<Colour> colour = playable ? allowedColour(target) : Colour::Red;
        EXPECT_TRUE(colour.has_value()) << "a colour the space takes on a fresh board";
        clickPalette(colour.value_or(Colour::Red));
        clickBoard(c.inner);
        if (playable) {
            EXPECT_EQ(colouredSpaces(), std::vector{spaceOf(target)});
            EXPECT_EQ(state().scoreText, "1");
            EXPECT_EQ(w->beeps, 0);
        } else {
            EXPECT_TRUE(colouredSpaces().empty());
            EXPECT_EQ(state().scoreText, "0");
            EXPECT_EQ(w->beeps, c.hit ? 1 : 0) << "a fixed piece beeps, a gap does not";
        }
    }
}

TEST_F(MainWindowTest, ColouringRepaintsJustTheSpaceAndRefusalsBeep)
{
    startBoard(1);
    clickBoard({116, 100});  // no colour chosen yet
    EXPECT_EQ(w->beeps, 1);
    const std::optional<Colour> c = allowedColour(Piece::pct22);
    ASSERT_TRUE(c.has_value());
    clickPalette(*c);
    // Repaints still due from the palette click and the new board are worked off before the
    // recorder is attached; otherwise they would count as painted by the board click.
    QCoreApplication::processEvents();

    PaintRecorder recorder;
    w->boardWidget()->installEventFilter(&recorder);
    clickBoard({113, 170});
    // Qt merely schedules a repaint when a widget is updated, so the events must run while the
    // recorder is still installed.
    QCoreApplication::processEvents();
    w->boardWidget()->removeEventFilter(&recorder);
    // The union of the rectangles of all the space's pieces, which is the most that one colouring
    // may repaint.
    QRegion space;
    for (Piece p : piecesOf(Space::pct22)) {
        space += boardPieceRect(p);
    }
    // Needed beside the next check, which would also hold if nothing had been painted at all.
    EXPECT_FALSE(recorder.painted.isEmpty());
    EXPECT_TRUE((recorder.painted - space).isEmpty()) << "painted beyond the space";
    EXPECT_EQ(boardAt({70, 264}), toQColor(*c)) << "pct40a, a piece of the same space";
    EXPECT_EQ(state().scoreText, "1");
    EXPECT_EQ(w->beeps, 1);

    clickBoard({113, 170});  // already coloured
    EXPECT_EQ(w->beeps, 2);
}

// ---- Board command and menus ----

TEST_F(MainWindowTest, BoardCommandFromEitherViewStartsAFreshGame)
{
    startBoard(3);
    EXPECT_TRUE(boardView());
    EXPECT_EQ(checkedBoards(), std::vector{3});
    // The wait pointer was in force when the board area was switched, and the next line shows that
    // it was taken off again once the command was done.
    EXPECT_EQ(w->pointerWhenBoardShown, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Leaves a coloured space and a chosen colour behind, so that the checks after the next board
    // command have something that must have been cleared.
    colourSpaceAt({116, 100}, Piece::pct13);
    clickPalette(Colour::Green);
    startBoard(5);
    EXPECT_TRUE(boardView());
    EXPECT_EQ(checkedBoards(), std::vector{5});
    EXPECT_TRUE(colouredSpaces().empty());
    EXPECT_EQ(state().scoreText, "0");
    EXPECT_EQ(state().currentColour, Colour::White);
    EXPECT_EQ(boardAt({116, 100}), toQColor(Colour::White));
    // Point 376, 30 lies on the left line of the fourth highlight frame: 160 + 3 x 72 = 376. The
    // background colour there means that the frame is gone.
    EXPECT_EQ(at({376, 30}), role(QPalette::Window)) << "the green frame shpGreen is hidden";
    EXPECT_EQ(boardAt({8, 60}), toQColor(regionColour(5, Space::A)));

    startBoard(5);  // the board in play again keeps its check mark
    EXPECT_EQ(checkedBoards(), std::vector{5});

    // Returns to the title view by way of the dialog, with the board's check mark still in place.
    // The next board command then starts from that view instead of from a running game.
    w->answer = DialogOutcome::PlayAgain;
    w->ShowWinDialog();
    EXPECT_TRUE(titleView());
    EXPECT_EQ(checkedBoards(), std::vector{5});
    startBoard(2);
    EXPECT_TRUE(boardView());
    EXPECT_EQ(checkedBoards(), std::vector{2});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, MenusHaveTheirCaptionsOrderAndCheckMarks)
{
    // Besides collecting the texts, the helper checks that each action, separators included, is
    // enabled and has no shortcut. Calling it for a menu thus tests more than the comparison
    // shows.
    auto captions = [](const QList<QAction*>& actions) {
        QStringList out;
        for (QAction* a : actions) {
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        }
        return out;
    };
    const QList<QAction*> bar = w->menuBar()->actions();
    // An ASSERT, because the entries are taken by index right after it and a shorter list would be
    // read past its end.
    ASSERT_EQ(captions(bar), (QStringList{"&Game", "&Help"}));
    const QList<QAction*> game = bar[0]->menu()->actions();
    ASSERT_EQ(captions(game), (QStringList{"&Board", "&Level", "-", "E&xit"}));
    EXPECT_EQ(game[3], w->exitAction());
    const QList<QAction*> boards = game[0]->menu()->actions();
    EXPECT_EQ(captions(boards), (QStringList{"&1", "&2", "&3", "&4", "&5", "&6", "&7"}));
    for (int n = 1; n <= kBoardCount; ++n) {
        EXPECT_EQ(boards[n - 1], w->boardAction(n));
        EXPECT_TRUE(boards[n - 1]->isCheckable());
        EXPECT_FALSE(boards[n - 1]->isChecked());
    }
    const QList<QAction*> levels = game[1]->menu()->actions();
    EXPECT_EQ(captions(levels), (QStringList{"&Normal", "&Advanced", "&Cheat"}));
    const QList<QAction*> help = bar[1]->menu()->actions();
    EXPECT_EQ(captions(help), (QStringList{"How to &Play"}));
    EXPECT_EQ(help[0], w->helpAction());

    EXPECT_TRUE(w->levelAction(Level::Normal)->isChecked());
}

TEST_F(MainWindowTest, ChoosingALevelRestartsTheGameInPlayAtThatLevel)
{
    // Returns all the checked levels, so comparing with a single one also shows that the check
    // marks exclude each other.
    auto checkedLevels = [&] {
        std::vector<Level> out;
        for (Level l : {Level::Normal, Level::Advanced, Level::Cheat}) {
            if (w->levelAction(l)->isChecked()) out.push_back(l);
        }
        return out;
    };
    // In the title view only the check mark moves; the next board starts at that level.
    w->levelAction(Level::Advanced)->trigger();
    EXPECT_EQ(checkedLevels(), std::vector{Level::Advanced});
    EXPECT_TRUE(w->titleWidget()->isVisibleTo(w.get()));
    startBoard(4);
    EXPECT_EQ(w->game().level(), Level::Advanced);

    // The checked entry again changes nothing.
    const Colour c = colourSpaceAt({116, 100}, Piece::pct13);
    // A restart would have made pct13 white again, so its colour surviving shows that the game
    // went on.
    w->levelAction(Level::Advanced)->trigger();
    EXPECT_EQ(state().colourOf(Piece::pct13), c);
    EXPECT_EQ(checkedLevels(), std::vector{Level::Advanced});

    // Another level restarts the board whose entry is checked.
    w->levelAction(Level::Cheat)->trigger();
    EXPECT_EQ(checkedLevels(), std::vector{Level::Cheat});
    EXPECT_EQ(w->game().level(), Level::Cheat);
    EXPECT_EQ(state().colourOf(Piece::pct13), Colour::White);
    EXPECT_EQ(state().currentColour, Colour::White);
    EXPECT_EQ(state().scoreText, "0");
    // The restart took board 4, the one in play, and the fixed pieces checked next carry that
    // board's region colours.
    EXPECT_EQ(checkedBoards(), std::vector{4});
    for (Piece p : kFixedPieces) EXPECT_EQ(state().colourOf(p), regionColour(4, spaceOf(p)));
}

// ---- Pointers ----

struct PointerCase {
    const char* what;
    QPoint client;
    enum Kind { Arrow, PaletteBrush, BoardBrush } kind;
};

TEST_F(MainWindowTest, PointerDependsOnThePlace)
{
    moveTo({300, 200});
    EXPECT_EQ(pointerAt(*w, {300, 200}).shape(), Qt::ArrowCursor) << "title picture";
    moveTo(paletteCentre(Colour::Red));
    EXPECT_EQ(pointerAt(*w, paletteCentre(Colour::Red)).shape(), Qt::ArrowCursor)
        << "title over a palette box";

    startBoard(1);
    colourSpaceAt({116, 100}, Piece::pct13);
    const qreal ratio = w->devicePixelRatioF();
    // Both brushes are bitmap pointers, so their shape is the same and only the hot spot tells
    // them apart. The ASSERT that the two differ keeps that comparison meaningful. They are made
    // for the window's own pixel ratio, to be comparable with what it shows.
    const QPoint paletteHot = paletteCursor(ratio).hotSpot();
    const QPoint boardHot = boardCursor(ratio).hotSpot();
    ASSERT_NE(paletteHot, boardHot);
    const QPoint b = kBoardInner;
    // The board widget's edge and its bottom row show the board's brush, while the pieces show an
    // arrow. The widget's last row is 64 + 302 - 1 = 365, so the point at y 368 is already
    // background.
    const PointerCase cases[] = {
        {"red palette box", paletteCentre(Colour::Red), PointerCase::PaletteBrush},
        {"green palette box edge", {384, 16},
         PointerCase::PaletteBrush},
        {"board bottom row", b + QPoint(300, 297), PointerCase::BoardBrush},
        {"white piece", b + QPoint(200, 100), PointerCase::Arrow},
        {"board edge", b + QPoint(-2, 100), PointerCase::BoardBrush},
        {"coloured piece", b + QPoint(116, 100), PointerCase::Arrow},
        {"bottom row dot", b + QPoint(82, 297), PointerCase::BoardBrush},
        {"fixed piece", b + QPoint(8, 60), PointerCase::Arrow},
        {"score frame", {60, 20}, PointerCase::Arrow},
        {"highlight frame place", {160, 30}, PointerCase::Arrow},
        {"background", {620, 30}, PointerCase::Arrow},
        {"below the board", {300, 368}, PointerCase::Arrow},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The move comes before the pointer is read, so that a pointer chosen in answer to mouse
        // movement is already up to date.
        moveTo(c.client);
        const QCursor shown = pointerAt(*w, c.client);
        if (c.kind == PointerCase::Arrow) {
            EXPECT_EQ(shown.shape(), Qt::ArrowCursor);
        } else {
            EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
            EXPECT_EQ(shown.hotSpot(), c.kind == PointerCase::PaletteBrush ? paletteHot : boardHot);
        }
    }
}

// ---- Help, exit and the dialogs ----

TEST_F(MainWindowTest, HelpWindowIsOneFreeWindowBroughtBack)
{
    EXPECT_EQ(w->helpWindow(), nullptr);
    w->helpAction()->trigger();
    HelpWindow* help = w->helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    // Having no parent is what makes it free: Qt would hide a child window together with its
    // parent, and the last part of this test expects it to stay open.
    EXPECT_EQ(help->parentWidget(), nullptr);
    help->close();
    w->helpAction()->trigger();
    // The same object comes back, so closing the help window hides it without destroying it, and
    // the pointer held here stays usable.
    EXPECT_EQ(w->helpWindow(), help);
    EXPECT_TRUE(help->isVisible());

    // Closing the main window through its frame leaves the help window open.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(help->isVisible());
    // Closing by the frame is not the Exit command: the main window goes away, but the ending
    // state that silences later dialogs is not entered.
    EXPECT_FALSE(w->isEnding());
}

TEST_F(MainWindowTest, ExitClosesEveryWindowAndSilencesTheRest)
{
    w->helpAction()->trigger();
    ASSERT_TRUE(w->helpWindow()->isVisible());
    startBoard(1);
    w->exitAction()->trigger();
    EXPECT_TRUE(w->isEnding());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->helpWindow()->isVisible());
    // Both calls arrive after the end has begun and must not reach the overrides, so the count
    // remains 0.
    w->ShowWinDialog();
    w->ShowLoseDialog("3", "x");
    EXPECT_EQ(w->dialogs, 0);
}

struct DialogCase {
    const char* what;
    bool win;
    DialogOutcome answer;
};

TEST_F(MainWindowTest, DialogOutcomesLeadBackToTitleOrEndOrNothing)
{
    // Both dialogs are paired with each of the three answers, since the outcome must lead to the
    // same result whichever dialog gave it.
    const DialogCase cases[] = {
        {"win, play again", true, DialogOutcome::PlayAgain},
        {"lose, play again", false, DialogOutcome::PlayAgain},
        {"win, dismissed", true, DialogOutcome::Dismissed},
        {"lose, dismissed", false, DialogOutcome::Dismissed},
        {"lose, quit", false, DialogOutcome::Quit},
        {"win, quit", true, DialogOutcome::Quit},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A window that has quit cannot serve the next row, so each row gets a new one. The new
        // window is built before the assignment destroys the old one, so the two exist together
        // for a moment.
        w = std::make_unique<ProbeWindow>();
        w->show();
        startBoard(2);
        colourSpaceAt({116, 100}, Piece::pct13);
        w->helpAction()->trigger();  // another window in front
        // Waits until the help window is really the active one. Otherwise the main window might
        // still be active, and the later check that Play again brings it to the front would prove
        // nothing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w->helpWindow()));
        w->answer = c.answer;
        if (c.win) {
            w->ShowWinDialog();
        } else {
            w->ShowLoseDialog("1", "Better luck next time");
            EXPECT_EQ(w->dialogScore, "1");
            EXPECT_EQ(w->dialogComment, "Better luck next time");
        }
        EXPECT_EQ(w->dialogs, 1);
        // Holds for all three outcomes: even after Play again or Quit the board just played keeps
        // its check mark.
        EXPECT_EQ(checkedBoards(), std::vector{2});
        switch (c.answer) {
        case DialogOutcome::PlayAgain:
            EXPECT_TRUE(titleView());
            EXPECT_EQ(state().scoreText, "0");
            EXPECT_TRUE(colouredSpaces().empty());
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get())) << "brought to the front";
            break;
        case DialogOutcome::Dismissed:
            EXPECT_TRUE(boardView());
            // The one space coloured before the dialog still counts, so a dismissed dialog leaves
            // the game as it was.
            EXPECT_EQ(state().scoreText, "1");
            EXPECT_TRUE(w->isVisible());
            break;
        case DialogOutcome::Quit:
            EXPECT_TRUE(w->isEnding());
            EXPECT_FALSE(w->isVisible());
            // The help window is hidden but its object still exists, so it can be asked here after
            // the main window has ended.
            EXPECT_FALSE(w->helpWindow()->isVisible());
            break;
        }
    }
}

}  // namespace
}  // namespace pigmora::ui
