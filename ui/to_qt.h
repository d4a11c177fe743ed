#pragma once

// The board's colours and the layout's numbers as Qt values.

#include "colour.h"
#include "layout.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace pigmora::ui {

inline QColor toQColor(Colour c)
{
    const Rgb v = rgb(c);
    return {v.red, v.green, v.blue};
}

constexpr QPoint toQPoint(layout::Point p) { return {p.x, p.y}; }
constexpr QSize toQSize(layout::Size s) { return {s.width, s.height}; }
constexpr QRect toQRect(layout::Rect r) { return {r.left, r.top, r.width, r.height}; }

}  // namespace pigmora::ui
