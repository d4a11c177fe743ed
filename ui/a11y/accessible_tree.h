#pragma once

// What assistive tools (screen readers, switch and voice tools, through the platform's
// accessibility bus) are told about the parts of the window that draw themselves: the board's 64
// spaces with their colours and neighbours, the palette boxes with the chosen one checked, and
// texts that the window paints instead of showing a label. Nothing of it runs while no client is
// active beyond a check of QAccessible::isActive().

#include "game.h"

#include <QString>

namespace pigmora::ui {

class AccessibleLabel;
class BoardWidget;
class PaletteBox;

// Registers the interfaces below with Qt's accessibility; the first call does it, later ones
// nothing. The main window calls it before it makes its widgets.
void installAccessibility();

// Passes the changes that these widgets signal on to an active accessibility client.
void announceChangesOf(BoardWidget& board);
void announceChangesOf(PaletteBox& box);
void announceChangesOf(AccessibleLabel& label);

// A space as a person is told it: "Space 17" in reading order, or "Region A".
QString accessibleSpaceName(Space space);

// What a space's description says: its colour, then its neighbours by name, each with its colour
// where it has one, and with `diagonals` also the spaces it meets only at a corner where four
// meet.
QString accessibleSpaceDescription(const GameState& state, Space space, bool diagonals);

// Tells an active accessibility client that a space changed colour, and so did what its
// neighbours and diagonal partners say of it; nothing when none listens.
void notifySpaceChanged(BoardWidget& board, Space space);
// The same for every space at once, after a reset or a new board.
void notifyAllSpacesChanged(BoardWidget& board);

// Tells an active client that a palette box became the chosen one, or stopped being it.
void notifyChosenChanged(PaletteBox& box);

}  // namespace pigmora::ui
