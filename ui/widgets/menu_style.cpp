/*
 * Hands the base style an altered copy of a menu entry's option, so the caller's option stays as
 * it was. Painting an entry rewrites its check type; painting a primitive swaps in an equal
 * palette from a small list kept in the style object.
 */
#include "widgets/menu_style.h"

#include <QStyleOptionMenuItem>

#include <cstddef>

namespace pigmora::ui {

void CheckMarksOnly::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item != nullptr &&
        item->checkType != QStyleOptionMenuItem::NotCheckable) {
        // An exclusive group would get a radio dot; the game's menus show a check mark.
        QStyleOptionMenuItem plain = *item;
        // An unchecked entry passes as not checkable, which leaves the base style no mark to draw.
        plain.checkType = item->checked ? QStyleOptionMenuItem::NonExclusive
                                        : QStyleOptionMenuItem::NotCheckable;
        QProxyStyle::drawControl(element, &plain, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void CheckMarksOnly::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    QStyleOptionMenuItem stable = *item;
    stable.palette = sharedPalette(item->palette);
    QProxyStyle::drawPrimitive(element, &stable, painter, widget);
}

QPalette CheckMarksOnly::sharedPalette(const QPalette& palette) const
{
    for (const QPalette& known : palettes_) {
        // The stored copy is returned, not the argument: equal palettes can have different cache
        // keys.
        if (known == palette) return known;
    }
    constexpr std::size_t kKept = 8;  // more than the menus use: a theme change starts afresh
    // With eight stored, a ninth distinct palette empties the list and becomes its only entry.
    if (palettes_.size() >= kKept) palettes_.clear();
    palettes_.push_back(palette);
    return palette;
}

}  // namespace pigmora::ui
