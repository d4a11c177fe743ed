#pragma once

// What an end-of-game dialog asks of an X11 window manager, and how it keeps the keyboard while
// it is open. Does nothing on other window systems.

class QWidget;

namespace pigmora::ui::x11 {

// Before the dialog is shown: a caption bar with the caption alone (no minimise, maximise or
// close where the manager lets the window decide), and for as long as the dialog lives, the
// keyboard focus that goes to another window of the program comes back to the dialog.
void prepareModalDialog(QWidget& dialog);

// Whether the running window manager draws a caption bar that leaves too little room for a
// dialog's caption in the dialogs' fixed widths, so that the dialog is better off drawing its own.
bool managerCutsCaptions();

}  // namespace pigmora::ui::x11
