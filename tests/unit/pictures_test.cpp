/*
 * Checks the pictures drawn in code: the icon, the faces, the title and the brush cursors. It
 * compares chosen or all pixels with expected colours, and compares the copies stored at build
 * time with a new drawing. Positions are mostly given in logical pixels and multiplied by the
 * device pixel ratio to find the pixel to read. The stored-file tests also damage a valid file in
 * several ways and expect a null image back. Tests of the last group run once for each ratio, 1
 * and 2.
 */
#include "pictures/pictures.h"
#include "pictures/stored_file.h"
#include "qt_app.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace pigmora::ui {
namespace {

// Registered while statics are initialised, so it is in place before the tests run; pixmaps and
// cursors need a QGuiApplication. GoogleTest takes ownership of the environment and deletes it.
const auto* const kGui =
    testing::AddGlobalTestEnvironment(new QtAppEnvironment<QGuiApplication>);

QColor pixel(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// ---- Icon ----

TEST(Icon, ThirtyTwoPixelsHasCrispTrianglesAndDiagonals)
{
    const QImage icon = iconImage(32);
    ASSERT_EQ(icon.size(), QSize(32, 32));

    // Every pixel exactly: the diagonals one pixel wide, the triangles without any smear.
    const auto expected = [](int x, int y) {
        // The diagonals come first, because the comparisons below only sort out pixels lying off
        // them. Pixel (5, 20) has sum 25 and x below y, so it is in the red left triangle; (25,
        // 20) has sum 45 and x above y, so it is in the green right one.
        if (x == y || x + y == 31)
            return QColor(Qt::black);
        if (x + y < 31)
            return x < y ? QColor(255, 0, 0) : QColor(0, 0, 255);
        return x > y ? QColor(0, 255, 0) : QColor(255, 255, 0);
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(pixel(icon, x, y), expected(x, y)) << "at " << x << ", " << y;
}

TEST(Icon, EverySizeIsOpaqueAndKeepsItsColours)
{
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        // A known 32-bit format with alpha lets qAlpha read the raw pixels below.
        const QImage icon = iconImage(size).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(size, size));
        int transparent = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                transparent += qAlpha(icon.pixel(x, y)) != 255;
        EXPECT_EQ(transparent, 0);

        // The middle of each edge is as far as an edge pixel can be from both diagonals, so it
        // shows the pure triangle colour even at size 16, where this is pixel 8.
        const int mid = size / 2;
        EXPECT_EQ(pixel(icon, 0, mid), QColor(255, 0, 0));
        EXPECT_EQ(pixel(icon, mid, 0), QColor(0, 0, 255));
        EXPECT_EQ(pixel(icon, size - 1, mid), QColor(0, 255, 0));
        EXPECT_EQ(pixel(icon, mid, size - 1), QColor(255, 255, 0));
        EXPECT_EQ(pixel(icon, 0, 0), QColor(Qt::black));
        EXPECT_EQ(pixel(icon, size - 1, size - 1), QColor(Qt::black));
        EXPECT_EQ(pixel(icon, size - 1, 0), QColor(Qt::black));
    }
}

TEST(Icon, WindowIconOffersThirtyTwoPixels)
{
    const QIcon icon = windowIcon();
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    // The ratio of 1.0 keeps the pixmap at 32 device pixels whatever the screen. Both sides are
    // converted because images in different formats do not compare equal.
    EXPECT_EQ(icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_RGB32),
              iconImage(32).convertToFormat(QImage::Format_RGB32));
}

// ---- Pictures stored at build time ----

// Pixel for pixel what the drawing code gives at the same ratio, so that the stored copies cannot
// drift from it; what the game shows at those ratios is that picture too.
TEST(StoredPictures, EqualTheDrawingAtTheRatiosTheTestsUse)
{
    for (const Picture picture : kPictures) {
        for (const int ratio : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << "picture " << static_cast<int>(picture) << " at "
                                              << ratio);
            const QImage stored = storedImage(picture, ratio);
            // A null image would make the comparisons below meaningless, so the test stops here.
            ASSERT_FALSE(stored.isNull());
            const QImage drawn = drawPicture(picture, ratio);
            EXPECT_EQ(stored.format(), drawn.format());
            // Comparing two images covers size, format and pixels but not the ratio, which
            // therefore needs its own check.
            EXPECT_EQ(stored.devicePixelRatio(), drawn.devicePixelRatio());
            EXPECT_TRUE(stored == drawn);
            const QImage shown = pictureImage(picture, ratio);
            EXPECT_EQ(shown.format(), drawn.format());
            EXPECT_EQ(shown.devicePixelRatio(), ratio);
            EXPECT_TRUE(shown == drawn);
        }
    }
}

