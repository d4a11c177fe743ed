// The Wayland back end: the few requests that Qt's own Wayland platform makes no use of (the
// desktop's bell, a dialog's decoration mode and modal mark, activation on the player's behalf),
// through libwayland-client on Qt's own connection, which Qt hands out through its platform
// interface (a private header). The protocols' client code is generated from their XML.
//
// The compositor's globals are read once, through a registry of our own on an event queue of our
// own, so that nothing here dispatches Qt's events; every object made from them stays on that
// queue.

#include "platform/back_end.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include "gtk-shell-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-dialog-v1-client-protocol.h"
#include "xdg-system-bell-v1-client-protocol.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pigmora::ui::platform {

namespace {

QPlatformNativeInterface* native()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
    return QGuiApplication::platformNativeInterface();
}

struct Offer {
    std::string interface;
    std::uint32_t name;
    std::uint32_t version;
};

// The compositor's globals as read at the first use, and what was bound of them.
struct Registry {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_registry* registry = nullptr;
    std::vector<Offer> offers;
    std::vector<std::pair<const wl_interface*, void*>> bound;
};

void onGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
              std::uint32_t version)
{
    static_cast<Registry*>(data)->offers.push_back({interface, name, version});
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

// Made once and kept to the end, as the connection is.
Registry* registry()
{
    static Registry* const made = []() -> Registry* {
        QPlatformNativeInterface* ni = native();
        auto* display = ni ? static_cast<wl_display*>(
                                 ni->nativeResourceForIntegration(QByteArrayLiteral("wl_display")))
                           : nullptr;
        if (display == nullptr) return nullptr;
        auto* r = new Registry;
        r->display = display;
        r->queue = wl_display_create_queue(display);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), r->queue);
        r->registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        wl_registry_add_listener(r->registry, &kRegistryListener, r);
        wl_display_roundtrip_queue(display, r->queue);
        return r;
    }();
    return made;
}

// True when the compositor offers a global of that interface name (nothing is bound).
bool offers(const char* interface)
{
    Registry* r = registry();
    return r != nullptr && std::any_of(r->offers.begin(), r->offers.end(),
                                       [&](const Offer& o) { return o.interface == interface; });
}

// The global of that interface bound at most at `version` on our queue, once for the whole run;
// null when the compositor offers none.
template <class Proxy>
Proxy* global(const wl_interface& interface, std::uint32_t version)
{
    Registry* r = registry();
    if (r == nullptr) return nullptr;
    for (const auto& [known, proxy] : r->bound)
        if (known == &interface) return static_cast<Proxy*>(proxy);
    void* proxy = nullptr;
    for (const Offer& offer : r->offers) {
        if (offer.interface != interface.name) continue;
        proxy = wl_registry_bind(r->registry, offer.name, &interface,
                                 std::min(version, offer.version));
        break;
    }
    r->bound.emplace_back(&interface, proxy);
    return static_cast<Proxy*>(proxy);
}

// Sends what was asked and drops the events that came for our objects (none is listened to but
// the tokens').
void flush()
{
    if (Registry* r = registry()) {
        wl_display_dispatch_queue_pending(r->display, r->queue);
        wl_display_flush(r->display);
    }
}

// The window's wl_surface and xdg_toplevel while it is shown; null otherwise.
wl_surface* surfaceOf(QWindow* window)
{
    QPlatformNativeInterface* ni = native();
    if (ni == nullptr || window == nullptr || window->handle() == nullptr) return nullptr;
    return static_cast<wl_surface*>(ni->nativeResourceForWindow(QByteArrayLiteral("surface"), window));
}

xdg_toplevel* toplevelOf(QWindow* window)
{
    QPlatformNativeInterface* ni = native();
    if (ni == nullptr || window == nullptr || window->handle() == nullptr) return nullptr;
    return static_cast<xdg_toplevel*>(
        ni->nativeResourceForWindow(QByteArrayLiteral("xdg_toplevel"), window));
}

// ---- Activation ----

void onTokenDone(void* data, xdg_activation_token_v1*, const char* text)
{
    *static_cast<std::string*>(data) = text;
}

const xdg_activation_token_v1_listener kTokenListener{onTokenDone};

