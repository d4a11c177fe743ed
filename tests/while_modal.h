#pragma once

// Reaches the next modal dialog from inside its event loop, once it is open. Nothing is asserted
// in there: a failed check would leave the dialog open; callers record what they see and assert
// once the dialog has returned. A watchdog closes whatever is still open, so a dialog that never
// shows or ignores its answer fails the test instead of hanging it.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <utility>

namespace pigmora::testing_support {

// Gives the dialog its answer once it is shown (and, if asked, active too).
class ModalAnswer {
public:
    enum class When { Shown, Active };

    explicit ModalAnswer(std::function<void(QDialog&)> answer, When when = When::Active,
                         int watchdogMs = 5000)
        : answer_(std::move(answer))
    {
        QObject::connect(&poll_, &QTimer::timeout, [this, when] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) return;
            if (when == When::Active && !dialog->isActiveWindow()) return;
            poll_.stop();
            answer_(*dialog);
        });
        poll_.start(1);
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            if (QWidget* open = QApplication::activeModalWidget()) open->close();
        });
        watchdog_.start(watchdogMs);
    }

private:
    std::function<void(QDialog&)> answer_;
    QTimer poll_;
    QTimer watchdog_;
};

// Looks at the next modal dialog once it is shown, then closes it.
class WhileModal {
public:
    explicit WhileModal(std::function<void(QDialog&)> look)
        : answer_(
              [this, look = std::move(look)](QDialog& dialog) {
                  look(dialog);
                  seen_ = true;
                  dialog.close();
              },
              ModalAnswer::When::Shown, 10000)
    {
    }

    bool seen() const { return seen_; }

private:
    bool seen_ = false;
    ModalAnswer answer_;
};

}  // namespace pigmora::testing_support
