#!/usr/bin/env bash
# Start-up in unusual surroundings, as a table: each case either starts as usual (its window
# appears on a virtual X server of our own and Game > Exit ends it with exit code 0) or prints one
# line beginning "pigmora: " and ends with exit code 1, with no signal and no core dump.
# Usage: startup_faults.sh <program> [sanitized: yes|no]
set -u

prog=$(realpath "${1:?program}")
sanitized=${2:-no}

. "$(dirname "$0")/../support/harness.sh"
harness_need Xvfb xdotool timeout
harness_begin
start_xvfb 1024x768
display=$DISPLAY
unset QT_QPA_PLATFORM WAYLAND_SOCKET XDG_SESSION_TYPE DBUS_SESSION_BUS_ADDRESS
# HOME alone decides where the program's configuration and caches would go, so that the cases
# that take HOME away mean it.
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
# A display number with no server behind it.
dead=":$(( ${display#:} + 500 ))"
tmp=$H_TMP
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$tmp/no-fonts.conf"
mkdir "$tmp/cwd"
printf '#!/bin/sh\ntouch "%s/dbus-launch-ran"\n' "$tmp" >"$tmp/cwd/dbus-launch"
chmod +x "$tmp/cwd/dbus-launch"
# Every case runs in that folder: an empty entry in PATH would find its dbus-launch.
cd "$tmp/cwd"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# refuses <case> <env arguments...> [-- <program arguments...>]: one line, exit code 1.
refuses() {
    local name=$1 code lines
    shift
    local -a vars=() args=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
    [ $# -gt 0 ] && shift && args=("$@")
    env "${vars[@]}" timeout -k 5 20 "$prog" "${args[@]}" >"$tmp/out" 2>&1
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
    local name=$1
    shift
    local -a vars=() args=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
    [ $# -gt 0 ] && shift && args=("$@")
    if ! launch_game env "${vars[@]}" "$prog" "${args[@]}"; then
        fail "$name: no window appeared; it said: $(game_said)"
        return
    fi
    send_keys "$H_GAME_WIN" alt+g x
    if ! game_ended 10; then
        stop_game
        fail "$name: Game > Exit did not end the program"
        return
    fi
    [ "$H_GAME_CODE" = 0 ] || { fail "$name: exit code $H_GAME_CODE after Game > Exit; it said: $(game_said)"; return; }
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
    (ulimit -v 100000 && exec timeout -k 5 20 "$prog") >"$tmp/out" 2>&1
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
