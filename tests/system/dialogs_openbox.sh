#!/usr/bin/env bash
# The end-of-game dialogs under a real window manager (openbox on a virtual X server): what the
# manager offers for them (_NET_WM_ALLOWED_ACTIONS: no minimise, no maximise), a caption bar, the
# modal state, their place relative to a moved main window, and what a minimise request sent to
# the dialog leaves behind: the main window and the dialog both still shown. The keys go to
# whatever window the manager has focused.
# Usage: dialogs_openbox.sh <program> <plan program>
set -u

prog=${1:?program}
H_PLAN=${2:?plan program}

. "$(dirname "$0")/../support/harness.sh"
harness_need Xvfb openbox xdotool xprop xwininfo
harness_begin
start_xvfb 1024x768
start_openbox
export QT_QPA_PLATFORM=xcb

start_game "$prog"
win=$H_GAME_WIN
sleep 0.5

abs() {  # window -> "x y" of its top-left corner on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}
wm_state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: *//p'; }
net_state() { xprop -id "$1" _NET_WM_STATE; }

# check_dialog <id> <caption> <its place in the plan's layout>: what the manager offers, and
# where it stands relative to the main window's client area
check_dialog() {
    local id=$1 what=$2 dx dy actions extents x y cx cy
    read -r dx dy _ < <(layout_of "$3")
    sleep 0.5
    actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
    echo "$what: $actions"
    grep -q _NET_WM_ACTION_MOVE <<<"$actions" || harness_fail "$what: not managed: $actions"
    for no in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT FULLSCREEN; do
        ! grep -q "_NET_WM_ACTION_$no" <<<"$actions" || harness_fail "$what: the manager offers $no"
    done
    net_state "$id" | grep -q _NET_WM_STATE_MODAL || harness_fail "$what: not modal: $(net_state "$id")"
    # A caption bar: the frame is taller above than at the sides.
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //')
    IFS=', ' read -r left right top bottom <<<"$extents"
    [ "${top:-0}" -gt "$((left + 8))" ] || harness_fail "$what: no caption bar (frame $extents)"
    read -r x y <<<"$(abs "$id")"
    read -r cx cy <<<"$(client_origin)"
    [ "$((x - cx)) $((y - cy))" = "$dx $dy" ] ||
        harness_fail "$what: at $x,$y with the main window's client area at $cx,$cy"
}

# The main window somewhere else than its own place: the dialogs keep their place over it.
xdotool windowmove --sync "$win" 130 90
sleep 0.5

# A loss on board 1.
xdotool windowactivate --sync "$win"
send_keys focused alt+g b 1
sleep 0.5
play_clicks lose
lose=$(wait_dialog "Sorry, You Lose!") || exit 1
check_dialog "$lose" "lose dialog" lose_dialog

# A minimise request to the modal dialog, as a task bar or a key binding sends it.
xdotool windowminimize "$lose"
sleep 1
[ "$(wm_state "$win")" = Normal ] || harness_fail "the main window is $(wm_state "$win") after minimising the dialog"
! net_state "$win" | grep -q _NET_WM_STATE_HIDDEN || harness_fail "the main window is hidden: $(net_state "$win")"
[ "$(wm_state "$lose")" = Normal ] || harness_fail "the dialog is $(wm_state "$lose") after the minimise request"
xwininfo -id "$lose" | grep -q IsViewable || harness_fail "the dialog is not shown after the minimise request"

# The dialog still has the keyboard: Alt+Y plays again.
send_keys focused alt+y
expect_gone "Sorry, You Lose!"

# A win on board 2.
xdotool windowactivate --sync "$win"
send_keys focused alt+g b 2
sleep 0.5
play_clicks win 2
won=$(wait_dialog "Congratulations - You're A Winner!") || exit 1
check_dialog "$won" "win dialog" win_dialog
send_keys focused alt+n
expect_game_exit 0 "Alt+N"
echo "ok"
exit 0
