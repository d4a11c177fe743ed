#include "pictures/drawing.h"

#include "colour.h"
#include "common/fonts.h"
#include "common/to_qt.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace pigmora::ui {

namespace {

// The pictures keep to the classic 16-colour palette.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kLightGrey(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kNavy(0, 0, 128);
const QColor kPurple(128, 0, 128);
const QColor kCyan(0, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);

// A transparent canvas of the given logical size at the device pixel ratio; a painter on it
// works in logical coordinates and lands on device pixels.
QImage canvas(int width, int height, qreal dpr)
{
    QImage img(QSize(width, height) * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    return img;
}

// ---- Title picture ----------------------------------------------------------------------------

// One edge between two bands: a gentle S sweeping from below the lower edge up past the upper
// right corner, moved by `shift` across the sweep; it starts and ends outside the picture.
// Straight runs continue it far enough for neighbouring edges to be joined into closed bands
// outside the picture, and no further: every unit of length outside costs stroking time.
QPainterPath bandEdge(qreal shift)
{
    // Across the sweep, slightly flattened so that the bands run more upwards than sideways.
    const QPointF across(0.78 * shift, 0.62 * shift);
    // The bands fan out a little towards the upper right.
    const QPointF fan(0.22 * shift, 0.18 * shift);

    const QPointF start = QPointF(10, 400) + across;
    const QPointF c1 = QPointF(70, 250) + across;
    const QPointF c2 = QPointF(150, 300) + across;
    const QPointF mid = QPointF(260, 200) + across + fan * 0.5;
    const QPointF c3 = QPointF(370, 100) + across + fan;
    const QPointF c4 = QPointF(440, 150) + across + fan;
    const QPointF end = QPointF(580, -30) + across + fan;

    const auto unit = [](QPointF v) { return v / std::hypot(v.x(), v.y()); };
    constexpr qreal kRun = 60;
    QPainterPath path(start - unit(c1 - start) * kRun);
    path.lineTo(start);
    path.cubicTo(c1, c2, mid);
    path.cubicTo(c3, c4, end);
    path.lineTo(end + unit(end - c4) * kRun);
    return path;
}

void drawBands(QPainter& p)
{
    const std::array<QColor, 6> colours{kRed, kYellow, toQColor(Colour::Green), kBlue, kPurple,
                                        kCyan};
    constexpr qreal kBandWidth = 62;
    constexpr int kFirst = -7;
    constexpr int kLast = 6;

    // Unsmoothed: the grey edges drawn next cover every border pixel, and a smoothed fill costs
    // ten times as much.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int k = kFirst; k <= kLast; ++k) {
        const QPainterPath upper = bandEdge(k * kBandWidth);
        const QPainterPath lower = bandEdge((k + 1) * kBandWidth);
        QPainterPath band = upper;
        band.connectPath(lower.toReversed());
        band.closeSubpath();
        const auto index = static_cast<std::size_t>(((k % 6) + 6) % 6);
        p.fillPath(band, colours[index]);
    }
    p.setRenderHint(QPainter::Antialiasing);
    QPen edge(kLightGrey, 4);
    edge.setCapStyle(Qt::FlatCap);
    p.setBrush(Qt::NoBrush);
    for (int k = kFirst; k <= kLast + 1; ++k) {
        p.setPen(edge);
        p.drawPath(bandEdge(k * kBandWidth));
    }
}

// The largest font no bigger than `pixels` whose rendering of `text` fits `width`.
QFont fitted(QFont font, int pixels, const QString& text, qreal width)
{
    for (; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

// The panel's texts with the fonts that fit them.
struct PanelText {
    QString text;
    QFont font;
};
struct PanelTexts {
    PanelText name;
    PanelText invitation;
    PanelText help;  // the pointer to the Help menu
};

constexpr QRectF kPanel(96, 104, 348, 164);

// Measuring the fonts is the slow part of the picture, so it comes first: drawn on a thread of
// its own at start-up (for a ratio the build did not store), the picture then readies the font
// database while the window is built.
PanelTexts panelTexts()
{
    const qreal textWidth = kPanel.width() - 28;
    const QString name = QStringLiteral("PIGMORA");
    QFont nameFont = uiFont(TextSize::Title, true);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    const QString invitation = QStringLiteral("Select a game board from the Game menu");
    const QString help = QStringLiteral("See Help for more information");
    return {{name, fitted(nameFont, 58, name, textWidth)},
            {invitation, fitted(uiFont(TextSize::Large, true), 18, invitation, textWidth)},
            {help, fitted(uiFont(TextSize::Medium), 14, help, textWidth)}};
}

// The white card: a soft drop shadow lifts it off the bands, a grey border and a light grey
// line inside frame it.
void drawPanelCard(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRect(kPanel.translated(5, 5));

    p.setBrush(kWhite);
    p.setPen(QPen(kGrey, 1));
    p.drawRect(kPanel.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(kLightGrey, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(kPanel.adjusted(4.5, 4.5, -4.5, -4.5));
}

// The name in navy over a light grey shadow.
void drawName(QPainter& p, const PanelText& name, const QRectF& box)
{
    p.setFont(name.font);
    p.setPen(kLightGrey);
    p.drawText(box.translated(2, 2), Qt::AlignCenter, name.text);
    p.setPen(kNavy);
    p.drawText(box, Qt::AlignCenter, name.text);
}

// A rule in the four playing colours, centred on the panel.
void drawColourRule(QPainter& p, qreal top)
{
    const qreal width = 176;
    const qreal left = kPanel.center().x() - width / 2;
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < kPlayingColours.size(); ++i) {
        p.setBrush(toQColor(kPlayingColours[i]));
        p.drawRect(QRectF(left + static_cast<qreal>(i) * width / 4, top, width / 4, 4));
    }
}

// One line of text centred across the panel in a box of the given top and height.
void drawPanelLine(QPainter& p, const PanelText& line, const QColor& colour, qreal top,
                   qreal height)
{
    p.setFont(line.font);
    p.setPen(colour);
    p.drawText(QRectF(kPanel.left(), top, kPanel.width(), height), Qt::AlignCenter, line.text);
}

// The card in the middle of the picture: the name, the colour rule under it, the invitation and
// the pointer to help.
void drawPanel(QPainter& p, const PanelTexts& texts)
{
    drawPanelCard(p);
    const QRectF nameBox(kPanel.left(), kPanel.top() + 14, kPanel.width(), 66);
    drawName(p, texts.name, nameBox);
    const qreal ruleTop = nameBox.bottom() + 4;
    drawColourRule(p, ruleTop);
    drawPanelLine(p, texts.invitation, kBlack, ruleTop + 14, 26);
    drawPanelLine(p, texts.help, QColor(64, 64, 64), ruleTop + 42, 22);
}

QImage drawTitle(qreal dpr)
{
    const PanelTexts texts = panelTexts();
    // Opaque all over: no alpha channel to clear, convert or blend.
    QImage img(QSize(kTitleWidth, kTitleHeight) * dpr, QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setClipRect(QRect(0, 0, kTitleWidth, kTitleHeight));
        p.fillRect(QRect(0, 0, kTitleWidth, kTitleHeight), kWhite);
        drawBands(p);
        drawPanel(p, texts);
    }
    return img;
}

// ---- Brush cursors ----------------------------------------------------------------------------

// The brush along its own axis: the tip at the origin, the handle running along +x. `length` is
// the distance from the tip to the end of the handle.
QPainterPath brushOutline(qreal length)
{
    QPainterPath path(QPointF(-0.6, 0));
    // Bristles: a pointed tip swelling to a full belly.
    path.cubicTo(QPointF(2, -0.6), QPointF(4, -3.4), QPointF(7.5, -3.4));
    path.lineTo(QPointF(9.5, -2.3));
    // Ferrule and handle, tapering to a rounded end.
    path.lineTo(QPointF(length - 2, -1.6));
    path.quadTo(QPointF(length, -1.6), QPointF(length, 0));
    path.quadTo(QPointF(length, 1.6), QPointF(length - 2, 1.6));
    path.lineTo(QPointF(9.5, 2.3));
    path.lineTo(QPointF(7.5, 3.4));
    path.cubicTo(QPointF(4, 3.4), QPointF(2, 0.6), QPointF(-0.6, 0));
    path.closeSubpath();
    return path;
}

// Turns every transparent pixel within `reach` pixels (in both directions) of a black one white:
// a crisp outline of even width all round, also where the drawing runs diagonally.
void outlineInWhite(QImage& img, int reach)
{
    const QImage ink = img.copy();
    const QRgb black = qRgba(0, 0, 0, 255);
    const QRgb white = qRgba(255, 255, 255, 255);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(ink.pixel(x, y)) != 0)
                continue;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx)
                    near = ink.valid(x + dx, y + dy) && ink.pixel(x + dx, y + dy) == black;
            if (near)
                img.setPixel(x, y, white);
        }
    }
}

