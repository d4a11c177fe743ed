// High-density screens: the whole binary runs on a screen of device pixel ratio 2, and the views
// are also rendered into pixmaps of other ratios, as after a move to another screen. Every edge
// must land on whole device pixels (each logical pixel one uniform block), and pictures and text
// must be drawn for the surface, never a bitmap of another density scaled to fit. Run once more
// on a real X server (hidpi_x11), it also checks the pointers as the server shows them.

#include "common/board_geometry.h"
#include "widgets/board_widget.h"
#include "qt_app.h"
#include "dialogs/end_dialogs.h"
#include "dialogs/help_window.h"
#include "window/main_window.h"
#include "pictures/pictures.h"
#include "test_support.h"
#include "common/to_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLibrary>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace pigmora::ui {
namespace {

using testing_support::logicalPixel;

const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>(
    [] {
        if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    }));

// ---- Images ----

// A widget rendered into a pixmap of the given ratio, in plain RGB.
QImage renderAt(QWidget& widget, qreal ratio)
{
    QPixmap pixmap(widget.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::magenta);
    widget.render(&pixmap);
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

int ratioOf(const QImage& image) { return qRound(image.devicePixelRatio()); }

// How many logical pixels of an area are not one uniform block.
int mixedBlocks(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += logicalPixel(image, {x, y}).isValid() ? 0 : 1;
        }
    }
    return n;
}

// A one-ratio image with every pixel made an r x r block: what an upscaled bitmap looks like.
QImage blownUp(const QImage& image, int r)
{
    QImage out(image.size() * r, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, image.pixel(x / r, y / r));
    }
    out.setDevicePixelRatio(r);
    return out;
}

QImage deviceCrop(const QImage& image, const QRect& logical)
{
    const int r = ratioOf(image);
    QImage out = image.copy(QRect(logical.topLeft() * r, logical.size() * r));
    out.setDevicePixelRatio(r);
    return out;
}

// A picture of the given ratio laid over a plain background, as a widget paints it.
QImage over(const QPixmap& picture, const QColor& background)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(picture.devicePixelRatio());
    out.fill(background);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, picture);
    painter.end();
    return out;
}

// ---- The surfaces a view is checked on ----

struct Surface {
    const char* name;
    qreal ratio;  // 0: the screen's own, by grab()
};

void PrintTo(const Surface& s, std::ostream* os) { *os << s.name; }

const Surface kSurfaces[] = {
    {"grab", 0},
    {"render1", 1},
    {"render2", 2},
    {"render3", 3},
};

QImage shoot(QWidget& widget, const Surface& surface)
{
    if (surface.ratio == 0) {
        QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        image.setDevicePixelRatio(widget.devicePixelRatioF());
        return image;
    }
    return renderAt(widget, surface.ratio);
}

class HiDpi : public testing::TestWithParam<Surface> {
protected:
    void SetUp() override
    {
        w = std::make_unique<MainWindow>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }

    QColor role(QPalette::ColorRole r) const { return QColor(w->palette().color(r).rgb()); }

    // Board 1 with pct13 (a line border) blue and pct6 (a sunken edge) yellow; blue chosen.
    void playSomeSpaces()
    {
        w->boardAction(1)->trigger();
        w->game().ClickPalette(Colour::Yellow);
        w->game().ClickPiece(Piece::pct6);
        w->game().ClickPalette(Colour::Blue);
        w->game().ClickPiece(Piece::pct13);
        ASSERT_EQ(w->game().state().colourOf(Piece::pct13), Colour::Blue);
        ASSERT_EQ(w->game().state().colourOf(Piece::pct6), Colour::Yellow);
    }

    std::unique_ptr<MainWindow> w;
};

// ---- The window on the double-density screen ----

