/*
 * Speaks to the Wayland compositor directly, beside Qt, on Qt's own connection but with a separate
 * event queue. The tables describe protocol extensions by hand in the form the Wayland client
 * library wants. The first use reads the list of globals the compositor offers; global() then
 * binds them on demand and keeps the proxies. To bring a window forward, a token is requested, its
 * text arrives in a done event on the separate queue, and that text is sent back with the target
 * surface. On other platforms registry() is null, and the functions built on it return null or
 * false or do nothing.
 */
#include "common/wayland_desktop.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace pigmora::ui::wayland {

namespace {

// The argument types of each message, one for each argument (the library takes them as
// writable). Arguments that are no objects, and objects of interfaces that are not ours
// (xdg_toplevel), are typed null: the library needs the types of new objects only.
const wl_interface* kNone[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_interface* kSurface[] = {&wl_surface_interface};
const wl_interface* kGtkSurface[] = {&gtkSurface1};
// The entries follow the argument order of the signature: in "no" the new object comes first, then
// the existing surface it is made for.
const wl_interface* kNewGtkSurface[] = {&gtkSurface1, &wl_surface_interface};
const wl_interface* kNewDialog[] = {&xdgDialogV1, nullptr};
const wl_interface* kNewDecoration[] = {&xdgToplevelDecorationV1, nullptr};
const wl_interface* kNewToken[] = {&xdgActivationTokenV1};
const wl_interface* kSeat[] = {nullptr, &wl_seat_interface};
const wl_interface* kTokenSurface[] = {nullptr, &wl_surface_interface};

// A request is sent by its position in its table, not by its name, so the rows must keep the
// protocol's order and the numbers in request:: must match: in the activation table below,
// get_activation_token is 1 and activate is 2.
const wl_message kSystemBellRequests[] = {
    {"destroy", "", kNone},
    {"ring", "?o", kSurface},
};

const wl_message kGtkShellRequests[] = {
    {"get_gtk_surface", "no", kNewGtkSurface},
    {"set_startup_id", "?s", kNone},
    {"system_bell", "?o", kGtkSurface},
    {"notify_launch", "3s", kNone},
};
const wl_message kGtkShellEvents[] = {
    {"capabilities", "u", kNone},
};

// The library looks up one type for each argument, so the six strings of the first row are why
// kNone has six entries; a longer message would need a longer list. A digit that opens a signature
// is the interface version that brought the message: request_focus needs version 3, release
// version 4.
const wl_message kGtkSurfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", kNone},
    {"set_modal", "", kNone},
    {"unset_modal", "", kNone},
    {"present", "u", kNone},
    {"request_focus", "3?s", kNone},
    {"release", "4", kNone},
};
const wl_message kGtkSurfaceEvents[] = {
    {"configure", "2a", kNone},
    {"configure_edges", "3a", kNone},
};

const wl_message kWmDialogRequests[] = {
    {"destroy", "", kNone},
    {"get_xdg_dialog", "no", kNewDialog},
};
const wl_message kDialogRequests[] = {
    {"destroy", "", kNone},
    {"set_modal", "", kNone},
    {"unset_modal", "", kNone},
};

const wl_message kDecorationManagerRequests[] = {
    {"destroy", "", kNone},
    {"get_toplevel_decoration", "no", kNewDecoration},
};
const wl_message kToplevelDecorationRequests[] = {
    {"destroy", "", kNone},
    {"set_mode", "u", kNone},
    {"unset_mode", "", kNone},
};
const wl_message kToplevelDecorationEvents[] = {
    {"configure", "u", kNone},
};

const wl_message kActivationRequests[] = {
    {"destroy", "", kNone},
    {"get_activation_token", "n", kNewToken},
    {"activate", "so", kTokenSurface},
};
const wl_message kTokenRequests[] = {
    {"set_serial", "uo", kSeat},
    {"set_app_id", "s", kNone},
    {"set_surface", "o", kSurface},
    {"commit", "", kNone},
    {"destroy", "", kNone},
};
const wl_message kTokenEvents[] = {
    {"done", "s", kNone},
};

// Takes the length from the array's type, so a row added to a table is counted by itself;
// kTokenRequests gives 5.
template <std::size_t N>
constexpr int count(const wl_message (&)[N])
{
    return static_cast<int>(N);
}

}  // namespace