TEST(StoredPictures, OtherRatiosAreDrawnAtRunTime)
{
    for (const qreal ratio : {1.5, 3.0}) {
        SCOPED_TRACE(ratio);
        // A null result is how storedImage says that it has no copy at this ratio; pictureImage
        // must then still return a picture.
        for (const Picture picture : kPictures)
            EXPECT_TRUE(storedImage(picture, ratio).isNull());
        const QImage title = pictureImage(Picture::Title, ratio);
        EXPECT_EQ(title.size(), QSize(kTitleWidth, kTitleHeight) * ratio);
        EXPECT_EQ(title.devicePixelRatio(), ratio);
        EXPECT_TRUE(title == drawPicture(Picture::Title, ratio));
        for (const Picture face : {Picture::Grin, Picture::Straight, Picture::Smile}) {
            const QImage img = pictureImage(face, ratio);
            // At ratio 1.5 a face is 48 pixels wide and high, at 3.0 it is 96.
            EXPECT_EQ(img.size(), QSize(32, 32) * ratio);
            EXPECT_TRUE(img == drawPicture(face, ratio));
        }
    }
}

// The file the build stores a picture in gives back the same image, and nothing from bytes that
// are not such a file.
TEST(StoredPictures, FileRoundTripsAndRejectsWhatIsNotOne)
{
    for (const Picture picture : {Picture::Title, Picture::Smile}) {
        SCOPED_TRACE(static_cast<int>(picture));
        const QImage drawn = drawPicture(picture, 2);
        const QByteArray file = storedPictureFile(drawn);
        const QImage back = storedPictureImage(file, 2);
        EXPECT_EQ(back.format(), drawn.format());
        EXPECT_EQ(back.devicePixelRatio(), 2);
        EXPECT_TRUE(back == drawn);
        // Pixels that do not start on a word boundary are read all the same.
        QByteArray shifted = '-' + file;
        const QImage fromShifted =
            storedPictureImage(QByteArray::fromRawData(shifted.constData() + 1, file.size()), 2);
        EXPECT_TRUE(fromShifted == drawn);

        // One byte missing and one byte extra are both refused, so the length has to match
        // exactly.
        EXPECT_TRUE(storedPictureImage(file.first(file.size() - 1), 2).isNull());  // cut short
        EXPECT_TRUE(storedPictureImage(file + '\0', 2).isNull());               // too long
        EXPECT_TRUE(storedPictureImage(file.first(15), 2).isNull());             // no header
        QByteArray badFormat = file;
        // NImageFormats is one past the last valid format, the smallest number that has to be
        // refused.
        badFormat[12] = static_cast<char>(QImage::NImageFormats);
        EXPECT_TRUE(storedPictureImage(badFormat, 2).isNull());
        // One pixel wider than its lines hold, with the length still right.
        QByteArray tooWide = file;
        // The file begins with the width as a little-endian 32-bit number. Calling data() gives
        // the copy its own bytes, so the original file stays as it was.
        qToLittleEndian(static_cast<quint32>(drawn.width() + 1), tooWide.data());
        EXPECT_TRUE(storedPictureImage(tooWide, 2).isNull());
    }
    EXPECT_TRUE(storedPictureImage(QByteArray(), 1).isNull());
    // Each picture and ratio has a file of its own.
    EXPECT_EQ(storedPictureName(Picture::Title, 2), QStringLiteral("title@2x"));
    EXPECT_NE(storedPictureName(Picture::Grin, 1), storedPictureName(Picture::Smile, 1));
    EXPECT_NE(storedPictureName(Picture::Grin, 1), storedPictureName(Picture::Grin, 2));
}

// ---- Faces, title, cursors at both pixel ratios ----

class AtPixelRatio : public testing::TestWithParam<int> {};