TEST(DoubleDensityScreen, WindowIsTwiceTheSizeWithPointersAndIconForTheScreen)
{
    MainWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.screen()->devicePixelRatio(), 2.0) << "runs on a screen of ratio 2";
    EXPECT_EQ(w.windowHandle()->devicePixelRatio(), 2.0);

    const QPixmap client = w.centralWidget()->grab();
    EXPECT_EQ(client.devicePixelRatio(), 2.0);
    EXPECT_EQ(client.size(), QSize(644, 371) * 2);

    // The brushes are drawn for the screen, not blown up from one-ratio bitmaps.
    const QList<QAbstractButton*> boxes = w.centralWidget()->findChildren<QAbstractButton*>();
    ASSERT_EQ(boxes.size(), 4);
    for (const QAbstractButton* box : boxes) {
        const QPixmap brush = box->cursor().pixmap();
        EXPECT_EQ(brush.devicePixelRatio(), 2.0) << box->objectName().toStdString();
        EXPECT_EQ(brush.toImage(), paletteCursor(2).pixmap().toImage())
            << box->objectName().toStdString();
    }
    w.boardAction(1)->trigger();
    QTest::mouseMove(w.windowHandle(), w.boardWidget()->mapTo(&w, QPoint(1, 100)));
    // On a real X server the move comes back as an event of its own, later on a busy machine.
    static_cast<void>(QTest::qWaitFor(
        [&w] { return w.boardWidget()->cursor().shape() == Qt::BitmapCursor; }, 5000));
    const QPixmap boardBrush = w.boardWidget()->cursor().pixmap();
    EXPECT_EQ(boardBrush.devicePixelRatio(), 2.0);
    EXPECT_EQ(boardBrush.toImage(), boardCursor(2).pixmap().toImage());

    // The icon has a drawing of its own for every size the screen asks for.
    for (const int logical : {16, 32}) {
        const QImage icon = w.windowIcon().pixmap(QSize(logical, logical), 2.0).toImage();
        EXPECT_EQ(icon.convertToFormat(QImage::Format_RGB32),
                  iconImage(2 * logical).convertToFormat(QImage::Format_RGB32))
            << logical;
    }
}

// The pointer the X server shows, read back through its XFixes extension: the image in device
// pixels and the hot spot that clicks land on. The libraries are looked up at run time, so the
// test needs no X development files.
struct ServerPointer {
    QImage image;
    QPoint hotSpot;
};

class XFixes {
public:
    XFixes()
    {
        open_ = reinterpret_cast<OpenDisplay>(x11_.resolve("XOpenDisplay"));
        close_ = reinterpret_cast<CloseDisplay>(x11_.resolve("XCloseDisplay"));
        free_ = reinterpret_cast<Free>(x11_.resolve("XFree"));
        image_ = reinterpret_cast<GetCursorImage>(xfixes_.resolve("XFixesGetCursorImage"));
        if (open_ && close_ && free_ && image_) display_ = open_(nullptr);
    }
    ~XFixes()
    {
        if (display_ != nullptr) close_(display_);
    }
    XFixes(const XFixes&) = delete;
    XFixes& operator=(const XFixes&) = delete;

    bool available() const { return display_ != nullptr; }
    ServerPointer pointer() const
    {
        ServerPointer out;
        CursorImage* c = image_(display_);
        if (c == nullptr) return out;
        out.image = QImage(c->width, c->height, QImage::Format_ARGB32);
        for (int y = 0; y < c->height; ++y) {
            for (int x = 0; x < c->width; ++x) {
                out.image.setPixel(x, y, static_cast<QRgb>(c->pixels[y * c->width + x]));
            }
        }
        out.hotSpot = {c->xhot, c->yhot};
        free_(c);
        return out;
    }

private:
    // XFixesCursorImage, as the extension's header lays it out.
    struct CursorImage {
        short x, y;
        unsigned short width, height;
        unsigned short xhot, yhot;
        unsigned long serial;
        unsigned long* pixels;
        unsigned long atom;
        const char* name;
    };
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using Free = int (*)(void*);
    using GetCursorImage = CursorImage* (*)(void*);

