#!/usr/bin/env bash
# The program never outlives its window, on a virtual X server of its own for each case:
#  - another client destroys the main window (XDestroyWindow): the program ends, exit code 0,
#    in the title view, with the help window open, and with the lose dialog open;
#  - the X server dies in the middle of a game: the program ends with exit code 1;
#  - SIGTERM while the lose dialog is open: the program ends, and not by a core dump.
# Usage: endings_x11.sh <program> <click-list helper> <x_destroy_window>
set -u

prog=${1:?program}
clicks=${2:?click-list helper}
destroy=${3:?x_destroy_window}
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (needs xvfb and xdotool)"
        exit 77
    fi
done

tmp=$(mktemp -d)
xvfb= pid=
stop() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    pid= xvfb=
}
trap 'stop; rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A fresh server and the program on it; sets DISPLAY, xvfb, pid and win.
launch() {
    rm -f "$tmp/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$tmp/display" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n 1 "$tmp/display")"
    "$prog" >"$tmp/out" 2>&1 &
    pid=$!
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Pigmora$' | head -n 1)
    [ -n "$win" ] || { fail "no window appeared on $DISPLAY"; return 1; }
    sleep 0.3
}
keys() {
    xdotool windowfocus --sync "$1"
    xdotool key --delay 150 "${@:2}"
}
# A loss on board 1, its dialog left open.
lose() {
    local list x y what name
    local -a chain=()
    keys "$win" alt+g b 1
    sleep 0.3
    list=$("$clicks" lose) || return 1
    while read -r x y what name; do
        chain+=(mousemove $((50 + x)) $((47 + y)) click --delay 20 1 sleep 0.03)
    done <<<"$list"
    xdotool "${chain[@]}"
    timeout 10 xdotool search --sync --onlyvisible --name '^Sorry, You Lose!$' >/dev/null ||
        { fail "the lose dialog did not open"; return 1; }
    sleep 0.3
}
# ended <case> <expected exit code or "term">: waits up to 10 s for the program to end.
ended() {
    local code
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$1: the program is still running 10 s later"
        stop
        return
    fi
    wait "$pid"
    code=$?
    pid=
    case $2 in
    term) [ "$code" = 143 ] || [ "$code" = 0 ] || { fail "$1: exit code $code"; stop; return; } ;;
    *) [ "$code" = "$2" ] || { fail "$1: exit code $code, expected $2: $(head -c 400 "$tmp/out")"; stop; return; } ;;
    esac
    echo "ok   $1: ended with exit code $code"
    stop
}

launch && {
    "$destroy" "$win"
    ended "main window destroyed in the title view" 0
}
stop

launch && {
    keys "$win" alt+h p
    timeout 10 xdotool search --sync --onlyvisible --name '^Playing "Pigmora"$' >/dev/null ||
        fail "the help window did not open"
    "$destroy" "$win"
    ended "main window destroyed with the help window open" 0
}
stop

launch && lose && {
    "$destroy" "$win" || fail "could not destroy the main window"
    ended "main window destroyed with the lose dialog open" 0
}
stop

launch && {
    keys "$win" alt+g b 3
    sleep 0.5
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null
    xvfb=
    ended "the X server dies in a game" 1
}
stop

launch && lose && {
    kill -TERM "$pid"
    ended "SIGTERM with the lose dialog open" term
}
stop

[ "$failures" = 0 ] || { echo "$failures case(s) failed"; exit 1; }
exit 0
