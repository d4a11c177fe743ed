#pragma once

// The back ends behind desktop.h, one for each window system. The base class is the fallback:
// what the toolkit alone can do.

#include "platform/desktop.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QWindow;

namespace pigmora::ui::platform {

class BackEnd {
public:
    virtual ~BackEnd() = default;

    virtual void activate(QWindow* window);
    virtual bool dialogsDrawOwnCaption() { return false; }
    virtual bool ringBell(QWindow* window);
    virtual std::unique_ptr<ModalMarks> modalMarks(QWidget& dialog,
                                                   std::function<void()> keyboardAway);
    virtual std::unique_ptr<Watch> watchDestruction(QWidget& window, std::function<void()> onGone);
};

// The toolkit alone: where the keyboard goes is seen in the toolkit's focus window.
class ToolkitModalMarks : public QObject, public ModalMarks {
public:
    ToolkitModalMarks(QWidget& dialog, std::function<void()> keyboardAway);
    ~ToolkitModalMarks() override;

protected:
    // The dialog has just got the keyboard.
    virtual void keyboardIn() {}

    QPointer<QWidget> dialog_;

private:
    std::function<void()> keyboardAway_;
    QMetaObject::Connection focusWatch_;
};

// Null where the program runs on another window system, or has no connection to this one.
std::unique_ptr<BackEnd> x11BackEnd();
std::unique_ptr<BackEnd> waylandBackEnd();

}  // namespace pigmora::ui::platform
