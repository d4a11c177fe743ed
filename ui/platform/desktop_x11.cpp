// The X11 back end: the window manager's protocols (EWMH, Motif hints) on the toolkit's own
// connection, and the X events the toolkit does not pass on.

#include "platform/back_end.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace pigmora::ui::platform {

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    xcb_atom_t result = XCB_ATOM_NONE;
    if (reply != nullptr) result = reply->atom;
    std::free(reply);
    return result;
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The window named by a window's _NET_SUPPORTING_WM_CHECK, or none. A window that is gone gives
// none: its error is the caller's answer, not the toolkit's to log.
xcb_window_t namedCheckWindow(xcb_connection_t* c, xcb_window_t of)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        c, 0, of, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1);
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, &error);
    std::free(error);
    xcb_window_t window = XCB_WINDOW_NONE;
    if (reply != nullptr && xcb_get_property_value_length(reply) == 4)
        std::memcpy(&window, xcb_get_property_value(reply), sizeof window);
    std::free(reply);
    return window;
}

// The running manager's check window, or none. A manager that has ended may have left the root
// window's property behind; its check window, gone or reused, no longer names itself.
xcb_window_t checkWindow(xcb_connection_t* c, xcb_window_t root)
{
    const xcb_window_t window = namedCheckWindow(c, root);
    if (window == XCB_WINDOW_NONE || namedCheckWindow(c, window) != window) return XCB_WINDOW_NONE;
    return window;
}

// A text property of a window, empty where it has none or where the window is gone.
std::string textProperty(xcb_connection_t* c, xcb_window_t window, const char* name)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, &error);
    std::free(error);
    std::string text;
    if (reply != nullptr && reply->format == 8)
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

