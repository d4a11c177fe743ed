#pragma once

// The texts of the dialogs and the help window: plain labels at fixed places, without a layout.

#include <QPoint>

class QFont;
class QLabel;
class QString;
class QWidget;

namespace pigmora::ui {

// A label named `name`, its text at the top left, in `font`; the caller places it.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QFont& font);

// The same, sized to its text and standing at `at`.
QLabel* addTextLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                     QPoint at);

}  // namespace pigmora::ui
