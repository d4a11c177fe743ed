#!/usr/bin/env bash
# The game on a Wayland desktop: a headless Weston of our own, a private PulseAudio server whose
# only sink writes into a pipe that is recorded, and an AT-SPI bus on a private D-Bus session.
#  1. Sounds: beep_sounds plays every kind of beep and silent accepted clicks on the Wayland
#     platform; the recording holds exactly one sound per beep. On X11 (Xvfb) the same run rings
#     the X bell instead and the sound server hears nothing.
#  2. A whole game won through the accessibility tree alone (a11y_moves.py), ended by Game > Exit.
#  3. The board in Weston's screenshot, part way through that game, is the board that the X11
#     platform shows after the same moves, pixel for pixel.
# Usage: wayland_weston.sh <program> <beep_sounds> <plan program> [folder to keep the results]
set -u

prog=${1:?program}
sounds=${2:?beep_sounds}
H_PLAN=${3:?plan program}
out=${4:-}
here=$(cd "$(dirname "$0")" && pwd)

. "$here/../support/harness.sh"
harness_need weston weston-screenshooter pulseaudio pactl Xvfb import convert identify \
    dbus-daemon dbus-send
harness_atspi_launcher >/dev/null || harness_skip "at-spi-bus-launcher not found (at-spi2-core)"
py=$(harness_python) || { echo "$py"; exit 77; }
harness_need_qt_wayland
harness_begin
[ -n "$out" ] || out=$H_TMP/out
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.raw
# Mesa's EGL, which Qt's Wayland platform opens, unloads its driver before the leak report, so the
# suppressions of the asan preset find its frames only with the full unwinder.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0"

start_session_bus
start_atspi
start_weston 1024x768
start_pulse

# ---- 1. sounds ----

sound_run() {  # <platform> <expected sounds>
    local platform=$1 want=$2 log=$out/sounds-$1.log beeps found
    harness_record "$out/sounds-$platform.raw" env QT_QPA_PLATFORM="$platform" "$sounds" >"$log" 2>&1 ||
        { cat "$log"; harness_fail "beep_sounds failed on $platform"; }
    beeps=$(sed -n 's/^beeps: //p' "$log")
    [ "$beeps" = 7 ] || { cat "$log"; harness_fail "$platform: the game beeped ${beeps:-?} times, not 7"; }
    [ "$want" = beeps ] && want=$beeps
    found=$("$py" "$here/count_sounds.py" "$out/sounds-$platform.raw")
    echo "$platform: $beeps beeps, sounds recorded: $found"
    [ "${found%% *}" = "$want" ] || harness_fail "$platform: $want sounds expected, recorded $found"
}

sound_run wayland beeps

# ---- 2. a whole game through the accessibility tree ----

weston_shot() {  # <file.png>
    rm -f "$out"/wayland-screenshot-*.png
    (cd "$out" && weston-screenshooter) >/dev/null 2>&1 || return 1
    mv "$out"/wayland-screenshot-*.png "$1" 2>/dev/null
}
x11_shot() { import -window root "$1" 2>/dev/null; }  # <file.png>
# settled <shot> <file.png>: a new shot of the screen into the file shows what the one before
# showed ($last_shot, its pixels' signature): the last move is drawn and nothing changes.
settled() {
    local sig
    "$1" "$2" || return 1
    sig=$(identify -format %# "$2") && [ "$sig" = "$last_shot" ] && return 0
    last_shot=$sig
    return 1
}

"$H_PLAN" moves win 2 by-colour >"$H_TMP/plan" || harness_fail "no plan for board 2"
half=28
game() { "$py" "$here/a11y_moves.py" "$H_TMP/plan" --pid "$game_pid" "$@"; }

QT_QPA_PLATFORM=wayland "$prog" >"$out/game-wayland.log" 2>&1 &
game_pid=$!
harness_started $game_pid
game --board 2 --moves 0:$half || harness_fail "the first half of the game on Wayland"
weston_shot "$out/weston.png" || harness_fail "no screenshot from weston-screenshooter"
last_shot=$(identify -format %# "$out/weston.png")
harness_wait 50 settled weston_shot "$out/weston.png" || true
game --moves $half:56 --win --exit || harness_fail "the rest of the game on Wayland"
H_GAME_PID=$game_pid H_GAME_LOG=$out/game-wayland.log
expect_game_exit 0 "Game > Exit on Wayland"
echo "wayland: a whole game won through the accessibility tree"

# ---- 3. the same board on X11 ----

unset WAYLAND_DISPLAY
start_xvfb 1024x768

sound_run xcb 0

QT_QPA_PLATFORM=xcb "$prog" >"$out/game-xcb.log" 2>&1 &
game_pid=$!
harness_started $game_pid
game --board 2 --moves 0:$half || harness_fail "the first half of the game on X11"
screenshot "$out/x11.png"
last_shot=$(identify -format %# "$out/x11.png")
harness_wait 50 settled x11_shot "$out/x11.png" || true
# The board area, with the client area where the game puts it on a screen without a window manager.
read -r cx cy _ < <(layout_of client)
read -r bx by bw bh < <(layout_of board)
convert "$out/x11.png" -crop "${bw}x${bh}+$((cx + bx))+$((cy + by))" +repage "$out/board-x11.png"
game --exit

"$py" - "$out/weston.png" "$out/board-x11.png" <<'EOF' || harness_fail "the board on Weston differs from X11"
import subprocess, sys

def raw(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                          check=True).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout
    return int(size[0]), int(size[1]), data

sw, sh, shot = raw(sys.argv[1])
bw, bh, board = raw(sys.argv[2])
row = lambda data, w, y, x=0, n=None: data[(y * w + x) * 3:(y * w + x + (n or w)) * 3]
first = row(board, bw, 0)
for y in range(sh - bh + 1):
    line = row(shot, sw, y)
    x = line.find(first)
    while x >= 0:
        if x % 3 == 0 and x // 3 + bw <= sw and all(
                row(shot, sw, y + k, x // 3, bw) == row(board, bw, k) for k in range(bh)):
            print("the board stands at %d,%d in Weston's screenshot, as on X11" % (x // 3, y))
            sys.exit(0)
        x = line.find(first, x + 1)
sys.exit("the X11 board (%dx%d) is nowhere in Weston's screenshot" % (bw, bh))
EOF
echo "ok"
exit 0
