#!/usr/bin/env bash
# The game played by ear with Debian's Orca, as a blind player plays it: Orca on the test's own X
# server, session and accessibility buses and speech-dispatcher (its dummy module), started on
# the title view; the board command by its access keys; flat review to find every space and
# Orca's click to act; what Orca said read from its debug file (orca_game.py has the cases).
# With a window manager named, under that one (GNOME's mutter, KDE's KWin), as on a desktop.
# Usage: orca_game.sh <pigmora> <plan> [mutter|kwin]
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/harness.sh"
wm=${3:-}
case $wm in
"") ;;
mutter) harness_need mutter ;;
kwin) harness_need kwin_x11 ;;
*) harness_fail "unknown window manager $wm" ;;
esac
harness_need Xvfb xdotool dbus-daemon dbus-send speech-dispatcher orca
py=$(harness_python)
harness_begin
start_xvfb 1280x1024
start_session_bus_bare
start_atspi
start_speech_dispatcher
[ -z "$wm" ] || "start_$wm"
export QT_QPA_PLATFORM=xcb

"$1" >"$H_TMP/pigmora.log" 2>&1 &
game=$!
harness_started "$game"
# Polled rather than xdotool's --sync, whose search fails as a whole when a window goes
# meanwhile, as a window manager's own do while it starts.
win=$(wait_window Pigmora 20 "$game") || harness_fail "the main window did not appear"
if [ -n "$wm" ]; then xdotool windowactivate --sync "$win"; else xdotool windowfocus --sync "$win"; fi
start_orca
"$py" "$here/orca_game.py" "$game" "$2"
status=$?
[ $status -eq 0 ] || { echo "--- the game's output"; cat "$H_TMP/pigmora.log"; }
exit $status
