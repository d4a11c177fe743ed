#pragma once

// Ends the program when another client destroys the main window's native window (on X11 any
// client may, as some window tools do to "close" a window). Without it the process would live on
// with no window at all, and no way left to end it.

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace pigmora::app {

class WindowWatch : public QAbstractNativeEventFilter {
public:
    // onGone runs once, from the event loop, after the window has gone.
    WindowWatch(QWidget& window, std::function<void()> onGone);
    ~WindowWatch() override;
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> onGone_;
    unsigned long gone_ = 0;  // the destroyed window's id, once it has gone
};

}  // namespace pigmora::app
