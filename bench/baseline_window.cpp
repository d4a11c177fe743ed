// The yardstick for start-up time and memory: a bare main window with a menu bar and a client
// area of the game's size and place, and nothing else. It prints nothing and ends when closed.

#include "common/layout.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Baseline window"));

    QMenu* first = window.menuBar()->addMenu(QStringLiteral("&File"));
    first->addAction(QStringLiteral("&New"));
    first->addAction(QStringLiteral("&Open"));
    first->addSeparator();
    QAction* quit = first->addAction(QStringLiteral("E&xit"));
    QObject::connect(quit, &QAction::triggered, &window, &QWidget::close);
    QMenu* second = window.menuBar()->addMenu(QStringLiteral("&Help"));
    second->addAction(QStringLiteral("&Contents"));
    second->addAction(QStringLiteral("&About"));

    window.setCentralWidget(new QWidget(&window));
    using namespace pigmora::layout;
    const int menuHeight = window.menuBar()->sizeHint().height();
    window.setGeometry(kClientOrigin.x, kClientOrigin.y - menuHeight, kClientSize.width,
                       kClientSize.height + menuHeight);
    window.show();
    return QApplication::exec();
}
