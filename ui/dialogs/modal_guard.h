#pragma once

// Keeps a modal dialog reachable whatever the window manager lets the player do while it is open:
// a minimised dialog comes straight back with the main window, the main window shown again or
// activated brings the dialog to the front with the keyboard in it, and restoreMain() undoes a
// minimised main window. It uses the toolkit alone, on every window system.

#include <QObject>
#include <QPointer>

class QWidget;

namespace pigmora::ui {

class ModalGuard final : public QObject {
public:
    // Watches `dialog` and the top-level window of its parent, if any. A child of the dialog: it
    // ends with it, and lets go of the main window then (or earlier, if that goes first).
    explicit ModalGuard(QWidget& dialog);
    ~ModalGuard() override;
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

    // The main window shown and not minimised (a maximised one stays maximised).
    void restoreMain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Later, once the window system has finished what it is doing to the windows.
    void bringDialogBack();

    QPointer<QWidget> dialog_;
    QPointer<QWidget> main_;
    bool pending_ = false;  // a bringDialogBack() is on its way
};

}  // namespace pigmora::ui
