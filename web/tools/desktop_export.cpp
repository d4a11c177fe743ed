// Build-time tool: what the web page takes from the desktop game itself, read from its own
// widgets on the offscreen platform, so that the page restates none of it.
//
//   pigmora_desktop_export texts <file>
//       writes a JavaScript module whose default export holds the style's colours, the menus with
//       their captions and check marks, the labels' font, the brush cursors' hot spots, and the
//       win, lose and help windows with every element's place, text and font
//   pigmora_desktop_export grab <folder>
//       writes the main window's client area as PNG files for the page's comparison: title.png
//       (as it opens), board1.png (Game > Board > 1) and played.png (then red chosen and the
//       first space coloured)

#include "game.h"
#include "dialogs/help_window.h"
#include "pictures/drawing.h"
#include "window/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace pigmora::ui {
namespace {

QJsonArray rgbOf(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

QJsonObject fontOf(const QFont& f)
{
    return {{"family", f.family()}, {"pixelSize", f.pixelSize()}, {"bold", f.bold()}};
}

QJsonArray rectOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

QJsonArray menuItems(const QList<QAction*>& actions)
{
    QJsonArray items;
    for (const QAction* action : actions) {
        if (action->isSeparator()) {
            items.append(QJsonObject{{"separator", true}});
            continue;
        }
        QJsonObject item{{"text", action->text()}, {"name", action->objectName()}};
        if (action->isCheckable()) item["checked"] = action->isChecked();
        if (action->menu() != nullptr) item["items"] = menuItems(action->menu()->actions());
        items.append(item);
    }
    return items;
}

// A window's elements in the order of its children, which is the order assistive tools read.
QJsonObject windowOf(const QWidget& window)
{
    QJsonArray elements;
    for (const QObject* child : window.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || widget->objectName().isEmpty()) continue;
        QJsonObject e{{"name", widget->objectName()}, {"rect", rectOf(widget->geometry())},
                      {"font", fontOf(widget->font())}};
        if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            e["kind"] = "button";
            e["text"] = button->text();
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (!label->pixmap().isNull()) {
                e["kind"] = "face";
                e["accessibleName"] = label->accessibleName();
            } else {
                e["kind"] = "label";
                e["text"] = label->text();
                e["wordWrap"] = label->wordWrap();
                e["opaque"] = label->autoFillBackground();
            }
        } else {
            continue;
        }
        elements.append(e);
    }
    return {{"caption", window.windowTitle()},
            {"size", QJsonArray{window.width(), window.height()}},
            {"background", rgbOf(window.palette().color(QPalette::Window))},
            {"elements", elements}};
}

// Runs a dialog, reads it once it shows, and closes it by its refusing button.
QJsonObject readDialog(const std::function<void()>& run)
{
    QJsonObject read;
    QTimer::singleShot(0, [&read] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) return;
        read = windowOf(*dialog);
        if (auto* no = dialog->findChild<QPushButton*>(QStringLiteral("cmdNo"))) no->click();
    });
    run();
    return read;
}

int texts(const QString& path)
{
    MainWindow window;
    const QPalette& p = window.palette();
    QJsonObject style;
    for (const auto& [name, role] :
         std::initializer_list<std::pair<const char*, QPalette::ColorRole>>{
             {"window", QPalette::Window}, {"windowText", QPalette::WindowText},
             {"light", QPalette::Light}, {"mid", QPalette::Mid}, {"dark", QPalette::Dark},
             {"shadow", QPalette::Shadow}, {"button", QPalette::Button},
             {"buttonText", QPalette::ButtonText}, {"highlight", QPalette::Highlight},
             {"highlightedText", QPalette::HighlightedText}, {"base", QPalette::Base}}) {
        style[QLatin1String(name)] = rgbOf(p.color(role));
    }
    QJsonArray menus;
    for (const QAction* menu : window.menuBar()->actions()) {
        menus.append(QJsonObject{{"text", menu->text()}, {"items", menuItems(menu->menu()->actions())}});
    }
    const auto noPlayAgain = [] {};
    const QJsonObject win = readDialog([&] { runWinDialog(&window, noPlayAgain); });
    const QJsonObject lose = readDialog([&] { runLoseDialog(&window, QString(), QString(), noPlayAgain); });
    window.helpAction()->trigger();
    const QJsonObject help = windowOf(*window.helpWindow());

    const auto spot = [](const QCursor& c) { return QJsonArray{c.hotSpot().x(), c.hotSpot().y()}; };
    const QJsonObject all{{"caption", window.windowTitle()},
                          {"cursors", QJsonObject{{"palette", spot(paletteCursor(1))},
                                                  {"board", spot(boardCursor(1))}}},
                          {"style", style},
                          {"labelFont", fontOf(window.centralWidget()->font())},
                          {"menus", menus},
                          {"frmWin", win},
                          {"frmLose", lose},
                          {"frmHelp", help}};
    QFile file(path);
    const QByteArray module = "// Made by pigmora_desktop_export from the desktop game's widgets.\nexport default " +
                              QJsonDocument(all).toJson(QJsonDocument::Compact) + ";\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(module) != module.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

int grab(const QString& folder)
{
    MainWindow window;
    window.show();
    const auto save = [&](const char* name) {
        QApplication::processEvents();
        return window.centralWidget()->grab().save(folder + QLatin1Char('/') + QLatin1String(name));
    };
    bool ok = save("title.png");
    window.boardAction(1)->trigger();
    ok = save("board1.png") && ok;
    window.game().ClickPalette(Colour::Red);
    window.game().ClickPiece(Piece::pct1);
    ok = save("played.png") && ok;
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace pigmora::ui

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString mode = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString out = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode == QLatin1String("texts")) return pigmora::ui::texts(out);
    if (mode == QLatin1String("grab")) return pigmora::ui::grab(out);
    std::fprintf(stderr, "usage: pigmora_desktop_export texts <file> | grab <folder>\n");
    return 2;
}
