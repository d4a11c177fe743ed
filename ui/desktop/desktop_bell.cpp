#include "desktop/desktop_bell.h"

#include "common/wayland_desktop.h"

#include <wayland-client.h>

namespace pigmora::ui {

bool ringDesktopBell(QWindow* window)
{
    if (!wayland::active()) return false;
    if (wl_proxy* bell = wayland::global(wayland::xdgSystemBellV1, 1)) {
        wl_proxy_marshal_flags(bell, wayland::request::kSystemBellRing, nullptr, wl_proxy_get_version(bell), 0,
                               wayland::surfaceOf(window));
    } else if (wl_proxy* shell = wayland::global(wayland::gtkShell1, 1)) {
        // The bell for the whole desktop: the window would have to be a GTK surface.
        wl_proxy_marshal_flags(shell, wayland::request::kGtkShellBell, nullptr, wl_proxy_get_version(shell), 0,
                               nullptr);
    } else {
        return false;
    }
    wayland::flush();
    return true;
}

}  // namespace pigmora::ui
