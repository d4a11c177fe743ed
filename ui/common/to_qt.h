#pragma once

// The board's colours and the layout's numbers as Qt values.

#include "colour.h"
#include "common/layout.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <string_view>

namespace pigmora::ui {

inline QColor toQColor(Colour c)
{
    const Rgb v = rgb(c);
    return {v.red, v.green, v.blue};
}

constexpr QPoint toQPoint(layout::Point p) { return {p.x, p.y}; }
constexpr QRect toQRect(layout::Rect r) { return {r.left, r.top, r.width, r.height}; }

// The board's and the rules' texts are UTF-8.
inline QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace pigmora::ui
