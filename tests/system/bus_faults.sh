#!/usr/bin/env bash
# What the desktop's buses can do to the game, on a virtual X server with a session bus and the
# accessibility bus of the test's own:
#   - malformed and generic calls on the accessibility bus to every node of the tree
#     (atspi_malformed.py) leave the game running with its tree unchanged;
#   - with the session bus, and then the accessibility bus, stopped (SIGSTOP) before the game
#     starts, its window answers Alt+G within 2 s, and a game is played to its end.
# Usage: bus_faults.sh <program> <plan program>
set -u

prog=${1:?program}
H_PLAN=${2:?plan program}

. "$(dirname "$0")/../support/harness.sh"
harness_need Xvfb xdotool xwininfo dbus-daemon gdbus
py=$(harness_python)
harness_begin
start_xvfb 1024x768
start_session_bus
session_pid=${H_PIDS[-1]}
start_atspi
export QT_QPA_PLATFORM=xcb

# ---- Malformed calls ----
start_game "$prog"
"$py" "$(dirname "$0")/atspi_malformed.py" "$H_GAME_PID" || harness_fail "the malformed calls (above)"
send_keys "$H_GAME_WIN" alt+g x
expect_game_exit 0 "Game > Exit after the malformed calls"

# ---- Buses silent at start ----
a11y=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress |
    sed -n "s/^('\(.*\)',)$/\1/p")
a11y_pid=$(gdbus call --address "$a11y" --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID org.freedesktop.DBus | sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
[ -n "$a11y_pid" ] || harness_fail "the accessibility bus's daemon was not found"
stopped=
# A stopped process takes no SIGTERM: whatever is stopped runs on before the harness ends it.
trap '[ -z "$stopped" ] || kill -CONT "$stopped"; harness_cleanup' EXIT

# silent <what> <pid>: the bus stopped, the game started, its menu opened by Alt+G within 2 s of
# its window and a game lost by mouse to its end; then the bus runs on.
silent() {
    local what=$1 menus
    stopped=$2
    kill -STOP "$stopped"
    launch_game "$prog" || harness_fail "$what stopped: no window appeared; it said: $(game_said)"
    menus=$(x_menus_shown)
    send_keys "$H_GAME_WIN" alt+g
    harness_wait 20 x_more_menus_than "$menus" || harness_fail "$what stopped: Alt+G opened no menu within 2 s"
    send_keys "$H_GAME_WIN" Escape alt+g b 1
    sleep 0.5
    play_clicks lose
    dlg=$(wait_dialog "Sorry, You Lose!") || harness_fail "$what stopped: the lost game's dialog did not open"
    send_keys "$dlg" alt+n
    expect_game_exit 0 "Alt+N with the $what stopped"
    kill -CONT "$stopped"
    stopped=
    echo "ok   $what stopped before the start: the window answered and the game was played"
}
silent "session bus" "$session_pid"
silent "accessibility bus" "$a11y_pid"
exit 0