// Asks for a token on behalf of the window with the keyboard; the done event lands in *text once
// our queue is dispatched.
xdg_activation_token_v1* requestToken(Registry* r, std::string* text)
{
    auto* activation = global<xdg_activation_v1>(xdg_activation_v1_interface, 1);
    if (activation == nullptr) return nullptr;
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(activation);
    // The compositor weighs the request by the input that led to it and the window that had it.
    // Qt hands out the seat and its last serial only where there is a seat.
    if (offers("wl_seat")) {
        QPlatformNativeInterface* ni = native();
        auto* seat = static_cast<wl_seat*>(
            ni->nativeResourceForIntegration(QByteArrayLiteral("wl_seat")));
        const auto serial = static_cast<std::uint32_t>(reinterpret_cast<quintptr>(
            ni->nativeResourceForIntegration(QByteArrayLiteral("serial"))));
        if (seat != nullptr && serial != 0) xdg_activation_token_v1_set_serial(token, serial, seat);
    }
    if (wl_surface* focused = surfaceOf(QGuiApplication::focusWindow()))
        xdg_activation_token_v1_set_surface(token, focused);
    xdg_activation_token_v1_add_listener(token, &kTokenListener, text);
    xdg_activation_token_v1_commit(token);
    wl_display_flush(r->display);
    return token;
}

void sendActivate(Registry* r, const std::string& token, wl_surface* target)
{
    xdg_activation_v1_activate(global<xdg_activation_v1>(xdg_activation_v1_interface, 1),
                               token.c_str(), target);
    wl_display_flush(r->display);
}

// Asks the compositor to give `window` the keyboard, waiting for its token (round trips on our
// own queue); false where it has no such request or gave no token.
bool activateNow(QWindow* window)
{
    Registry* r = registry();
    wl_surface* target = surfaceOf(window);
    if (r == nullptr || target == nullptr) return false;
    std::string text;
    xdg_activation_token_v1* token = requestToken(r, &text);
    if (token == nullptr) return false;
    for (int i = 0; i < 10 && text.empty(); ++i)
        if (wl_display_roundtrip_queue(r->display, r->queue) < 0) break;
    xdg_activation_token_v1_destroy(token);
    if (text.empty()) return false;
    sendActivate(r, text, target);
    return true;
}

// A token asked for now, while a window of ours has the keyboard, and used later without waiting
// on the compositor: the moment a dialog closes is no time to read from the connection, as Qt
// still handles the dialog's last frames on a thread of its own.
class ActivationToken {
public:
    ActivationToken() = default;
    ~ActivationToken() { drop(); }
    ActivationToken(const ActivationToken&) = delete;
    ActivationToken& operator=(const ActivationToken&) = delete;

    // Drops any token had before.
    void request()
    {
        drop();
        if (Registry* r = registry()) {
            // What came for tokens dropped before is let go.
            wl_display_dispatch_queue_pending(r->display, r->queue);
            proxy_ = requestToken(r, &text_);
        }
    }

    // Uses the token if it has come; false otherwise.
    bool activate(QWindow* window)
    {
        Registry* r = registry();
        wl_surface* target = surfaceOf(window);
        if (r == nullptr || proxy_ == nullptr) return false;
        // Only what Qt's own thread has read already: nothing is read from the connection here.
        wl_display_dispatch_queue_pending(r->display, r->queue);
        const std::string text = text_;
        drop();
        if (text.empty() || target == nullptr) return false;
        sendActivate(r, text, target);
        return true;
    }

private:
    void drop()
    {
        if (proxy_ != nullptr) xdg_activation_token_v1_destroy(proxy_);
        proxy_ = nullptr;
        text_.clear();
    }

    xdg_activation_token_v1* proxy_ = nullptr;
    std::string text_;
};

// ---- A modal dialog ----

// Qt's Wayland platform tells the compositor of a modal window itself from Qt 6.8 on; a second
// dialog object for the same window would be an error.
bool qtSendsModalHint()
{
    return QLibraryInfo::version() >= QVersionNumber(6, 8);
}

// The dialog draws its own caption bar: a compositor's frame here either carries buttons that no
// request takes off (minimise, close) or is left to the client altogether, so it asks for no
// frame (client-side decoration). It is marked modal where a protocol for that is offered. When
// it closes, the compositor passes the keyboard to no other window by itself: it goes on to the
// main window with a token asked for while the dialog had it.
class WaylandModalMarks final : public ToolkitModalMarks {
public:
    WaylandModalMarks(QWidget& dialog, std::function<void()> keyboardAway)
        : ToolkitModalMarks(dialog, std::move(keyboardAway))
    {
        // The compositor may take the keyboard away and give it back unseen by Qt, which makes a
        // token had before worthless: a fresh one every second while the dialog has the keyboard.
        tokenTimer_.setInterval(1000);
        QObject::connect(&tokenTimer_, &QTimer::timeout, this, [this] {
            if (dialog_ != nullptr && QGuiApplication::focusWindow() == dialog_->windowHandle())
                nextToken_.request();
        });
    }
    ~WaylandModalMarks() override
    {
        drop();
        // Version 1 of gtk_surface1 has no destructor: the compositor drops it with the surface.
        if (gtkSurface_ != nullptr) gtk_surface1_destroy(gtkSurface_);
    }

