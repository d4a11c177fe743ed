#pragma once

// Makes an end-of-game dialog modal for as long as it is open: the one place that decides where
// the keyboard goes meanwhile. The mouse is the toolkit's (an application-modal dialog blocks the
// windows behind it); nothing behind it can be pressed through the accessibility tree either
// (a11y/modal_block.h, handed in by that room); the keyboard comes back to the dialog whenever
// another window of the game takes it (a click on the main window, a window list, a tool),
// through the desktop's activation (platform/desktop.h); the window manager or compositor is told
// that the dialog is modal; and when the dialog has been answered with a new game, the main
// window gets the keyboard.
//
// Minimising: the game minimised as a whole (its main window, which takes the dialog along under
// most managers) stays so until the main window is brought back, and then the dialog comes back
// with it, in front, with the keyboard. A dialog minimised on its own comes straight back, with a
// main window that the manager took along.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QMainWindow;
class QWidget;

namespace pigmora::ui {

namespace platform {
class ModalMarks;
}

class ModalGuard final : public QObject {
public:
    // Watches `dialog` and the top-level window of its parent, if any. A child of the dialog: it
    // ends with it, and lets go of the main window then (or earlier, if that goes first).
    explicit ModalGuard(QWidget& dialog);
    ~ModalGuard() override;
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

    // The dialog calls these from its setVisible(): once it is shown, and before it is hidden.
    void shown();
    void hiding();

    // The main window shown and not minimised (a maximised one stays maximised).
    void restoreMain();
    // How the accessibility tree is blocked behind a dialog: made for the main window as each
    // dialog over it is made, dropped as the dialog ends. The accessibility room, which lies
    // above this one, hands it in once.
    using AccessibleBlock = std::function<std::shared_ptr<void>(QMainWindow& main)>;
    static void setAccessibleBlock(AccessibleBlock make);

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
