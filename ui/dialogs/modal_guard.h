#pragma once

// Makes an end-of-game dialog modal for as long as it is open: the one place that decides where
// the keyboard goes meanwhile. The mouse is the toolkit's (an application-modal dialog blocks the
// windows behind it); nothing behind it can be pressed through the accessibility tree either
// (the block the dialog is handed, dialogs/accessible_block.h); the keyboard comes back to the
// dialog whenever another window of the game takes it (a click on the main window, a window
// list, a tool), through the desktop's activation (platform/desktop.h); the window manager or
// compositor is told that the dialog is modal; and when the dialog has been answered with a new
// game, the main window gets the keyboard.
//
// Minimising: the game minimised as a whole (its main window, which takes the dialog along under
// most managers) stays so until the main window is brought back, and then the dialog comes back
// with it, in front, with the keyboard. A dialog minimised on its own comes straight back, with a
// main window that the manager took along.

#include "dialogs/accessible_block.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace pigmora::ui {

namespace platform {
class ModalMarks;
}

class ModalGuard final : public QObject {
public:
    // Watches `dialog` and the top-level window of its parent, if any, and holds a main window
    // with `block`, if there is one. A child of the dialog: it ends with it, and lets go of the
    // main window then (or earlier, if that goes first).
    ModalGuard(QWidget& dialog, const AccessibleBlock& block);
    ~ModalGuard() override;
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

    // The dialog calls these from its setVisible(): once it is shown, and before it is hidden.
    void shown();
    void hiding();

    // The main window shown and not minimised (a maximised one stays maximised).
    void restoreMain();

    // Once a dialog has closed with a new game: the game goes on in the main window, in front and
    // with the keyboard. The main window calls it when the dialog has returned.
    static void mainGoesOn(QWidget& main);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Later, once the window system has finished what it is doing to the windows.
    void bringDialogBack();

    QPointer<QWidget> dialog_;
    QPointer<QWidget> main_;
    std::unique_ptr<platform::ModalMarks> marks_;
    std::shared_ptr<void> accessibleBlock_;
    bool pending_ = false;  // a bringDialogBack() is on its way
};

}  // namespace pigmora::ui