    void markModal() override
    {
        if (dialog_ == nullptr) return;
        QWindow* window = dialog_->windowHandle();
        xdg_toplevel* toplevel = toplevelOf(window);
        if (toplevel == nullptr) return;
        // The window has had no buffer yet, so the mode holds from its first frame on.
        if (decoration_ == nullptr) {
            if (auto* manager = global<zxdg_decoration_manager_v1>(
                    zxdg_decoration_manager_v1_interface, 1)) {
                decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(manager, toplevel);
                zxdg_toplevel_decoration_v1_set_mode(decoration_,
                                                     ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
            }
        }
        const bool dialogs = offers("xdg_wm_dialog_v1");
        if (dialogs && modal_ == nullptr && !qtSendsModalHint()) {
            if (auto* wm = global<xdg_wm_dialog_v1>(xdg_wm_dialog_v1_interface, 1)) {
                modal_ = xdg_wm_dialog_v1_get_xdg_dialog(wm, toplevel);
                xdg_dialog_v1_set_modal(modal_);
            }
        } else if (!dialogs && surfaceOf(window) != gtkSurfaceOf_) {
            // Older GNOME knows modal dialogs through its GTK shell; one GTK surface for each
            // wl_surface, which may outlive a hiding.
            if (auto* shell = global<gtk_shell1>(gtk_shell1_interface, 1)) {
                if (gtkSurface_ != nullptr) gtk_surface1_destroy(gtkSurface_);
                gtkSurfaceOf_ = surfaceOf(window);
                gtkSurface_ = gtk_shell1_get_gtk_surface(shell, gtkSurfaceOf_);
                gtk_surface1_set_modal(gtkSurface_);
            }
        }
        flush();
        tokenTimer_.start();
        if (QGuiApplication::focusWindow() == window) nextToken_.request();
    }

    void unmarkModal(QWindow* next) override
    {
        tokenTimer_.stop();
        // The main window comes back with the keyboard where the player had brought back the
        // dialog alone.
        if (dialog_ != nullptr && next != nullptr &&
            QGuiApplication::focusWindow() == dialog_->windowHandle()) {
            nextToken_.activate(next);
        }
        drop();
    }

private:
    void keyboardIn() override { nextToken_.request(); }

    void drop()
    {
        if (decoration_ != nullptr) zxdg_toplevel_decoration_v1_destroy(decoration_);
        if (modal_ != nullptr) xdg_dialog_v1_destroy(modal_);
        decoration_ = nullptr;
        modal_ = nullptr;
        flush();
    }

    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
    xdg_dialog_v1* modal_ = nullptr;
    gtk_surface1* gtkSurface_ = nullptr;
    wl_surface* gtkSurfaceOf_ = nullptr;
    // For the window that has the keyboard next, asked for while the dialog has it.
    ActivationToken nextToken_;
    QTimer tokenTimer_;
};

class WaylandBackEnd final : public BackEnd {
public:
    // Qt's own request (QWindow::requestActivate) is not relied on: it neither waits for the
    // compositor's token nor tells whether one came, and a compositor that turns it down leaves
    // the keyboard where it is. Here the token is asked for on behalf of the window that has the
    // keyboard now and the last input, and waited for on our own queue; only where none comes is
    // Qt asked.
    void activate(QWindow* window) override
    {
        if (!activateNow(window)) BackEnd::activate(window);
    }

    bool dialogsDrawOwnCaption() override { return true; }

    // The compositor's own bell, where it offers one (the system bell protocol, or the GTK
    // shell's bell of older GNOME releases), so that the player's bell settings (the sound, the
    // visual bell, the switch) apply to it as they do to the X bell.
    bool ringBell(QWindow* window) override
    {
        if (auto* bell = global<xdg_system_bell_v1>(xdg_system_bell_v1_interface, 1)) {
            xdg_system_bell_v1_ring(bell, surfaceOf(window));
        } else if (auto* shell = global<gtk_shell1>(gtk_shell1_interface, 1)) {
            // The bell for the whole desktop: the window would have to be a GTK surface.
            gtk_shell1_system_bell(shell, nullptr);
        } else {
            return false;
        }
        flush();
        return true;
    }

    std::unique_ptr<ModalMarks> modalMarks(QWidget& dialog,
                                           std::function<void()> keyboardAway) override
    {
        return std::make_unique<WaylandModalMarks>(dialog, std::move(keyboardAway));
    }
};

}  // namespace

std::unique_ptr<BackEnd> waylandBackEnd()
{
    if (registry() == nullptr) return nullptr;
    return std::make_unique<WaylandBackEnd>();
}

}  // namespace pigmora::ui::platform
