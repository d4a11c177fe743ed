#pragma once

#include <QFont>

namespace pigmora::ui {

// The layout was made for a 96-dpi sans serif at 8.25, 9.75, 12 and 18 points; sizes are given
// in pixels so that every text keeps its box whatever dpi the screen reports.
enum class TextSize { Normal, Medium, Large, Title };

QFont uiFont(TextSize size, bool bold = false);

}  // namespace pigmora::ui
