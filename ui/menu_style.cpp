#include "menu_style.h"

#include <QStyleOptionMenuItem>

namespace pigmora::ui {

void CheckMarksOnly::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item != nullptr &&
        item->checkType != QStyleOptionMenuItem::NotCheckable) {
        // An exclusive group would get a radio dot; the game's menus show a check mark.
        QStyleOptionMenuItem plain = *item;
        plain.checkType = item->checked ? QStyleOptionMenuItem::NonExclusive
                                        : QStyleOptionMenuItem::NotCheckable;
        QProxyStyle::drawControl(element, &plain, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

}  // namespace pigmora::ui
