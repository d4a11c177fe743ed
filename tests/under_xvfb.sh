#!/usr/bin/env bash
# Runs a command on the X11 platform, on a virtual X server of its own. The server picks a free
# display number itself, so several of these can run side by side.
# Usage: under_xvfb.sh <command> [arguments...]
set -u

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIPPED: Xvfb is not installed (Debian xvfb)"
    exit 77
fi

dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    if ! kill -0 "$xvfb" 2>/dev/null; then
        echo "FAIL: Xvfb did not start"; cat "$dir/xvfb.log"; exit 1
    fi
    sleep 0.1
done
[ -s "$dir/display" ] || { echo "FAIL: Xvfb gave no display"; exit 1; }
DISPLAY=:$(head -n 1 "$dir/display")
export DISPLAY
export QT_QPA_PLATFORM=xcb

"$@"
