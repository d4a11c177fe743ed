#pragma once

// The back ends behind desktop.h, one for each window system. The base class is the fallback:
// what the toolkit alone can do.

#include "platform/desktop.h"

#include <functional>
#include <memory>

class QWidget;
class QWindow;

namespace pigmora::ui::platform {

class BackEnd {
public:
    virtual ~BackEnd() = default;

    virtual void activate(QWindow* window);
    virtual bool dialogsDrawOwnCaption() { return false; }
    virtual bool ringBell(QWindow* window);
    virtual std::unique_ptr<ModalMarks> modalMarks(QWidget& dialog);
    virtual std::unique_ptr<Watch> watchDestruction(QWidget& window, std::function<void()> onGone);
};

// Null where the program runs on another window system, or has no connection to this one.
std::unique_ptr<BackEnd> x11BackEnd();
std::unique_ptr<BackEnd> waylandBackEnd();

}  // namespace pigmora::ui::platform
