#!/usr/bin/env bash
# Only ui/platform/ talks to the window system: no other source of the game names an X11 or
# Wayland call, type or header, nor reaches for the toolkit's native handles. app/startup.cpp's
# probe for an X server, before the toolkit starts, is the one exception.
# Usage: window_system_calls.sh <source folder>
set -u
src=${1:?source folder}
cd "$src" || exit 2
pattern='\b(xcb_[a-z_]+|XCB_[A-Z_]+|wl_[a-z_]+|WL_[A-Z_]+|zxdg_[a-z_0-9]+|xdg_[a-z_]+_v[0-9]+|gtk_shell1|gtk_surface1|Xlib|XOpenDisplay|QX11Application|QWaylandApplication|QPlatformNativeInterface|nativeResourceFor[A-Za-z]+)\b|#include *<(xcb/|X11/|wayland-|qpa/)'
found=$(grep -rnE "$pattern" board play ui app --include='*.cpp' --include='*.h' \
            | grep -v '^ui/platform/' | grep -v '^app/startup\.cpp:')
if [ -n "$found" ]; then
    echo "window-system code outside ui/platform/:"
    echo "$found"
    exit 1
fi
# The check itself finds what it looks for.
grep -qE "$pattern" ui/platform/desktop_x11.cpp && grep -qE "$pattern" ui/platform/desktop_wayland.cpp ||
    { echo "the pattern no longer finds the platform's own calls"; exit 1; }
echo "ok: window-system code only in ui/platform/ (and app/startup.cpp's probe)"