QCursor brushCursor(QPoint hotSpot, qreal length, qreal dpr)
{
    QImage img = canvas(32, 32, dpr);
    {
        // Unsmoothed, like any pointer: pure black on a clean white edge.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The tip sits in the middle of the hot spot pixel; the brush lies down to the right.
        QTransform toPicture;
        toPicture.translate(hotSpot.x() + 0.5, hotSpot.y() + 0.5);
        toPicture.rotate(45);
        p.fillPath(toPicture.map(brushOutline(length)), kBlack);
        p.fillRect(QRectF(hotSpot, QSizeF(1, 1)), kBlack);
    }
    outlineInWhite(img, std::max(1, static_cast<int>(std::lround(dpr))));
    {
        // A white ring where the bristles meet the ferrule.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        QTransform toPicture;
        toPicture.translate(hotSpot.x() + 0.5, hotSpot.y() + 0.5);
        toPicture.rotate(45);
        p.setPen(QPen(kWhite, 1));
        p.drawLine(toPicture.map(QLineF(10, -2.2, 10, 2.2)));
    }
    // Qt's X11 platform gives the X server the hot spot unscaled, with the image in device pixels,
    // so there it is given in device pixels too; the other platforms scale it themselves.
    const QPoint spot = QGuiApplication::platformName() == QLatin1String("xcb")
                            ? QPoint(qRound(hotSpot.x() * dpr), qRound(hotSpot.y() * dpr))
                            : hotSpot;
    return QCursor(QPixmap::fromImage(img), spot.x(), spot.y());
}