    QLibrary x11_{QStringLiteral("X11"), 6};
    QLibrary xfixes_{QStringLiteral("Xfixes"), 3};
    OpenDisplay open_ = nullptr;
    CloseDisplay close_ = nullptr;
    Free free_ = nullptr;
    GetCursorImage image_ = nullptr;
    void* display_ = nullptr;
};

TEST(DoubleDensityScreen, BrushTipIsWhereTheXServerLandsClicks)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs the X11 platform: hidpi_x11 runs this under Xvfb";
    }
    const XFixes server;
    ASSERT_TRUE(server.available()) << "no XFixes on the X server";
    MainWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.boardAction(1)->trigger();

    struct Case {
        const char* what;
        QWidget* widget;
        QPoint at;  // in the widget
        QPoint tip;  // logical
    };
    QWidget* red = w.centralWidget()->childAt(QPoint(192, 32));  // the middle of pctRed
    ASSERT_NE(red, nullptr);
    const Case cases[] = {
        {"palette box", red, {24, 16}, {4, 5}},
        {"board edge", w.boardWidget(), {1, 100}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QCursor::setPos(c.widget->mapToGlobal(c.at));
        ServerPointer seen;
        const bool brush = QTest::qWaitFor([&] {
            seen = server.pointer();
            return seen.image.size() == QSize(64, 64);
        });
        EXPECT_TRUE(brush) << "the brush, 32 x 32 drawn as 64 x 64, never became the pointer";
        if (!brush) continue;
        // The tip is drawn on the hot spot's device pixels, and clicks land there.
        EXPECT_EQ(seen.hotSpot, c.tip * 2);
        EXPECT_EQ(seen.image.pixel(seen.hotSpot), qRgba(0, 0, 0, 255)) << "opaque black";
        QCursor::setPos(w.centralWidget()->mapToGlobal(QPoint(620, 30)));
        (void)QTest::qWaitFor([&] { return server.pointer().image.size() != QSize(64, 64); });
    }
}

// ---- Board ----

struct EdgeCase {
    const char* what;
    QPoint at;  // in the board widget
    QColor colour;
};

TEST_P(HiDpi, BoardEdgesLandOnWholeDevicePixels)
{
    playSomeSpaces();
    BoardWidget& board = *w->boardWidget();
    const QImage image = shoot(board, GetParam());
    const int r = ratioOf(image);
    ASSERT_EQ(image.size(), board.size() * r);

    // The board is drawn in whole logical pixels only: exactly the one-ratio drawing with every
    // pixel an r x r block, so no colour between two neighbours anywhere.
    EXPECT_EQ(mixedBlocks(image, board.rect()), 0);
    EXPECT_TRUE(image == blownUp(renderAt(board, 1), r)) << "differs from the one-ratio drawing";
    std::set<QRgb> allowed{QColor(Qt::black).rgb(),      role(QPalette::Dark).rgb(),
                           role(QPalette::Shadow).rgb(),  role(QPalette::Light).rgb(),
                           role(QPalette::Mid).rgb()};
    for (const Rgb v : kColourRgb) allowed.insert(qRgb(v.red, v.green, v.blue));
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
    }
    for (const QRgb c : seen) {
        EXPECT_TRUE(allowed.count(c) == 1) << "blended colour " << std::hex << c;
    }

    // The line of pct13 and the sunken edge of pct6, where each is the topmost piece, and the
    // board area's own edge: each edge pixel and its neighbours one clean block each.
    const QRect line = boardPieceRect(Piece::pct13);
    const QRect sunken = boardPieceRect(Piece::pct6);
    const int lineX = line.left() + 8;
    const int sunkenX = sunken.center().x();
    const std::pair<QPoint, Piece> onTop[] = {
        {{lineX, line.top()}, Piece::pct13},
        {{line.right(), line.center().y()}, Piece::pct13},
        {{sunkenX, sunken.top()}, Piece::pct6},
        {{sunken.right(), sunken.center().y()}, Piece::pct6},
    };
    for (const auto& [p, piece] : onTop) {
        EXPECT_EQ(boardPieceAt(p), piece) << "not on top at " << p.x() << "," << p.y();
    }
    const QColor blue = toQColor(Colour::Blue);
    const QColor yellow = toQColor(Colour::Yellow);
    const EdgeCase cases[] = {
        {"pct13's top line", {lineX, line.top()}, Qt::black},
        {"inside pct13's top line", {lineX, line.top() + 1}, blue},
        {"pct13's right line", {line.right(), line.center().y()}, Qt::black},
        {"inside pct13's right line", {line.right() - 1, line.center().y()}, blue},
        {"pct6's outer edge, top", {sunkenX, sunken.top()}, role(QPalette::Dark)},
        {"pct6's inner edge, top", {sunkenX, sunken.top() + 1}, role(QPalette::Shadow)},
        {"inside pct6's edge", {sunkenX, sunken.top() + 2}, yellow},
        {"pct6's inner edge, right", {sunken.right() - 1, sunken.center().y()},
         role(QPalette::Mid)},
        {"pct6's outer edge, right", {sunken.right(), sunken.center().y()}, role(QPalette::Light)},
        {"board edge, outer left", {0, 100}, role(QPalette::Dark)},
        {"board edge, inner left", {1, 100}, role(QPalette::Shadow)},
        {"board edge, inner right", {560, 100}, role(QPalette::Mid)},
        {"board edge, outer right", {561, 100}, role(QPalette::Light)},
        {"board edge, outer top", {300, 0}, role(QPalette::Dark)},
        {"board edge, outer bottom", {300, 301}, role(QPalette::Light)},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(logicalPixel(image, c.at), c.colour);
    }
}

