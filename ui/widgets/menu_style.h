#pragma once

#include <QPalette>
#include <QProxyStyle>

#include <vector>

namespace pigmora::ui {

// Menus that draw a check mark beside the checked entries only, and nothing beside the others:
// some styles draw a box beside every checkable entry, and a radio dot in an exclusive group.
class CheckMarksOnly : public QProxyStyle {
    Q_OBJECT
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

    // The base style draws a highlighted submenu entry's arrow with a copy of the palette changed
    // for that one paint, and files the picture in the pixmap cache under the copy's cache key,
    // which is new every time: each opening of the Game menu kept another arrow and its key, for
    // good. Handed an equal palette that stays the same, it finds the arrow it drew before.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    QPalette sharedPalette(const QPalette& palette) const;

    // The palettes seen so far; the menus use two or three.
    mutable std::vector<QPalette> palettes_;
};

}  // namespace pigmora::ui
