#!/usr/bin/env bash
# launcher.sh <cmake> <build dir> <config> <app id>
# The installed game, started as its desktop entry's Exec line says, is matched to that entry by
# the desktop: on X11 its window's WM_CLASS class is the entry's StartupWMClass (else GNOME shows
# the raw class and a generic icon), on Wayland its app id is the entry's file name.
source "$(dirname "$0")/common.sh"
cmake=$1 build=$2 config=$3 id=$4
stage_install "$cmake" "$build" "$config" "$scratch"
usr=$scratch/usr
desktop=$usr/share/applications/$id.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $wm_class ]] || fail "$id.desktop names no StartupWMClass"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
read -ra command <<<"${exec_line//%[a-zA-Z]/}"

set +e  # the harness's own waits test their commands
. "$(dirname "$0")/../support/harness.sh"
harness_need Xvfb xdotool xprop weston
harness_need_qt_wayland
harness_begin
trap 'harness_cleanup; rm -rf "$scratch"' EXIT
export PATH=$usr/bin:$PATH

# X11: WM_CLASS is "instance", "class"; GNOME matches either against StartupWMClass. The class
# holds whatever name the program was started under (a link of another name, say).
start_xvfb 1024x768
export QT_QPA_PLATFORM=xcb
x11_class() {  # <command...>: the class of its main window
    start_game "$@"
    [[ $(readlink "/proc/$H_GAME_PID/exe") == "$usr/bin/pigmora" ]] ||
        fail "$* did not start the installed program"
    sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p' <<<"$(xprop -id "$H_GAME_WIN" WM_CLASS)"
    stop_game
}
ln -s "$usr/bin/pigmora" "$H_TMP/Other-Name"
for started in "${command[*]}" "$H_TMP/Other-Name"; do
    class=$(x11_class $started)
    [[ $class == "$wm_class" ]] ||
        fail "started as $started, the window's class is '$class', the StartupWMClass '$wm_class'"
done
echo "OK: X11 class $class = StartupWMClass"

# Wayland: the app id the toolkit gives the main window's toplevel, from the client's own log.
start_weston 1024x768
export QT_QPA_PLATFORM=wayland
WAYLAND_DEBUG=client "${command[@]}" >"$H_TMP/wayland.log" 2>&1 &
H_GAME_PID=$!
harness_started "$H_GAME_PID"
harness_wait 300 grep -q 'set_app_id(' "$H_TMP/wayland.log" ||
  { tail -n 20 "$H_TMP/wayland.log"; fail "the game set no Wayland app id"; }
# libwayland names an object "xdg_toplevel@15" up to 1.22 and "xdg_toplevel#15" from 1.23 on.
app_id=$(sed -n 's/.*xdg_toplevel[@#][0-9]*\.set_app_id("\([^"]*\)").*/\1/p' "$H_TMP/wayland.log" | sort -u)
[[ $app_id == "$id" ]] || fail "the Wayland app id is '$app_id', the desktop entry $id.desktop"
stop_game
echo "OK: Wayland app id $app_id = the desktop entry's name"
