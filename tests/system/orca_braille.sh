#!/usr/bin/env bash
# Orca with a braille display, mouse review and where-am-I: Orca on the test's own X server,
# buses and speech-dispatcher as in orca_game.sh, and brltty's virtual braille display beside it,
# whose lines the test reads as a deafblind player does (orca_braille.py has the cases), under
# openbox. The cases read Debian 12's Orca 43 and Debian 13's Orca 48 alike.
# The flow says when Orca comes: "before" the game starts, on the title view to then choose
# Game > Board > 4 ("board"), or "running": started while a game is under way.
# Usage: orca_braille.sh <pigmora> <plan> <before|board|running> [case...]
# (ORCA_BRAILLE_KEEP=<file> keeps a copy of Orca's debug file there.)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/harness.sh"
flow=$3
harness_need Xvfb xdotool dbus-daemon dbus-send speech-dispatcher orca brltty openbox
py=$(harness_python)
H_PLAN=$2
harness_begin
start_xvfb 1280x1024
start_session_bus_bare
start_atspi
start_speech_dispatcher
start_brltty
# Orca's mouse review finds the window under the pointer through the window manager's list.
start_openbox
export QT_QPA_PLATFORM=xcb

[ "$flow" != before ] || start_orca "\"enableMouseReview\": true"
start_game "$1"
xdotool windowactivate --sync "$H_GAME_WIN"
read -r cx cy < <(client_origin)
export H_CLIENT="$cx $cy"
# The game's own X window, where a later Orca's mouse review counts its points from.
export H_WINDOW="$(xwininfo -id "$H_GAME_WIN" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')"
if [ "$flow" = running ]; then
    # A game under way, by the mouse, before Orca comes.
    send_keys "$H_GAME_WIN" alt+g b 4
    sleep 1
    # The first few colourings of a won game on board 4: the palette, then the space.
    "$H_PLAN" clicks win 4 | head -n 8 | while read -r x y _; do
        xdotool mousemove $((cx + x)) $((cy + y)) click 1 sleep 0.1
    done
fi
[ "$flow" = before ] || start_orca "\"enableMouseReview\": true"
shift 3
"$py" "$here/orca_braille.py" "$H_GAME_PID" "$H_PLAN" "$flow" "$@"
status=$?
# Orca's debug file outlives the test where asked, for reading by hand.
[ -z "${ORCA_BRAILLE_KEEP:-}" ] || cp "$H_ORCA_DEBUG" "$ORCA_BRAILLE_KEEP"
[ $status -eq 0 ] || { echo "--- the game's output"; cat "$H_GAME_LOG"; }
exit $status