// ---- Game strip ----

TEST_P(HiDpi, PaletteAndScoreFrameAreCrispAndTextIsDrawnForTheSurface)
{
    playSomeSpaces();
    w->ShowScore("38");
    QWidget& strip = *w->centralWidget();
    const QImage image = shoot(strip, GetParam());
    const int r = ratioOf(image);

    // pctRed's sunken edge and the frame round the chosen blue box.
    const QRect red(168, 16, 49, 33);
    EXPECT_EQ(mixedBlocks(image, red.adjusted(-2, -2, 2, 2)), 0) << "red palette box";
    EXPECT_EQ(logicalPixel(image, red.topLeft()), role(QPalette::Dark));
    EXPECT_EQ(logicalPixel(image, red.topLeft() + QPoint(1, 1)), role(QPalette::Shadow));
    EXPECT_EQ(logicalPixel(image, red.topLeft() + QPoint(2, 2)), toQColor(Colour::Red));
    EXPECT_EQ(logicalPixel(image, red.bottomRight() - QPoint(1, 1)), role(QPalette::Mid));
    EXPECT_EQ(logicalPixel(image, red.bottomRight()), role(QPalette::Light));
    EXPECT_EQ(logicalPixel(image, {red.left() - 1, 30}), role(QPalette::Window));
    const QRect blueFrame(232, 8, 65, 49);  // shpBlue
    EXPECT_EQ(mixedBlocks(image, blueFrame.adjusted(-2, -2, 2, 2)), 0) << "blue box with its frame";
    EXPECT_EQ(logicalPixel(image, {blueFrame.left(), 30}), QColor(Qt::black));
    EXPECT_EQ(logicalPixel(image, {blueFrame.left() + 1, 30}), role(QPalette::Window));

    // The score frame's outline, all four sides.
    const QRect frame(40, 8, 73, 33);  // Shape1
    for (const QRect side : {QRect(frame.left(), frame.top(), frame.width(), 1),
                             QRect(frame.left(), frame.bottom(), frame.width(), 1),
                             QRect(frame.left(), frame.top(), 1, frame.height()),
                             QRect(frame.right(), frame.top(), 1, frame.height())}) {
        for (int y = side.top(); y <= side.bottom(); ++y) {
            for (int x = side.left(); x <= side.right(); ++x) {
                EXPECT_EQ(logicalPixel(image, {x, y}), QColor(Qt::black)) << x << "," << y;
            }
        }
    }

    // "Score" and the score: inked, and at more than one ratio with detail finer than a logical
    // pixel, which no upscaled bitmap has.
    const QRect caption(48, 16, 38, 20);  // Label1
    const QRect score = w->scoreLabelRect();
    for (const QRect& text : {caption, score}) {
        SCOPED_TRACE(text.x());
        int ink = 0;
        for (int y = text.top(); y <= text.bottom(); ++y) {
            for (int x = text.left(); x <= text.right(); ++x) {
                ink += image.pixelColor(QPoint(x, y) * r) != role(QPalette::Window) ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0);
        if (r > 1) {
            EXPECT_GT(mixedBlocks(image, text), 0);
            const QImage upscaled = blownUp(deviceCrop(renderAt(strip, 1), text), r);
            EXPECT_FALSE(deviceCrop(image, text) == upscaled);
        }
    }
}

// ---- Title picture ----

TEST_P(HiDpi, TitlePictureIsTheDrawingForTheSurface)
{
    QWidget& strip = *w->centralWidget();
    const QImage image = shoot(strip, GetParam());
    const int r = ratioOf(image);
    const QImage picture = pictureImage(Picture::Title, r).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(kTitleWidth, kTitleHeight) * r);
    EXPECT_TRUE(deviceCrop(image, QRect(34, 2, kTitleWidth, kTitleHeight)).convertToFormat(
                    QImage::Format_RGB32) == picture)
        << "not the title picture drawn at ratio " << r;
    if (r > 1) {
        // The drawing itself has detail at device resolution.
        QImage detailed = picture;
        detailed.setDevicePixelRatio(r);
        EXPECT_GT(mixedBlocks(detailed, QRect(0, 0, kTitleWidth, kTitleHeight)), 1000);
    }
    // Its sunken edge.
    EXPECT_EQ(logicalPixel(image, {32, 0}), role(QPalette::Dark));
    EXPECT_EQ(logicalPixel(image, {33, 1}), role(QPalette::Shadow));
    EXPECT_EQ(logicalPixel(image, {574, 100}), role(QPalette::Mid));
    EXPECT_EQ(logicalPixel(image, {575, 100}), role(QPalette::Light));
    EXPECT_EQ(logicalPixel(image, {31, 100}), role(QPalette::Window));
}

