#pragma once

#include <QProxyStyle>

namespace pigmora::ui {

// Menus that draw a check mark beside the checked entries only, and nothing beside the others:
// some styles draw a box beside every checkable entry, and a radio dot in an exclusive group.
class CheckMarksOnly : public QProxyStyle {
    Q_OBJECT
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

}  // namespace pigmora::ui
