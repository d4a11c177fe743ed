#pragma once

// What assistive tools (screen readers, switch and voice tools, through the platform's
// accessibility bus) are told about the parts of the window that draw themselves: the board's 64
// spaces with their colours and neighbours (a11y/board_accessible.h), the palette boxes with the
// chosen one checked, texts that the window paints instead of showing a label, and the help and
// end-of-game dialogs read as what they are. What clients are told of changes is
// a11y/change_announcer.h; that nothing behind an end-of-game dialog can be pressed,
// a11y/modal_block.h.

namespace pigmora::ui {

// Registers the interfaces with Qt's accessibility; the first call does it, later ones nothing.
// The main window calls it before it makes its widgets.
void installAccessibility();

}  // namespace pigmora::ui