// ---- Faces ----

struct FaceSeen {
    QImage image;
    QColor background;
};

TEST_P(HiDpi, FacesAreDrawnForTheSurface)
{
    struct Case {
        const char* what;
        Picture face;
        QPoint at;
        std::function<void()> open;  // opens the dialog, which is looked at and closed
    };
    FaceSeen seen;
    const Surface surface = GetParam();
    using testing_support::WhileModal;
    const auto look = [&](QDialog& d) {
        seen.image = shoot(d, surface);
        seen.background = QColor(d.palette().color(QPalette::Window).rgb());
    };
    const Case cases[] = {
        {"win dialog", Picture::Grin, {32, 24},
         [&] {
             WhileModal m(look);
             runWinDialog(w.get(), [] {});
         }},
        {"lose dialog", Picture::Straight, {8, 24},
         [&] {
             WhileModal m(look);
             runLoseDialog(w.get(), QStringLiteral("12"), QStringLiteral("Not bad"), [] {});
         }},
        {"help window", Picture::Smile, {48, 232},
         [&] {
             HelpWindow help;
             help.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
             seen.image = shoot(help, surface);
             seen.background = QColor(help.palette().color(QPalette::Window).rgb());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen = {};
        c.open();
        EXPECT_FALSE(seen.image.isNull()) << "never seen open";
        if (seen.image.isNull()) continue;
        const int r = ratioOf(seen.image);
        const QImage expected = over(QPixmap::fromImage(pictureImage(c.face, r)), seen.background);
        EXPECT_TRUE(deviceCrop(seen.image, QRect(c.at, QSize(32, 32))) == expected)
            << "not the face drawn at ratio " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, HiDpi, testing::ValuesIn(kSurfaces),
                         [](const testing::TestParamInfo<Surface>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace pigmora::ui
