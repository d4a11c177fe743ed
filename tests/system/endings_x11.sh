#!/usr/bin/env bash
# The program never outlives its window, on a virtual X server of its own for each case:
#  - another client destroys the main window (XDestroyWindow): the program ends, exit code 0,
#    in the title view, with the help window open, and with the lose dialog open;
#  - the X server dies in the middle of a game: the program ends with exit code 1;
#  - SIGTERM while the lose dialog is open: the program ends, and not by a core dump.
# Usage: endings_x11.sh <program> <plan program> <x_window program>
set -u

prog=${1:?program}
H_PLAN=${2:?plan program}
x_window=${3:?x_window program}

. "$(dirname "$0")/../support/harness.sh"
harness_need Xvfb xdotool xwininfo
harness_begin
export QT_QPA_PLATFORM=xcb

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A fresh server and the program on it; sets DISPLAY, H_XVFB_PID, H_GAME_PID and win.
launch() {
    start_xvfb 1024x768
    launch_game "$prog" || { fail "no window appeared on $DISPLAY"; return 1; }
    win=$H_GAME_WIN
    wait_painted
}
stop() {
    stop_game
    [ -z "$H_XVFB_PID" ] || harness_stop "$H_XVFB_PID"
    H_XVFB_PID=
}
# A loss on board 1, its dialog left open.
lose() {
    send_keys "$win" alt+g b 1
    wait_board 1
    play_clicks lose
    wait_window "Sorry, You Lose!" >/dev/null || { fail "the lose dialog did not open"; return 1; }
}
# ended <case> <expected exit code or "term">: waits up to 10 s for the program to end.
ended() {
    if ! game_ended 10; then
        fail "$1: the program is still running 10 s later"
        return
    fi
    case $2 in
    term) [ "$H_GAME_CODE" = 143 ] || [ "$H_GAME_CODE" = 0 ] || { fail "$1: exit code $H_GAME_CODE"; return; } ;;
    *) [ "$H_GAME_CODE" = "$2" ] || { fail "$1: exit code $H_GAME_CODE, expected $2: $(game_said)"; return; } ;;
    esac
    echo "ok   $1: ended with exit code $H_GAME_CODE"
}

launch && {
    "$x_window" destroy "$win"
    ended "main window destroyed in the title view" 0
}
stop

launch && {
    send_keys "$win" alt+h p
    wait_window 'Playing "Pigmora"' >/dev/null || fail "the help window did not open"
    "$x_window" destroy "$win"
    ended "main window destroyed with the help window open" 0
}
stop

launch && lose && {
    "$x_window" destroy "$win" || fail "could not destroy the main window"
    ended "main window destroyed with the lose dialog open" 0
}
stop

launch && {
    send_keys "$win" alt+g b 3
    wait_board 3
    harness_stop "$H_XVFB_PID"
    H_XVFB_PID=
    ended "the X server dies in a game" 1
}
stop

launch && lose && {
    kill -TERM "$H_GAME_PID"
    ended "SIGTERM with the lose dialog open" term
}
stop

[ "$failures" = 0 ] || { echo "$failures case(s) failed"; exit 1; }
exit 0
