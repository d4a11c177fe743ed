#include "widgets/board_widget.h"

#include "common/layout.h"
#include "common/to_qt.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <array>

namespace pigmora::ui {

namespace {

constexpr int kEdge = layout::kSunkenEdge;

// The pieces fill the inner area that the layout leaves inside the edge.
static_assert(layout::kBoardInnerSize.width == kInnerWidth / kTwipsPerPixel &&
              layout::kBoardInnerSize.height == kInnerHeight / kTwipsPerPixel);

}  // namespace

void drawSunkenEdge(QPainter& painter, const QRect& r, const QPalette& palette)
{
    const int x = r.x();
    const int y = r.y();
    const int w = r.width();
    const int h = r.height();
    // The outer ring, then the inner one: shadow above and left, light below and right. The inner
    // light ring takes the mid tone, as the classic 3D edge does, so that the edge still shows
    // against a white piece or box beside it.
    painter.fillRect(x, y, w - 1, 1, palette.color(QPalette::Dark));
    painter.fillRect(x, y + 1, 1, h - 2, palette.color(QPalette::Dark));
    painter.fillRect(x, y + h - 1, w, 1, palette.color(QPalette::Light));
    painter.fillRect(x + w - 1, y, 1, h - 1, palette.color(QPalette::Light));
    painter.fillRect(x + 1, y + 1, w - 3, 1, palette.color(QPalette::Shadow));
    painter.fillRect(x + 1, y + 2, 1, h - 4, palette.color(QPalette::Shadow));
    painter.fillRect(x + 1, y + h - 2, w - 2, 1, palette.color(QPalette::Mid));
    painter.fillRect(x + w - 2, y + 1, 1, h - 3, palette.color(QPalette::Mid));
}

void drawOutline(QPainter& painter, const QRect& r, const QColor& colour)
{
    painter.fillRect(r.x(), r.y(), r.width(), 1, colour);
    painter.fillRect(r.x(), r.y() + r.height() - 1, r.width(), 1, colour);
    painter.fillRect(r.x(), r.y() + 1, 1, r.height() - 2, colour);
    painter.fillRect(r.x() + r.width() - 1, r.y() + 1, 1, r.height() - 2, colour);
}

BoardWidget::BoardWidget(const GameState& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setFixedSize(layout::kBoardRect.width, layout::kBoardRect.height);
    setMouseTracking(true);
    // Everything inside is painted on every paint event.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect BoardWidget::innerRect()
{
    return {QPoint(kEdge, kEdge), QSize(layout::kBoardInnerSize.width, layout::kBoardInnerSize.height)};
}

QRect BoardWidget::pieceRect(Piece piece)
{
    const Rect& r = info(piece).rect;
    return {kEdge + r.left / kTwipsPerPixel, kEdge + r.top / kTwipsPerPixel, r.width / kTwipsPerPixel,
            r.height / kTwipsPerPixel};
}

std::optional<Piece> BoardWidget::pieceAt(QPoint widgetPos)
{
    // Assistive tools may ask for any point, up to the ends of the int range: it is tested against
    // the inner area before anything is computed from it.
    if (!innerRect().contains(widgetPos)) return std::nullopt;
    return pieceAtPixel(widgetPos.x() - kEdge, widgetPos.y() - kEdge);
}

void BoardWidget::showSpace(Space space)
{
    QRegion changed;
    for (Piece p : piecesOf(space)) {
        changed += pieceRect(p);
    }
    update(changed & innerRect());
    emit spaceShown(space);
}

void BoardWidget::showAllSpaces()
{
    update();
    emit allSpacesShown();
}

void BoardWidget::setBrushCursor(const QCursor& cursor)
{
    brush_ = cursor;
    if (overPiece_ == false) {
        setCursor(brush_);
    }
}

void BoardWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRegion& dirty = event->region();
    const QRect inner = innerRect();

    drawSunkenEdge(painter, rect(), palette());

    painter.setClipRegion(dirty & inner);
    painter.fillRect(inner, Qt::white);
    const int bottomRow = inner.bottom();
    for (int column : layout::kBoardPictureDots) {
        painter.fillRect(inner.left() + column, bottomRow, 1, 1, Qt::black);
    }

    // From the bottom of the stack to the top, so the upper piece shows where two meet.
    for (auto it = kStackOrder.rbegin(); it != kStackOrder.rend(); ++it) {
        const Piece piece = *it;
        const QRect r = pieceRect(piece);
        if (!dirty.intersects(r)) {
            continue;
        }
        painter.fillRect(r, toQColor(state_.colourOf(piece)));
        switch (info(piece).border) {
        case Border::Line: drawOutline(painter, r, Qt::black); break;
        case Border::Sunken: drawSunkenEdge(painter, r, palette()); break;
        case Border::None: break;
        }
    }
}

void BoardWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = pieceAt(event->position().toPoint());
    }
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A click: pressed and released on the same piece.
    const std::optional<Piece> released = pieceAt(event->position().toPoint());
    const bool click = pressed_.has_value() && pressed_ == released;
    pressed_.reset();
    if (click && !echoesLast(spaceOf(*released), false)) {
        emit pieceClicked(*released);
    }
}

void BoardWidget::pressSpace(Space space)
{
    if (!echoesLast(space, true)) emit pieceClicked(firstPieceOf(space));
}

bool BoardWidget::echoesLast(Space space, bool pressed)
{
    // Longer than a screen reader takes to doubt two clicks of its own; two clicks of the mouse
    // or two presses always count twice.
    constexpr qint64 kEchoMs = 2500;
    if (lastSpace_ == space && lastPressed_ != pressed && lastAt_.isValid() &&
        lastAt_.elapsed() < kEchoMs) {
        return true;
    }
    lastSpace_ = space;
    lastPressed_ = pressed;
    lastAt_.start();
    return false;
}

void BoardWidget::mouseMoveEvent(QMouseEvent* event) { updatePointer(event->position().toPoint()); }

void BoardWidget::enterEvent(QEnterEvent* event) { updatePointer(event->position().toPoint()); }

void BoardWidget::updatePointer(QPoint pos)
{
    const bool overPiece = pieceAt(pos).has_value();
    if (overPiece_ == overPiece) {
        return;
    }
    overPiece_ = overPiece;
    if (overPiece) {
        setCursor(Qt::ArrowCursor);
    } else {
        setCursor(brush_);
    }
}

}  // namespace pigmora::ui
