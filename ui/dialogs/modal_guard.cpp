#include "dialogs/modal_guard.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace pigmora::ui {

ModalGuard::ModalGuard(QWidget& dialog)
    : QObject(&dialog), dialog_(&dialog),
      main_(dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr)
{
    dialog.installEventFilter(this);
    if (main_) main_->installEventFilter(this);
}

ModalGuard::~ModalGuard()
{
    if (main_) main_->removeEventFilter(this);
}

void ModalGuard::restoreMain()
{
    if (!main_) return;
    if (main_->isMinimized()) main_->setWindowState(main_->windowState() & ~Qt::WindowMinimized);
    main_->show();
}

bool ModalGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (dialog_ && dialog_->isVisible()) {
        if (watched == dialog_ && event->type() == QEvent::WindowStateChange) {
            // A manager may minimise the dialog all the same, and some take the main window with
            // it. Nothing could be clicked then, so both come straight back.
            if (dialog_->isMinimized()) bringDialogBack();
        } else if (watched == main_) {
            switch (event->type()) {
            case QEvent::WindowStateChange:
                // The main window shown again after a minimise (from a task bar, a window list):
                // the dialog that still waits comes in front of it.
                if ((static_cast<QWindowStateChangeEvent*>(event)->oldState() &
                     Qt::WindowMinimized) &&
                    !main_->isMinimized()) {
                    bringDialogBack();
                }
                break;
            case QEvent::WindowActivate:
                // Where the window system lets the blocked window become active, the keyboard goes
                // back to the dialog.
                bringDialogBack();
                break;
            default: break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void ModalGuard::bringDialogBack()
{
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        if (!dialog_ || !dialog_->isVisible()) return;
        if (dialog_->isMinimized()) {
            restoreMain();
            dialog_->setWindowState(dialog_->windowState() & ~Qt::WindowMinimized);
        }
        dialog_->show();
        dialog_->raise();
        dialog_->activateWindow();
    });
}

}  // namespace pigmora::ui
