/*
 * Passes each desktop request (activation, bell, modal marks, destruction watch) to one back end
 * for the running window system. The free functions at the end all go through backEnd(), whose
 * first call picks the object that serves every later one. The BackEnd methods here are the
 * fallback, built on Qt alone, and also what a derived back end inherits where it does not
 * override them.
 */
#include "platform/desktop.h"

#include "platform/back_end.h"

#include <QApplication>
#include <QGuiApplication>
#include <QString>
#include <QWindow>

#include <utility>

namespace pigmora::ui::platform {

// The toolkit alone.

void BackEnd::activate(QWindow* window)
{
    if (window != nullptr) window->requestActivate();
}

// The platform's bell: on X11 the X bell, which the desktop routes to its alert sound or its
// visual bell.
bool BackEnd::ringBell(QWindow*)
{
    QApplication::beep();
    return true;
}

ToolkitModalMarks::ToolkitModalMarks(QWidget& dialog, std::function<void()> keyboardAway)
    : dialog_(&dialog), keyboardAway_(std::move(keyboardAway))
{
    focusWatch_ = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                          [this](QWindow* focused) {
                              // A null focus window means that no window of this program has the
                              // keyboard, so switching to another program does not count as the
                              // keyboard going to a sibling window.
                              if (!dialog_ || !dialog_->isVisible() || focused == nullptr) return;
                              if (focused == dialog_->windowHandle()) keyboardIn();
                              else keyboardAway_();
                          });
}

ToolkitModalMarks::~ToolkitModalMarks()
{
    // Cut here rather than left to ~QObject, which runs only after dialog_ and keyboardAway_, used
    // by the lambda, are destroyed.
    disconnect(focusWatch_);
}

std::unique_ptr<ModalMarks> BackEnd::modalMarks(QWidget& dialog, std::function<void()> keyboardAway)
{
    return std::make_unique<ToolkitModalMarks>(dialog, std::move(keyboardAway));
}

std::unique_ptr<Watch> BackEnd::watchDestruction(QWidget&, std::function<void()>)
{
    // Null tells the caller that nothing is watched: the callback is dropped and will not run.
    return nullptr;
}

#ifndef PIGMORA_HAVE_XCB
std::unique_ptr<BackEnd> x11BackEnd()
{
    return nullptr;
}
#endif

namespace {

// Chosen once, by the platform the toolkit runs on, and kept to the end.
BackEnd& backEnd()
{
    // The first call must come after the application object exists, since the platform name read
    // then settles the choice for good.
    static BackEnd* const chosen = []() -> BackEnd* {
        const QString name = QGuiApplication::platformName();
        std::unique_ptr<BackEnd> made;
        // A prefix match, so that variants such as "wayland-egl" are taken too.
        if (name == QLatin1String("xcb")) made = x11BackEnd();
        else if (name.startsWith(QLatin1String("wayland"))) made = waylandBackEnd();
        // Reached for other platforms and also when a factory returned null, so the result is
        // never null.
        if (!made) made = std::make_unique<BackEnd>();
        return made.release();
    }();
    return *chosen;
}

}  // namespace

void activate(QWindow* window)
{
    backEnd().activate(window);
}

bool dialogsDrawOwnCaption()
{
    return backEnd().dialogsDrawOwnCaption();
}

bool ringBell(QWindow* window)
{
    return backEnd().ringBell(window);
}

std::unique_ptr<ModalMarks> modalMarks(QWidget& dialog, std::function<void()> keyboardAway)
{
    return backEnd().modalMarks(dialog, std::move(keyboardAway));
}

std::unique_ptr<Watch> watchDestruction(QWidget& window, std::function<void()> onGone)
{
    return backEnd().watchDestruction(window, std::move(onGone));
}

}  // namespace pigmora::ui::platform
