#pragma once

// Looks at the next modal dialog from inside its event loop, once it is open, and then closes it.
// Nothing is asserted in there: a failed check would leave the dialog open; callers record what
// they see and assert once the dialog has returned. A watchdog closes whatever is still open, so
// a dialog that never shows fails the test instead of hanging it.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <utility>

namespace pigmora::testing_support {

class WhileModal {
public:
    explicit WhileModal(std::function<void(QDialog&)> look) : look_(std::move(look))
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) return;
            poll_.stop();
            look_(*dialog);
            seen_ = true;
            dialog->close();
        });
        poll_.start(1);
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            if (QWidget* open = QApplication::activeModalWidget()) open->close();
        });
        watchdog_.start(10000);
    }

    bool seen() const { return seen_; }

private:
    std::function<void(QDialog&)> look_;
    QTimer poll_;
    QTimer watchdog_;
    bool seen_ = false;
};

}  // namespace pigmora::testing_support
