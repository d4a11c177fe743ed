#include "widgets/board_widget.h"

#include "common/board_geometry.h"
#include "common/layout.h"
#include "common/to_qt.h"
#include "pictures/edges.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <array>

namespace pigmora::ui {

namespace {

// Of the board picture only the bottom pixel row is ever seen; the pieces cover the rest. There
// the lower ends of five of the map's vertical lines show as black dots.
constexpr std::array kPictureDotColumns{82, 154, 270, 424, 499};

}  // namespace

BoardWidget::BoardWidget(const GameState& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setFixedSize(layout::kBoardRect.width, layout::kBoardRect.height);
    setMouseTracking(true);
    // Everything inside is painted on every paint event.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardWidget::showSpace(Space space)
{
    QRegion changed;
    for (Piece p : piecesOf(space)) {
        changed += boardPieceRect(p);
    }
    update(changed & boardInnerRect());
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
    const QRect inner = boardInnerRect();

    drawSunkenEdge(painter, rect(), palette());

    painter.setClipRegion(dirty & inner);
    painter.fillRect(inner, Qt::white);
    const int bottomRow = inner.bottom();
    for (int column : kPictureDotColumns) {
        painter.fillRect(inner.left() + column, bottomRow, 1, 1, Qt::black);
    }

    // From the bottom of the stack to the top, so the upper piece shows where two meet.
    for (auto it = kStackOrder.rbegin(); it != kStackOrder.rend(); ++it) {
        const Piece piece = *it;
        const QRect r = boardPieceRect(piece);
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
        pressed_ = boardPieceAt(event->position().toPoint());
    }
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A click: pressed and released on the same piece.
    const std::optional<Piece> released = boardPieceAt(event->position().toPoint());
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
    const bool overPiece = boardPieceAt(pos).has_value();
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
