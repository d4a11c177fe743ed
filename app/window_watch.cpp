#include "window_watch.h"

#include <QCoreApplication>
#include <QTimer>

#ifdef PIGMORA_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <utility>

namespace pigmora::app {

WindowWatch::WindowWatch(QWidget& window, std::function<void()> onGone)
    : window_(&window), onGone_(std::move(onGone))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowWatch::~WindowWatch()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool WindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    Q_UNUSED(result);
#ifdef PIGMORA_HAVE_XCB
    if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const unsigned type = event->response_type & 0x7fU;
    if (type == 0 && gone_ != 0) {
        // The toolkit's own requests for the window it still believes in fail from now on; they
        // say nothing the player needs to read.
        const auto* error = static_cast<const xcb_generic_error_t*>(message);
        return error->resource_id == gone_;
    }
    if (type != XCB_DESTROY_NOTIFY || gone_ != 0 || window_.isNull()) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // A window the toolkit replaced itself has another id than the one the widget has now.
    if (destroyed->window != window_->internalWinId()) return false;
    gone_ = destroyed->window;
    // Not inside the toolkit's event handling: closing windows there would touch what is being
    // dispatched.
    QTimer::singleShot(0, QCoreApplication::instance(), [this] {
        if (onGone_) std::exchange(onGone_, nullptr)();
    });
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

}  // namespace pigmora::app
