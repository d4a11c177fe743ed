/*
 * Builds the how-to-play window from a fixed table of texts, then adds a smiling face and a
 * closing line beneath them. The constructor makes the children once, at absolute coordinates, and
 * Qt's parent link lets the window delete them. bringToFront() touches only how the window is
 * shown, so it can be called repeatedly on the same instance.
 */
#include "dialogs/help_window.h"

#include "common/fonts.h"
#include "common/layout.h"
#include "common/to_qt.h"
#include "dialogs/labels.h"
#include "pictures/pictures.h"

#include <QLabel>

namespace pigmora::ui {

namespace {

struct Item {
    const char* name;
    QPoint at;
    int width;  // 0: sized to its one line of text
    const char* text;
};

// The numbers are followed by two blanks, and item 2 ends in two, as they always have.
const Item kItems[] = {
    {"Label1", {8, 16}, 0, "1.  First Select a Game Board from the Game Menu."},
    {"Label2", {8, 40}, 241,
     "2.  Now try to fill the empty spaces using the four colors in the palette above - but "
     "where two spaces touch along an edge, they may not be the same color.  "},
    {"Label3", {8, 104}, 241,
     "3.  Where four spaces meet at a point, it's OK for the same color to touch diagonally."},
    {"Label4", {8, 144}, 249, "4.  When all spaces are properly colored, you have won the game."},
    {"Label5", {8, 184}, 249,
     "5.  For a greater challenge, try the advanced level.  Here when four spaces meet at a "
     "point each must have a different color."},
};

// Opaque, in the window's own colour.
QLabel* addOpaqueLabel(QWidget* parent, const char* name, const QString& text, const QFont& font)
{
    QLabel* label = addLabel(parent, name, text, font);
    label->setAutoFillBackground(true);
    return label;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Playing \"Pigmora\""));
    setWindowIcon(pigmora::ui::windowIcon());  // not QWidget::windowIcon()
    setFont(uiFont(TextSize::Normal));
    // No layout: the elements keep their places and sizes whatever size the window gets.
    setGeometry(toQRect(layout::kHelpWindowRect));

    // Assistive tools read children in the order they are made, so the table's order is also the
    // reading order, ahead of Label6.
    for (const Item& item : kItems) {
        QLabel* label = addOpaqueLabel(this, item.name, QString::fromUtf8(item.text),
                                       uiFont(TextSize::Normal));
        label->move(item.at);
        if (item.width == 0) {
            label->adjustSize();
        } else {
            // Wrapping must be on before the height is asked for, or the text would be measured
            // unwrapped. Label2, for one, stays 241 wide and only its height follows the font.
            label->setWordWrap(true);
            label->resize(item.width, label->heightForWidth(item.width));
        }
    }

    auto* face = new FaceLabel(Picture::Smile, this);
    face->setObjectName(QStringLiteral("Image1"));
    face->setGeometry(48, 232, 32, 32);

    QLabel* luck =
        addOpaqueLabel(this, "Label6", QStringLiteral("Good Luck!"), uiFont(TextSize::Large));
    luck->move(96, 240);
    luck->adjustSize();
}

void HelpWindow::bringToFront()
{
    // show() alone would leave a minimised window minimised, and showNormal() clears that state; a
    // maximised window takes the other branch and stays maximised.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

}  // namespace pigmora::ui
