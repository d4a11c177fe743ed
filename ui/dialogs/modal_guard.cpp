#include "dialogs/modal_guard.h"

#include "platform/desktop.h"

#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace pigmora::ui {

ModalGuard::ModalGuard(QWidget& dialog, const AccessibleBlock& block)
    : QObject(&dialog), dialog_(&dialog),
      main_(dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr),
      marks_(platform::modalMarks(dialog, [this] { bringDialogBack(); }))
{
    dialog.installEventFilter(this);
    if (main_) main_->installEventFilter(this);
    if (auto* main = qobject_cast<QMainWindow*>(main_.data()); main && block)
        accessibleBlock_ = block(*main);
}

ModalGuard::~ModalGuard()
{
    accessibleBlock_.reset();
    if (main_) main_->removeEventFilter(this);
}

void ModalGuard::shown()
{
    marks_->markModal();
}

void ModalGuard::hiding()
{
    marks_->unmarkModal(main_ ? main_->windowHandle() : nullptr);
}

void ModalGuard::restoreMain()
{
    if (!main_) return;
    if (main_->isMinimized()) main_->setWindowState(main_->windowState() & ~Qt::WindowMinimized);
    main_->show();
}

void ModalGuard::mainGoesOn(QWidget& main)
{
    main.raise();
    main.activateWindow();
}

bool ModalGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (dialog_ && dialog_->isVisible() && event->type() == QEvent::WindowStateChange) {
        if (watched == dialog_) {
            // A dialog minimised on its own (the caption bar offers no minimise, but a manager's
            // key or a task bar may): nothing could be clicked, so it comes straight back, with
            // the main window if the manager took that along. Minimised after the main window, it
            // went with the game as a whole, and waits for the main window to come back.
            if (dialog_->isMinimized() && !(main_ && main_->isMinimized())) bringDialogBack();
        } else if (watched == main_) {
            // The main window shown again after a minimise (from a task bar, a window list): the
            // dialog that still waits comes in front of it.
            if ((static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) &&
                !main_->isMinimized()) {
                bringDialogBack();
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
        // Also where the toolkit believes the dialog has the keyboard still: it may not be told.
        platform::activate(dialog_->windowHandle());
    });
}

}  // namespace pigmora::ui
