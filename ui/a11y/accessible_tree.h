#pragma once

// What assistive tools (screen readers, switch and voice tools, through the platform's
// accessibility bus) are told about the parts of the window that draw themselves: the board's 64
// spaces with their colours and neighbours, the palette boxes with the chosen one checked, and
// texts that the window paints instead of showing a label; what they are told when a click or a
// command changed something; and that nothing behind an end-of-game dialog can be pressed. Nothing
// of it runs while no client is active beyond a check of QAccessible::isActive().

#include "game.h"

#include <QAction>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QString>

class QMainWindow;
class QWidget;

namespace pigmora::ui {

class AccessibleLabel;
class BoardWidget;
class PaletteBox;

// Registers the interfaces below with Qt's accessibility; the first call does it, later ones
// nothing. The main window calls it before it makes its widgets.
void installAccessibility();

// Passes the changes that these widgets signal on to an active accessibility client. Changes are
// gathered while a click or a command runs and told once each when it has ended: a space's new
// colour with the new score in one sentence, the colour a palette click chose.
void announceChangesOf(BoardWidget& board);
void announceChangesOf(PaletteBox& box);
void announceChangesOf(AccessibleLabel& label);
// The two views: `title` covers the palette and the score, and the board appears and vanishes
// with its view. Clients are told of every element that a change of view shows or hides.
void announceViewChangesOf(QWidget& title, BoardWidget& board);
// After the board command: the board is shown, with its number.
void announceBoardShown(QWidget& window, int boardNumber);
// Tells what is gathered at once, before a dialog takes over the screen.
void announcePendingChanges(QWidget& window);

// While one lives, an end-of-game dialog holds `window`: what assistive tools can press in it
// (spaces, palette boxes, menu entries) does nothing and reads as not enabled, as the mouse and
// the keys cannot reach it either. Nothing changes on the screen.
class ModalBlock {
public:
    explicit ModalBlock(QMainWindow& window);
    ~ModalBlock();
    ModalBlock(const ModalBlock&) = delete;
    ModalBlock& operator=(const ModalBlock&) = delete;

private:
    QPointer<QMainWindow> window_;
    QList<QPointer<QAction>> disabled_;
    QPalette menuBarPalette_;
    bool menuBarHadPalette_ = false;
};

// A space as a person is told it: "Space 17" in reading order, or "Region A".
QString accessibleSpaceName(Space space);

// What a space's description says: its colour, then its neighbours by name, each with its colour
// where it has one, and with `diagonals` also the spaces it meets only at a corner where four
// meet.
QString accessibleSpaceDescription(const GameState& state, Space space, bool diagonals);

}  // namespace pigmora::ui