// The number after the name is the highest version the tables describe. global() does not compare
// against it, so callers must not ask for more. Callers also pass these very objects, since bound
// proxies are found again by address.
const wl_interface xdgSystemBellV1{"xdg_system_bell_v1", 1, count(kSystemBellRequests),
                                   kSystemBellRequests, 0, nullptr};
const wl_interface gtkShell1{"gtk_shell1", 4, count(kGtkShellRequests), kGtkShellRequests,
                             count(kGtkShellEvents), kGtkShellEvents};
const wl_interface gtkSurface1{"gtk_surface1", 4, count(kGtkSurfaceRequests), kGtkSurfaceRequests,
                               count(kGtkSurfaceEvents), kGtkSurfaceEvents};
const wl_interface xdgWmDialogV1{"xdg_wm_dialog_v1", 1, count(kWmDialogRequests),
                                 kWmDialogRequests, 0, nullptr};
const wl_interface xdgDialogV1{"xdg_dialog_v1", 1, count(kDialogRequests), kDialogRequests, 0,
                               nullptr};
const wl_interface xdgDecorationManagerV1{"zxdg_decoration_manager_v1", 1,
                                          count(kDecorationManagerRequests),
                                          kDecorationManagerRequests, 0, nullptr};
const wl_interface xdgToplevelDecorationV1{
    "zxdg_toplevel_decoration_v1", 1, count(kToplevelDecorationRequests),
    kToplevelDecorationRequests, count(kToplevelDecorationEvents), kToplevelDecorationEvents};

const wl_interface xdgActivationV1{"xdg_activation_v1", 1, count(kActivationRequests),
                                   kActivationRequests, 0, nullptr};
const wl_interface xdgActivationTokenV1{"xdg_activation_token_v1", 1, count(kTokenRequests),
                                        kTokenRequests, count(kTokenEvents), kTokenEvents};

namespace {

QPlatformNativeInterface* native()
{
    // A prefix test, because the platform name can carry a suffix, as in "wayland-egl".
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
    return QGuiApplication::platformNativeInterface();
}

// One global as announced. The interface string is copied, since the library's pointer is good
// only during the callback; the number called name is what a bind request must quote.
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
    // Holds one proxy for each interface asked for, null included. The proxies are shared by all
    // callers, so nobody who gets one from global() may destroy it.
    std::vector<std::pair<const wl_interface*, wl_proxy*>> bound;
};

void onGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
              std::uint32_t version)
{
    static_cast<Registry*>(data)->offers.push_back({interface, name, version});
}

// Does nothing, yet has to exist: the library aborts when an event meets an empty listener slot. A
// withdrawn global therefore stays in the offers.
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

// Made once and kept to the end, as the connection is.
Registry* registry()
{
    // The first call decides for the whole run, even when the result is null, so it must not come
    // before the application object has chosen its platform.
    static Registry* const made = []() -> Registry* {
        QPlatformNativeInterface* ni = native();
        auto* display = ni ? static_cast<wl_display*>(
                                 ni->nativeResourceForIntegration(QByteArrayLiteral("wl_display")))
                           : nullptr;
        if (display == nullptr) return nullptr;
        auto* r = new Registry;
        r->display = display;
        r->queue = wl_display_create_queue(display);
        // The registry is made through a wrapper that already carries the separate queue. Made
        // from the display itself it would start on the default queue, which Qt dispatches, and
        // its events could be handled there before it was moved. Objects created from the registry
        // inherit its queue.
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), r->queue);
        r->registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        wl_registry_add_listener(r->registry, &kRegistryListener, r);
        // Blocks until the compositor has answered, so that the offers are filled before anyone
        // searches them.
        wl_display_roundtrip_queue(display, r->queue);
        return r;
    }();
    return made;
}

}  // namespace