// ---- Faces ------------------------------------------------------------------------------------

void drawGrin(QPainter& p)
{
    QPainterPath mouth(QPointF(6.5, 16.5));
    mouth.cubicTo(QPointF(11, 19.5), QPointF(21, 19.5), QPointF(25.5, 16.5));
    mouth.cubicTo(QPointF(24.5, 25.5), QPointF(20.5, 28.5), QPointF(16, 28.5));
    mouth.cubicTo(QPointF(11.5, 28.5), QPointF(7.5, 25.5), QPointF(6.5, 16.5));
    mouth.closeSubpath();
    p.fillPath(mouth, kBlack);

    // The tongue, red in the lowest part of the open mouth, inside a black lip line.
    QPainterPath inside;
    inside.addEllipse(QPointF(16, 28), 6.5, 5);
    QPainterPathStroker lip;
    lip.setWidth(2);
    const QPainterPath tongue = inside.intersected(mouth.subtracted(lip.createStroke(mouth)));
    p.fillPath(tongue, kRed);
}

void drawStraight(QPainter& p)
{
    QPen pen(kBlack, 2);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(QPointF(11, 22), QPointF(21, 22));
}

void drawSmile(QPainter& p)
{
    QPen pen(kBlack, 1.7);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath smile(QPointF(8.5, 18.5));
    smile.cubicTo(QPointF(11, 25.5), QPointF(21, 25.5), QPointF(23.5, 18.5));
    p.drawPath(smile);
}

// Every face: a yellow disc with two eyes; `mouth` draws what tells them apart.
QImage drawFace(void (*mouth)(QPainter&), qreal dpr)
{
    QImage img = canvas(32, 32, dpr);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kBlack, 1));
        p.setBrush(kYellow);
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));

        p.setPen(Qt::NoPen);
        p.setBrush(kBlack);
        p.drawEllipse(QPointF(11.5, 12), 1.9, 3.3);
        p.drawEllipse(QPointF(20.5, 12), 1.9, 3.3);

        mouth(p);
    }
    return img;
}

}  // namespace

QImage drawPicture(Picture picture, qreal dpr)
{
    switch (picture) {
    case Picture::Title: return drawTitle(dpr);
    case Picture::Grin: return drawFace(drawGrin, dpr);
    case Picture::Straight: return drawFace(drawStraight, dpr);
    case Picture::Smile: break;
    }
    return drawFace(drawSmile, dpr);
}

QImage iconImage(int size)
{
    QImage img(size, size, QImage::Format_RGB32);
    const int line = std::max(1, size / 32);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        const qreal s = size;
        const QPointF centre(s / 2, s / 2);
        // Without antialiasing a pixel belongs to the triangle that holds its centre; the centres
        // that lie exactly on a diagonal are covered by the black lines below.
        const auto triangle = [&](QColor colour, QPointF a, QPointF b) {
            p.setBrush(colour);
            const std::array<QPointF, 3> corners{a, centre, b};
            p.drawPolygon(corners.data(), 3);
        };
        p.fillRect(img.rect(), toQColor(Colour::Red));
        triangle(toQColor(Colour::Red), QPointF(0, s), QPointF(0, 0));
        triangle(toQColor(Colour::Blue), QPointF(0, 0), QPointF(s, 0));
        triangle(toQColor(Colour::Green), QPointF(s, 0), QPointF(s, s));
        triangle(toQColor(Colour::Yellow), QPointF(s, s), QPointF(0, s));

        // The diagonals, row by row: `line` pixels wide, the same on both so the icon stays
        // mirror symmetric.
        const int back = (line - 1) / 2;
        for (int y = 0; y < size; ++y) {
            p.fillRect(QRect(y - back, y, line, 1), kBlack);
            p.fillRect(QRect(size - 1 - y - (line - 1 - back), y, line, 1), kBlack);
        }
    }
    return img;
}

QIcon windowIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(iconImage(size)));
    return icon;
}

QCursor paletteCursor(qreal dpr) { return brushCursor(QPoint(4, 5), 30, dpr); }

QCursor boardCursor(qreal dpr) { return brushCursor(QPoint(2, 3), 35, dpr); }

qreal paintedRatio(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine != nullptr ? engine->paintDevice() : painter.device();
    return device != nullptr ? device->devicePixelRatioF() : 1.0;
}

}  // namespace pigmora::ui
