#!/usr/bin/env bash
# The end-of-game dialogs under a real window manager (openbox on a virtual X server): what the
# manager offers for them (_NET_WM_ALLOWED_ACTIONS: no minimise, no maximise), a caption bar, the
# modal state, their place relative to a moved main window, and what a minimise request sent to
# the dialog leaves behind: the main window and the dialog both still shown. The keys go to
# whatever window the manager has focused.
# Usage: dialogs_openbox.sh <program> <click-list helper>
set -u

prog=${1:?program}
clicks=${2:?click-list helper}

for tool in Xvfb openbox xdotool xprop xwininfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (needs xvfb, openbox, xdotool and x11-utils)"
        exit 77
    fi
done

tmp=$(mktemp -d)
fail() { echo "FAIL: $*"; exit 1; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
wm=
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
    [ -z "$wm" ] || kill "$wm" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$tmp/display")"

# A private configuration directory: openbox then runs on its built-in defaults.
export XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache XDG_RUNTIME_DIR=$tmp/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"

export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR

"$prog" &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pigmora$' | head -n 1)
[ -n "$win" ] || fail "no window with the caption Pigmora appeared"
sleep 0.5

abs() {  # window -> "x y" of its top-left corner on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}
height() { xwininfo -id "$1" | awk '/Height:/ {print $2}'; }
client_origin() {  # the main window's client area, below its menu bar (client area 371 high)
    local x y
    read -r x y <<<"$(abs "$win")"
    echo "$x $((y + $(height "$win") - 371))"
}
play() {
    local list x y what name cx cy
    local -a chain=()
    read -r cx cy <<<"$(client_origin)"
    list=$("$clicks" "$@") && [ -n "$list" ] || fail "no click list for $*"
    while read -r x y what name; do
        chain+=(mousemove $((cx + x)) $((cy + y)) click --delay 20 1 sleep 0.03)
    done <<<"$list"
    xdotool "${chain[@]}"
}
dialog() {
    local id
    id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
    [ -n "$id" ] || fail "no dialog with the caption \"$1\""
    echo "$id"
}
gone() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the dialog \"$1\" stayed open"
}
keys() {  # to the window the manager has focused
    sleep 0.3
    xdotool key --delay 150 "$@"
}
wm_state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: *//p'; }
net_state() { xprop -id "$1" _NET_WM_STATE; }

# check_dialog <id> <caption> <x> <y>: what the manager offers, and its place
check_dialog() {
    local id=$1 what=$2 dx=$3 dy=$4 actions extents x y cx cy
    sleep 0.5
    actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
    echo "$what: $actions"
    grep -q _NET_WM_ACTION_MOVE <<<"$actions" || fail "$what: not managed: $actions"
    for no in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT FULLSCREEN; do
        ! grep -q "_NET_WM_ACTION_$no" <<<"$actions" || fail "$what: the manager offers $no"
    done
    net_state "$id" | grep -q _NET_WM_STATE_MODAL || fail "$what: not modal: $(net_state "$id")"
    # A caption bar: the frame is taller above than at the sides.
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //')
    IFS=', ' read -r left right top bottom <<<"$extents"
    [ "${top:-0}" -gt "$((left + 8))" ] || fail "$what: no caption bar (frame $extents)"
    read -r x y <<<"$(abs "$id")"
    read -r cx cy <<<"$(client_origin)"
    [ "$((x - cx)) $((y - cy))" = "$((dx - 50)) $((dy - 47))" ] ||
        fail "$what: at $x,$y with the main window's client area at $cx,$cy"
}

# The main window somewhere else than its own place: the dialogs keep their place over it.
xdotool windowmove --sync "$win" 130 90
sleep 0.5

# A loss on board 1.
xdotool windowactivate --sync "$win"
keys alt+g b 1
sleep 0.5
play lose
lose=$(dialog "Sorry, You Lose!")
check_dialog "$lose" "lose dialog" 489 199

# A minimise request to the modal dialog, as a task bar or a key binding sends it.
xdotool windowminimize "$lose"
sleep 1
[ "$(wm_state "$win")" = Normal ] || fail "the main window is $(wm_state "$win") after minimising the dialog"
! net_state "$win" | grep -q _NET_WM_STATE_HIDDEN || fail "the main window is hidden: $(net_state "$win")"
[ "$(wm_state "$lose")" = Normal ] || fail "the dialog is $(wm_state "$lose") after the minimise request"
xwininfo -id "$lose" | grep -q IsViewable || fail "the dialog is not shown after the minimise request"

# The dialog still has the keyboard: Alt+Y plays again.
keys alt+y
gone "Sorry, You Lose!"

# A win on board 2.
xdotool windowactivate --sync "$win"
keys alt+g b 2
sleep 0.5
play win 2
won=$(dialog "Congratulations - You're A Winner!")
check_dialog "$won" "win dialog" 176 101
keys alt+n
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Alt+N did not end the program"
wait "$pid"
code=$?
pid=
[ "$code" = 0 ] || fail "the program ended with exit code $code"
echo "ok"
exit 0
