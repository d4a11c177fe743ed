#!/usr/bin/env bash
# Start-up in unusual surroundings, as a table: each case either starts as usual (its window
# appears on a virtual X server of our own and Game > Exit ends it with exit code 0) or prints one
# line beginning "pigmora: " and ends with exit code 1, with no signal and no core dump.
# Usage: startup_faults.sh <program> [sanitized: yes|no]
set -u

prog=$(realpath "${1:?program}")
sanitized=${2:-no}
for tool in Xvfb xdotool timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (needs xvfb, xdotool, coreutils)"
        exit 77
    fi
done

tmp=$(mktemp -d)
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
[ -s "$tmp/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
display=":$(head -n 1 "$tmp/display")"
export DISPLAY=$display
unset QT_QPA_PLATFORM QT_SCALE_FACTOR WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A display number with no server behind it.
dead=":$(( $(head -n 1 "$tmp/display") + 500 ))"
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$tmp/no-fonts.conf"
mkdir "$tmp/cwd"
printf '#!/bin/sh\ntouch "%s/dbus-launch-ran"\n' "$tmp" >"$tmp/cwd/dbus-launch"
chmod +x "$tmp/cwd/dbus-launch"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# refuses <case> <env arguments...> [-- <program arguments...>]: one line, exit code 1.
refuses() {
    local name=$1 code lines
    shift
    local -a vars=() args=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
    [ $# -gt 0 ] && shift && args=("$@")
    (cd "$tmp/cwd" && exec env "${vars[@]}" timeout -k 5 20 "$prog" "${args[@]}") >"$tmp/out" 2>&1
    code=$?
    lines=$(wc -l <"$tmp/out")
    if [ "$code" != 1 ]; then
        fail "$name: exit code $code, expected 1; it said: $(head -c 400 "$tmp/out")"
    elif [ "$lines" != 1 ] || ! grep -q '^pigmora: ' "$tmp/out"; then
        fail "$name: expected one line beginning \"pigmora: \", got $lines: $(head -c 400 "$tmp/out")"
    else
        echo "ok   $name: $(cat "$tmp/out")"
    fi
}

# starts <case> <env arguments...> [-- <program arguments...>]: the window appears, Game > Exit
# ends the program with exit code 0.
starts() {
    local name=$1 pid win code
    shift
    local -a vars=() args=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
    [ $# -gt 0 ] && shift && args=("$@")
    (cd "$tmp/cwd" && exec env "${vars[@]}" "$prog" "${args[@]}") >"$tmp/out" 2>&1 &
    pid=$!
    win=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name '^Pigmora$' 2>/dev/null | head -n 1)
    if [ -z "$win" ]; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        fail "$name: no window appeared; it said: $(head -c 400 "$tmp/out")"
        return
    fi
    DISPLAY=$display xdotool windowfocus --sync "$win"
    DISPLAY=$display xdotool key --delay 150 alt+g x
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null
        fail "$name: Game > Exit did not end the program"
        return
    fi
    wait "$pid"
    code=$?
    [ "$code" = 0 ] || { fail "$name: exit code $code after Game > Exit; it said: $(head -c 400 "$tmp/out")"; return; }
    echo "ok   $name: started and ended"
}

# As long as one argument may be: 128 KB with its terminating byte.
big=$(head -c 131071 /dev/zero | tr '\0' 'a')

refuses "no display" -u DISPLAY -u WAYLAND_DISPLAY
refuses "a dead X display" DISPLAY="$dead"
refuses "the X platform named, a dead X display" QT_QPA_PLATFORM=xcb DISPLAY="$dead"
refuses "Wayland, no compositor" -u DISPLAY XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=pigmora-none
refuses "the Wayland platform named, no compositor" -u DISPLAY QT_QPA_PLATFORM=wayland \
    WAYLAND_DISPLAY=pigmora-none
refuses "Wayland, no compositor, no runtime folder" -u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0
refuses "an unknown platform named" QT_QPA_PLATFORM=pigmora-none
# The sanitizer's shadow memory does not fit under any address-space limit.
if [ "$sanitized" != yes ]; then
    (cd "$tmp/cwd" && ulimit -v 100000 && exec timeout -k 5 20 "$prog") >"$tmp/out" 2>&1
    code=$?
    if [ "$code" = 1 ] && [ "$(wc -l <"$tmp/out")" = 1 ] && grep -q '^pigmora: ' "$tmp/out"; then
        echo "ok   an address-space limit of 100 MB: $(cat "$tmp/out")"
    else
        fail "an address-space limit of 100 MB: exit code $code: $(head -c 400 "$tmp/out")"
    fi
fi

starts "--help" -- --help
starts "--version" -- --version
starts "the toolkit's own -platform argument" -- -platform pigmora-none
starts "a 128 KB argument" -- "$big"
starts "bytes that are not UTF-8" -- $'\xff\xfe\xc3(' $'caf\xe9'
starts "LANG=C" LANG=C LC_ALL=C
starts "a read-only HOME" HOME=/proc
starts "a missing HOME" HOME="$tmp/no-such-home"
starts "no HOME" -u HOME
starts "XDG_RUNTIME_DIR unset" -u XDG_RUNTIME_DIR
starts "no fonts" FONTCONFIG_FILE="$tmp/no-fonts.conf"
rm -f "$tmp/dbus-launch-ran"
starts "no session bus, an empty entry in PATH" -u DBUS_SESSION_BUS_ADDRESS PATH=":/usr/bin:/bin"
[ ! -e "$tmp/dbus-launch-ran" ] ||
    fail "no session bus: a dbus-launch from the current folder was run"

[ "$failures" = 0 ] || { echo "$failures case(s) failed"; exit 1; }
exit 0
