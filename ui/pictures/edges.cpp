#include "pictures/edges.h"

#include <QPainter>
#include <QPalette>
#include <QRect>

namespace pigmora::ui {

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

}  // namespace pigmora::ui
