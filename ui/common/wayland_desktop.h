#pragma once

// The few Wayland requests that Qt's own platform makes no use of: the desktop's bell, the
// decoration mode and the modal hint of a dialog. Only on the Wayland platform; everywhere else
// every function here does nothing and reports that.
//
// The compositor's globals are read once, through a registry of our own on an event queue of our
// own, so that nothing here dispatches Qt's events.

#include <cstdint>
#include <string>

class QWindow;
struct wl_interface;
struct wl_proxy;
struct wl_surface;

namespace pigmora::ui::wayland {

// The interfaces, as the protocols describe them (only what is used here, complete events).
extern const wl_interface xdgSystemBellV1;       // xdg_system_bell_v1
extern const wl_interface gtkShell1;             // gtk_shell1
extern const wl_interface gtkSurface1;           // gtk_surface1
extern const wl_interface xdgWmDialogV1;         // xdg_wm_dialog_v1
extern const wl_interface xdgDialogV1;           // xdg_dialog_v1
extern const wl_interface xdgDecorationManagerV1;  // zxdg_decoration_manager_v1
extern const wl_interface xdgToplevelDecorationV1;  // zxdg_toplevel_decoration_v1
extern const wl_interface xdgActivationV1;        // xdg_activation_v1
extern const wl_interface xdgActivationTokenV1;   // xdg_activation_token_v1

// The requests by their place in those interfaces, for wl_proxy_marshal_flags().
namespace request {
constexpr std::uint32_t kDestroy = 0;             // destroy, where it comes first (not gtk_*)
constexpr std::uint32_t kSystemBellRing = 1;      // xdg_system_bell_v1.ring
constexpr std::uint32_t kGetGtkSurface = 0;       // gtk_shell1.get_gtk_surface
constexpr std::uint32_t kGtkShellBell = 2;        // gtk_shell1.system_bell
constexpr std::uint32_t kGtkSurfaceModal = 1;     // gtk_surface1.set_modal
constexpr std::uint32_t kGetXdgDialog = 1;        // xdg_wm_dialog_v1.get_xdg_dialog
constexpr std::uint32_t kDialogModal = 1;         // xdg_dialog_v1.set_modal
constexpr std::uint32_t kGetDecoration = 1;       // zxdg_decoration_manager_v1.get_toplevel_decoration
constexpr std::uint32_t kSetDecorationMode = 1;   // zxdg_toplevel_decoration_v1.set_mode
constexpr std::uint32_t kClientSide = 1;          //   its mode client_side
constexpr std::uint32_t kGetToken = 1;            // xdg_activation_v1.get_activation_token
constexpr std::uint32_t kActivate = 2;            // xdg_activation_v1.activate
constexpr std::uint32_t kTokenSerial = 0;         // xdg_activation_token_v1.set_serial
constexpr std::uint32_t kTokenSurface = 2;        // xdg_activation_token_v1.set_surface
constexpr std::uint32_t kTokenCommit = 3;         // xdg_activation_token_v1.commit
constexpr std::uint32_t kTokenDestroy = 4;        // xdg_activation_token_v1.destroy
}  // namespace request

// True when the program runs on Qt's Wayland platform with a connection.
bool active();

// True when the compositor offers a global of that interface name (nothing is bound).
bool offers(const char* interface);

// The global of that interface bound at most at `version` on our queue, once for the whole run;
// null when the compositor offers none (or the platform is another).
wl_proxy* global(const wl_interface& interface, std::uint32_t version);

// The window's wl_surface and xdg_toplevel while it is shown; null otherwise.
wl_surface* surfaceOf(QWindow* window);
wl_proxy* toplevelOf(QWindow* window);

// Asks the compositor to give `window` the keyboard (xdg-activation), on behalf of the window
// that has it now and of the last input; false where the compositor has no such request. Waits
// for the compositor's token (one round trip on our own queue).
bool activate(QWindow* window);

// A token asked for now, while a window of ours has the keyboard, and used later without waiting
// on the compositor: the moment a dialog closes is no time to read from the connection, as Qt
// still handles the dialog's last frames on a thread of its own.
class ActivationToken {
public:
    ActivationToken() = default;
    ~ActivationToken();
    ActivationToken(const ActivationToken&) = delete;
    ActivationToken& operator=(const ActivationToken&) = delete;

    void request();                   // drops any token had before
    bool activate(QWindow* window);   // uses the token if it has come; false otherwise

private:
    void drop();

    wl_proxy* proxy_ = nullptr;
    std::string text_;
};

// Sends what was asked and drops the events that came for our objects (none is listened to).
void flush();

}  // namespace pigmora::ui::wayland