// How an end-of-game dialog asks the manager for its frame and its place.
//
// The window type goes to the native window, which exists by the show event and is mapped right
// after it. It is not made earlier on purpose: asking for a native window (winId()) turns every
// sibling, the main window's menu bar and client area, into native windows too, and the keys
// typed over them then reach neither the menu bar nor its access keys.
//
// The type decides more than the Motif hints do. openbox offers minimise for every type but tool
// bars and torn-off menus; mutter draws no frame at all for a tool bar; KWin offers minimise for
// every normal window and dialog, whatever the Motif hints say. The menu type is the one that all
// three frame with a caption bar and offer neither minimise nor maximise for. The flags' Motif
// hints (move only) take the close button away where the manager honours them; openbox keeps its
// close, which closes the dialog as a keyboard close command would. The dialog type follows, for
// managers that know no menus.
//
// Its place: some managers put a new window a little away from the place it asks for (mutter 48
// two pixels higher), and move it exactly when asked once more.
//
// The keyboard: when another window of the program gets the X focus while the dialog is open,
// the toolkit passes it on to the dialog by a request of its own and reports nothing, neither the
// focus that went nor whether its request was granted; some managers (KWin) turn such a request
// down right after the player's click elsewhere. So the focus is watched for here, in the X
// events, and the caller asks again through activate() below.
class X11ModalMarks final : public QObject, public ModalMarks, public QAbstractNativeEventFilter {
public:
    X11ModalMarks(QWidget& dialog, xcb_connection_t* c, std::function<void()> keyboardAway)
        : dialog_(&dialog), c_(c), keyboardAway_(std::move(keyboardAway))
    {
        dialog.installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~X11ModalMarks() override
    {
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || message == nullptr || !dialog_) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7fU) != XCB_FOCUS_IN) return false;
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB ||
            focus->detail > XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL) {
            return false;  // a passing grab, or the pointer's window rather than a focused one
        }
        if (!dialog_->isVisible() || focus->event == dialog_->internalWinId()) return false;
        keyboardAway_();
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != dialog_) return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::Show && !typed_) {
            typed_ = true;
            asked_ = dialog_->geometry();
            shown_.start();
            dialog_->setAttribute(Qt::WA_X11NetWmWindowTypeMenu);
            if (dialog_->windowFlags().testFlag(Qt::FramelessWindowHint)) moveOnlyUndecorated();
        } else if (event->type() == QEvent::Move && typed_ && replaced_ < 2 &&
                   shown_.elapsed() < kPlacingTime && dialog_->geometry() != asked_ &&
                   nudged(dialog_->geometry().topLeft() - asked_.topLeft())) {
            // Only a manager's nudge while it places the new window: a move by the player stays.
            ++replaced_;
            QTimer::singleShot(0, this, [this] {
                if (dialog_ && dialog_->isVisible()) dialog_->setGeometry(asked_);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A window that draws its own caption bar: the toolkit then asks for no frame but leaves the
    // functions open, and the manager would offer its close (a key such as Alt+F4). Moving stays.
    void moveOnlyUndecorated()
    {
        constexpr std::uint32_t kFunctions = 1U << 0U;
        constexpr std::uint32_t kDecorations = 1U << 1U;
        constexpr std::uint32_t kMove = 1U << 2U;
        // flags, functions, decorations, input mode, status
        const std::uint32_t hints[5] = {kFunctions | kDecorations, kMove, 0, 0, 0};
        const xcb_atom_t motif = atom(c_, "_MOTIF_WM_HINTS");
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE,
                            static_cast<xcb_window_t>(dialog_->internalWinId()), motif, motif, 32,
                            5, hints);
        xcb_flush(c_);
    }

    // A few pixels off, as a manager's placement puts it; a drag by the player goes further.
    static bool nudged(QPoint by) { return qAbs(by.x()) <= kNudge && qAbs(by.y()) <= kNudge; }

    QPointer<QWidget> dialog_;
    xcb_connection_t* c_;
    std::function<void()> keyboardAway_;
    static constexpr qint64 kPlacingTime = 2000;  // ms after the first show
    static constexpr int kNudge = 8;              // pixels

    QRect asked_;          // the dialog's client area, where it asked to be
    QElapsedTimer shown_;  // since the first show
    bool typed_ = false;   // the type is set (at the first show)
    int replaced_ = 0;     // how often it asked once more for its place
};

// The main window's destruction by another client, seen in the X events.
class DestructionWatch final : public Watch, public QAbstractNativeEventFilter {
public:
    DestructionWatch(QWidget& window, std::function<void()> onGone)
        : window_(&window), onGone_(std::move(onGone))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~DestructionWatch() override
    {
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    }
    DestructionWatch(const DestructionWatch&) = delete;
    DestructionWatch& operator=(const DestructionWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const unsigned type = event->response_type & 0x7fU;
        if (type == 0 && gone_ != 0) {
            // The toolkit's own requests for the window it still believes in fail from now on;
            // they say nothing the player needs to read.
            const auto* error = static_cast<const xcb_generic_error_t*>(message);
            return error->resource_id == gone_;
        }
        if (type != XCB_DESTROY_NOTIFY || gone_ != 0 || window_.isNull()) return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        // A window the toolkit replaced itself has another id than the one the widget has now.
        if (destroyed->window != window_->internalWinId()) return false;
        gone_ = destroyed->window;
        // Not inside the toolkit's event handling: closing windows there would touch what is
        // being dispatched.
        QTimer::singleShot(0, QCoreApplication::instance(), [this] {
            if (onGone_) std::exchange(onGone_, nullptr)();
        });
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> onGone_;
    xcb_window_t gone_ = 0;  // the destroyed window's id, once it has gone
};

class X11BackEnd final : public BackEnd {
public:
    explicit X11BackEnd(xcb_connection_t* c) : c_(c) {}

    // The toolkit's own request is not enough here. Under a manager it asks as an application
    // (_NET_ACTIVE_WINDOW, source 1), which some managers (KWin) turn down right after the
    // player's own click elsewhere; asked as for the player (source 2), they hand the keyboard
    // over. Without a manager it sets the focus at the time of its last event, which the server
    // refuses when the focus was moved later than that; here it is set at the current time.
    void activate(QWindow* window) override
    {
        if (window == nullptr || window->handle() == nullptr) return;
        const auto id = static_cast<xcb_window_t>(window->winId());
        const xcb_window_t root = rootOf(c_);
        if (checkWindow(c_, root) != XCB_WINDOW_NONE) {
            xcb_client_message_event_t request{};
            request.response_type = XCB_CLIENT_MESSAGE;
            request.format = 32;
            request.window = id;
            request.type = atom(c_, "_NET_ACTIVE_WINDOW");
            request.data.data32[0] = 2;
            request.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(c_, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&request));
        } else {
            xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
        }
        xcb_flush(c_);
    }

    // mutter draws its X11 frames through a GTK client from version 44 on, whose title bar keeps
    // a margin for buttons that the dialog does not have: the win dialog's caption no longer fits
    // in its 272 pixels and is cut short. Nothing the window asks for changes that margin, and
    // the manager tells only its version (on its check window), not the room it leaves.
    bool dialogsDrawOwnCaption() override
    {
        const xcb_window_t check = checkWindow(c_, rootOf(c_));
        if (check == XCB_WINDOW_NONE) return false;
        const std::string version = textProperty(c_, check, "_MUTTER_VERSION");
        return !version.empty() && std::atoi(version.c_str()) >= 44;
    }

    std::unique_ptr<ModalMarks> modalMarks(QWidget& dialog,
                                           std::function<void()> keyboardAway) override
    {
        return std::make_unique<X11ModalMarks>(dialog, c_, std::move(keyboardAway));
    }

    std::unique_ptr<Watch> watchDestruction(QWidget& window, std::function<void()> onGone) override
    {
        return std::make_unique<DestructionWatch>(window, std::move(onGone));
    }

private:
    xcb_connection_t* c_;
};

}  // namespace

std::unique_ptr<BackEnd> x11BackEnd()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
    if (c == nullptr) return nullptr;
    return std::make_unique<X11BackEnd>(c);
}

}  // namespace pigmora::ui::platform
