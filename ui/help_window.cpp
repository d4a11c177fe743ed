// Placeholder until the help window lands.
#include "help_window.h"

namespace pigmora::ui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Playing \"Pigmora\""));
    resize(265, 276);
}

}  // namespace pigmora::ui