bool active()
{
    return registry() != nullptr;
}

bool offers(const char* interface)
{
    Registry* r = registry();
    return r != nullptr && std::any_of(r->offers.begin(), r->offers.end(),
                                       [&](const Offer& o) { return o.interface == interface; });
}

// Binds at the lower of the version asked for and the one offered: asking for 4 where 3 is offered
// gives 3. Later calls get the same proxy whatever version they name, so code using newer requests
// must check the proxy's version.
wl_proxy* global(const wl_interface& interface, std::uint32_t version)
{
    Registry* r = registry();
    if (r == nullptr) return nullptr;
    for (const auto& [known, proxy] : r->bound)
        if (known == &interface) return proxy;
    wl_proxy* proxy = nullptr;
    for (const Offer& offer : r->offers) {
        if (offer.interface != interface.name) continue;
        proxy = static_cast<wl_proxy*>(wl_registry_bind(r->registry, offer.name, &interface,
                                                        std::min(version, offer.version)));
        break;
    }
    // A failed search is stored too, so an interface that was missing at the first request stays
    // null afterwards.
    r->bound.emplace_back(&interface, proxy);
    return proxy;
}

// Null until the window has its platform window, so a QWindow that has not been created yet gives
// none.
wl_surface* surfaceOf(QWindow* window)
{
    QPlatformNativeInterface* ni = native();
    if (ni == nullptr || window == nullptr || window->handle() == nullptr) return nullptr;
    return static_cast<wl_surface*>(ni->nativeResourceForWindow(QByteArrayLiteral("surface"), window));
}

wl_proxy* toplevelOf(QWindow* window)
{
    QPlatformNativeInterface* ni = native();
    if (ni == nullptr || window == nullptr || window->handle() == nullptr) return nullptr;
    return static_cast<wl_proxy*>(
        ni->nativeResourceForWindow(QByteArrayLiteral("xdg_toplevel"), window));
}

namespace {

// The library reads this as a bare array of function pointers, one for each event in table order,
// so it has to match kTokenEvents.
struct TokenListener {
    void (*done)(void* data, wl_proxy* token, const char* text);
};

// The text is copied because it lives only as long as the callback. It cannot be null, as the
// event's signature is "s" and not "?s".
void onTokenDone(void* data, wl_proxy*, const char* text)
{
    *static_cast<std::string*>(data) = text;
}

const TokenListener kTokenListener{onTokenDone};

// Asks for a token on behalf of the window with the keyboard; the done event lands in *text
// once our queue is dispatched.
wl_proxy* requestToken(Registry* r, std::string* text)
{
    wl_proxy* activation = global(xdgActivationV1, 1);
    if (activation == nullptr) return nullptr;
    const std::uint32_t version = wl_proxy_get_version(activation);
    // The null argument stands in for the new object's id, which the library fills in. The token
    // inherits the queue of the activation proxy, so its done event waits on the separate queue.
    wl_proxy* token = wl_proxy_marshal_flags(activation, request::kGetToken, &xdgActivationTokenV1,
                                             version, 0, nullptr);
    // The compositor weighs the request by the input that led to it and the window that had it.
    // Qt hands out the seat and its last serial only where there is a seat.
    if (offers("wl_seat")) {
        QPlatformNativeInterface* ni = native();
        auto* seat = static_cast<wl_proxy*>(
            ni->nativeResourceForIntegration(QByteArrayLiteral("wl_seat")));
        // Qt returns the serial as a pointer value, so the number is the pointer itself and
        // nothing is dereferenced. Zero is taken as no input yet, and the token is then requested
        // without a serial.
        const auto serial = static_cast<std::uint32_t>(reinterpret_cast<quintptr>(
            ni->nativeResourceForIntegration(QByteArrayLiteral("serial"))));
        if (seat != nullptr && serial != 0)
            wl_proxy_marshal_flags(token, request::kTokenSerial, nullptr, version, 0, serial, seat);
    }
    if (wl_surface* focused = surfaceOf(QGuiApplication::focusWindow()))
        wl_proxy_marshal_flags(token, request::kTokenSurface, nullptr, version, 0, focused);
    wl_proxy_add_listener(token, reinterpret_cast<void (**)(void)>(
                                     const_cast<TokenListener*>(&kTokenListener)), text);
    // Serial and surface have to be sent before this, as the commit closes the description of the
    // token.
    wl_proxy_marshal_flags(token, request::kTokenCommit, nullptr, version, 0);
    // Requests are only buffered until flushed, and ActivationToken::request() does not wait for
    // the answer, so the commit might otherwise linger here.
    wl_display_flush(r->display);
    return token;
}

void sendActivate(Registry* r, const std::string& token, wl_surface* target)
{
    // Not null here: a token text exists only if requestToken() got this same stored proxy.
    wl_proxy* activation = global(xdgActivationV1, 1);
    wl_proxy_marshal_flags(activation, request::kActivate, nullptr,
                           wl_proxy_get_version(activation), 0, token.c_str(), target);
    wl_display_flush(r->display);
}

// Sends the destroy request and frees the proxy in one step. A done event still queued for it is
// then discarded, so the string given to the listener is no longer written to.
void destroyToken(wl_proxy* token)
{
    wl_proxy_marshal_flags(token, request::kTokenDestroy, nullptr, wl_proxy_get_version(token),
                           WL_MARSHAL_FLAG_DESTROY);
}

}  // namespace