TEST_P(AtPixelRatio, FacesAreYellowDiscsWithTransparentCorners)
{
    const int dpr = GetParam();
    for (const Picture face : {Picture::Grin, Picture::Straight, Picture::Smile}) {
        SCOPED_TRACE(static_cast<int>(face));
        const QPixmap pm = QPixmap::fromImage(pictureImage(face, dpr));
        EXPECT_EQ(pm.deviceIndependentSize().toSize(), QSize(32, 32));
        EXPECT_EQ(pm.size(), QSize(32, 32) * dpr);
        const QImage img = pm.toImage();
        // Index of the last device pixel in a row or column: 31 at ratio 1, 63 at ratio 2.
        const int last = 32 * dpr - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
            EXPECT_EQ(img.pixelColor(corner).alpha(), 0) << corner.x() << ", " << corner.y();
        // Forehead and cheek.
        EXPECT_EQ(img.pixelColor(16 * dpr, 6 * dpr), QColor(255, 255, 0));
        EXPECT_EQ(img.pixelColor(7 * dpr, 12 * dpr), QColor(255, 255, 0));
        // An eye.
        EXPECT_EQ(img.pixelColor(11 * dpr, 12 * dpr), QColor(Qt::black));
    }
}

TEST_P(AtPixelRatio, FacesDifferByTheirMouths)
{
    const int dpr = GetParam();
    const QImage grin = pictureImage(Picture::Grin, dpr);
    const QImage straight = pictureImage(Picture::Straight, dpr);
    const QImage smile = pictureImage(Picture::Smile, dpr);
    EXPECT_NE(grin, straight);
    EXPECT_NE(straight, smile);
    EXPECT_NE(grin, smile);
    // The open grin is red at its lowest part.
    EXPECT_EQ(grin.pixelColor(16 * dpr, 25 * dpr), QColor(255, 0, 0));
    EXPECT_EQ(straight.pixelColor(16 * dpr, 21 * dpr), QColor(Qt::black));
}

TEST_P(AtPixelRatio, TitlePictureIsDrawnAtDeviceResolution)
{
    const int dpr = GetParam();
    const QPixmap pm = QPixmap::fromImage(pictureImage(Picture::Title, dpr));
    EXPECT_EQ(pm.size(), QSize(kTitleWidth, kTitleHeight) * dpr);
    EXPECT_EQ(pm.deviceIndependentSize().toSize(), QSize(kTitleWidth, kTitleHeight));
    const QImage img = pm.toImage();
    // Taken from the device size, so the corners are the real ones at both ratios. Unlike the
    // faces, the title must be opaque there.
    const int right = img.width() - 1;
    const int bottom = img.height() - 1;
    for (const QPoint at : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        EXPECT_EQ(img.pixelColor(at).alpha(), 255) << at.x() << ", " << at.y();
}

TEST_P(AtPixelRatio, CursorTipsSitOnTheirHotSpots)
{
    const int dpr = GetParam();
    struct Case {
        const char* name;
        QCursor cursor;
        QPoint hotSpot;
    };
    // Hot spots are in logical pixels and so are the same at both ratios. The tip of the palette
    // cursor, (4, 5), is read at (8, 10) at ratio 2.
    const Case cases[] = {
        {"palette", paletteCursor(dpr), QPoint(4, 5)},
        {"board", boardCursor(dpr), QPoint(2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(c.cursor.hotSpot(), c.hotSpot);
        const QPixmap pm = c.cursor.pixmap();
        EXPECT_EQ(pm.deviceIndependentSize().toSize(), QSize(32, 32));
        const QImage img = pm.toImage();
        EXPECT_EQ(img.pixelColor(c.hotSpot * dpr), QColor(Qt::black));
        // Nothing of the brush lies above or to the left of its tip but the outline.
        for (int y = 0; y < (c.hotSpot.y() - 1) * dpr; ++y)
            for (int x = 0; x < 32 * dpr; ++x)
                EXPECT_EQ(img.pixelColor(x, y).alpha(), 0) << x << ", " << y;
        EXPECT_EQ(img.pixelColor(0, 31 * dpr).alpha(), 0);
        EXPECT_EQ(img.pixelColor(31 * dpr, 0).alpha(), 0);
    }
    // The board's brush is the longer drawing.
    const auto inked = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y).alpha() > 0;
        return n;
    };
    EXPECT_GT(inked(boardCursor(dpr).pixmap().toImage()),
              inked(paletteCursor(dpr).pixmap().toImage()));
}

// Runs every AtPixelRatio test twice. The number at the end of a test's name is the position in
// this list, so /0 is ratio 1 and /1 is ratio 2.
INSTANTIATE_TEST_SUITE_P(Dpr, AtPixelRatio, testing::Values(1, 2));

}  // namespace
}  // namespace pigmora::ui
