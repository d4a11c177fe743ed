#include "common/fonts.h"

namespace pigmora::ui {

QFont uiFont(TextSize size, bool bold)
{
    int pixels = 11;  // 8.25 pt
    switch (size) {
    case TextSize::Normal: pixels = 11; break;
    case TextSize::Medium: pixels = 13; break;  // 9.75 pt
    case TextSize::Large: pixels = 16; break;   // 12 pt
    case TextSize::Title: pixels = 24; break;   // 18 pt
    }
    // Liberation Sans has the widths the layout was measured with; any sans serif will do.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace pigmora::ui