// The waiting variant: it requests a token and uses it in one call. True means that the activation
// was sent, not that the compositor raised the window.
bool activate(QWindow* window)
{
    Registry* r = registry();
    wl_surface* target = surfaceOf(window);
    if (r == nullptr || target == nullptr) return false;
    std::string text;
    wl_proxy* token = requestToken(r, &text);
    if (token == nullptr) return false;
    // Each round trip lets the compositor answer what was sent before it. The wait ends with the
    // first text, a connection error or the tenth trip, so a compositor that sends no token cannot
    // hold the caller in this loop forever.
    for (int i = 0; i < 10 && text.empty(); ++i)
        if (wl_display_roundtrip_queue(r->display, r->queue) < 0) break;
    // Must happen before the function returns, since the listener points at the local string.
    destroyToken(token);
    if (text.empty()) return false;
    sendActivate(r, text, target);
    return true;
}

ActivationToken::~ActivationToken()
{
    drop();
}

// The proxy goes first, so that no late event can fill the text again after it is cleared.
// Harmless when no token is held.
void ActivationToken::drop()
{
    if (proxy_ != nullptr) destroyToken(proxy_);
    proxy_ = nullptr;
    text_.clear();
}

void ActivationToken::request()
{
    drop();
    if (Registry* r = registry()) {
        // What came for tokens dropped before is let go.
        wl_display_dispatch_queue_pending(r->display, r->queue);
        // The listener keeps the address of text_, so this object must stay where it is until the
        // token is dropped. Null if the compositor offers no activation; activate() then returns
        // false.
        proxy_ = requestToken(r, &text_);
    }
}

// The variant that does not wait: request() has to come early enough for the answer to have
// arrived. A token serves one attempt, so a second call without a new request() returns false.
bool ActivationToken::activate(QWindow* window)
{
    Registry* r = registry();
    wl_surface* target = surfaceOf(window);
    if (r == nullptr || proxy_ == nullptr) return false;
    // Only what Qt's own thread has read already: nothing is read from the connection here.
    wl_display_dispatch_queue_pending(r->display, r->queue);
    // Copied first, because drop() clears the member. The token is given up even when the text is
    // still empty or the window has no surface.
    const std::string text = text_;
    drop();
    if (text.empty() || target == nullptr) return false;
    sendActivate(r, text, target);
    return true;
}

// Handles events already read for the separate queue, then sends buffered requests, such as those
// a caller made on a proxy from global(). It does not wait for a reply.
void flush()
{
    if (Registry* r = registry()) {
        wl_display_dispatch_queue_pending(r->display, r->queue);
        wl_display_flush(r->display);
    }
}

}  // namespace pigmora::ui::wayland
