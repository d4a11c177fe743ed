#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Lets the desktop match the window to its launcher entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.pigmora.pigmora"));
    pigmora::ui::MainWindow window;
    window.show();
    return QApplication::exec();
}
