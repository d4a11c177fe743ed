#!/usr/bin/env bash
# The access keys survive every way an end-of-game dialog can end, on a virtual X server without
# a window manager, a fresh program for each case. After the dialog has gone, Alt+G with the main
# window focused opens the Game menu:
#  - its Yes button clicked, Alt+Y, a close asked of it (WM_DELETE_WINDOW) while it has the
#    keyboard;
#  - board 3 won, Alt+G pressed while the main window has the X input focus, then the close asked
#    of the win dialog (the keys were lost for good when the dialog made the main window's menu bar
#    and client area native windows of their own: with a dialog open, the main window has no
#    window inside it);
# and the ways that end the program with it: Alt+N, and the main window destroyed by another
# client while the win dialog is open (exit code 0 both). Also: with the check window of a window
# manager that ended left named on the root window, the main window focused by a tool hands the
# keyboard on to the dialog, and Alt+Y answers it.
# Usage: dialog_endings_x11.sh <program> <plan program> <x_window program>
set -u

prog=${1:?program}
plan=${2:?plan program}
H_PLAN=$plan
x_window=${3:?x_window program}

. "$(dirname "$0")/../support/harness.sh"
harness_need Xvfb xdotool xprop xwininfo
harness_begin
start_xvfb 1024x768
export QT_QPA_PLATFORM=xcb

failures=0
pid= win=
launch() {
    "$prog" >>"$H_TMP/game.log" 2>&1 &
    pid=$!
    harness_started "$pid"
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Pigmora$' | head -n 1)
    [ -n "$win" ] || harness_fail "no window with the caption Pigmora appeared"
    H_GAME_WIN=$win  # the main window of the harness's waits
    wait_painted
}
focused() { [ "$(xdotool getwindowfocus)" = "$(printf '%d' "$1")" ]; }
stop() {
    [ -z "$pid" ] || harness_stop "$pid"
    pid=
}
keys() {  # <window> <keys...>: the X input focus to the window, then the keys
    xdotool windowfocus --sync "$1"
    xdotool key --delay 150 "${@:2}"
}
play() {
    local list x y what name
    local -a chain=()
    list=$("$plan" clicks "$@") || harness_fail "no click list for $*"
    while read -r x y what name; do
        chain+=(mousemove $((50 + x)) $((47 + y)) click --delay 20 1 sleep 0.03)
    done <<<"$list"
    xdotool "${chain[@]}"
}
dlg=
open_dialog() {  # <board> <lose | win>: sets dlg
    local caption="Sorry, You Lose!"
    [ "$2" = win ] && caption="Congratulations - You're A Winner!"
    keys "$win" alt+g b "$1"
    wait_board "$1"
    if [ "$2" = win ]; then play win "$1"; else play lose; fi
    dlg=$(timeout 10 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n 1)
    [ -n "$dlg" ] || harness_fail "the $2 dialog did not open"
    harness_wait 30 focused "$dlg" || harness_fail "the $2 dialog did not take the keyboard"
    # The X server hands the keys to the window under the pointer inside the focused one: a menu
    # bar or client area with a window of its own would take them away from the menu bar.
    if xwininfo -id "$win" -children | grep -q '^ *0x'; then
        echo "FAIL: with the $2 dialog open the main window has windows of its own inside:"
        xwininfo -id "$win" -children | grep '^ *0x'
        failures=$((failures + 1))
    fi
}
# After the dialog: gone, the program running, Alt+G opening the Game menu.
game_menu_opens() {  # <case>
    for _ in $(seq 50); do
        xwininfo -id "$dlg" 2>/dev/null | grep -q IsViewable || break
        sleep 0.1
    done
    if xwininfo -id "$dlg" 2>/dev/null | grep -q IsViewable; then
        echo "FAIL: $1: the dialog stayed open"; failures=$((failures + 1)); return
    fi
    kill -0 "$pid" 2>/dev/null || { echo "FAIL: $1: the program ended"; failures=$((failures + 1)); return; }
    if opens_menu keys "$win" alt+g; then
        echo "ok   $1: Alt+G opens the Game menu"
    else
        echo "FAIL: $1: Alt+G no longer opens the Game menu"
        failures=$((failures + 1))
    fi
}
program_ends() {  # <case>
    local code
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: $1: the program is still running"; failures=$((failures + 1)); stop; return
    fi
    wait "$pid"
    code=$?
    pid=
    if [ "$code" = 0 ]; then echo "ok   $1: the program ended"; else
        echo "FAIL: $1: exit code $code"; failures=$((failures + 1)); fi
}

launch
open_dialog 1 lose
xdotool mousemove $((489 + 44)) $((199 + 112)) click 1  # "&Yes, OK"
game_menu_opens "the Yes button clicked"
stop

launch
open_dialog 1 lose
keys "$dlg" alt+y
game_menu_opens "Alt+Y"
stop

launch
open_dialog 1 lose
xdotool windowfocus --sync "$dlg"
"$x_window" close "$dlg"
game_menu_opens "closed by WM_DELETE_WINDOW"
stop

launch
open_dialog 3 win
keys "$win" alt+g
"$x_window" close "$dlg"
game_menu_opens "board 3 won, Alt+G on the main window, then closed by WM_DELETE_WINDOW"
stop

launch
"$x_window" left-check
open_dialog 1 lose
xdotool windowfocus "$win"
if harness_wait 30 focused "$dlg"; then
    xdotool key --delay 150 alt+y
    game_menu_opens "a manager's check window left behind, the main window focused: the keyboard back in the dialog, Alt+Y"
else
    echo "FAIL: a manager's check window left behind: the main window focused keeps the keyboard from the dialog"
    failures=$((failures + 1))
fi
xprop -root -remove _NET_SUPPORTING_WM_CHECK
stop

launch
open_dialog 1 lose
keys "$dlg" alt+n
program_ends "Alt+N"

launch
open_dialog 3 win
"$x_window" destroy "$win"
program_ends "the main window destroyed with the win dialog open"

[ "$failures" = 0 ] || { echo "$failures case(s) failed"; exit 1; }
exit 0
