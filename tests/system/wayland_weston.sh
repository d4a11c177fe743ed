#!/usr/bin/env bash
# The game on a Wayland desktop: a headless Weston of our own, a private PulseAudio server whose
# only sink writes into a pipe that is recorded, and an AT-SPI bus on a private D-Bus session.
#  1. Sounds: beep_sounds plays every kind of beep and silent accepted clicks on the Wayland
#     platform; the recording holds exactly one sound per beep. On X11 (Xvfb) the same run rings
#     the X bell instead and the sound server hears nothing.
#  2. A whole game won through the accessibility tree alone (a11y_moves.py), ended by Game > Exit.
#  3. The board in Weston's screenshot, part way through that game, is the board that the X11
#     platform shows after the same moves, pixel for pixel.
# Usage: wayland_weston.sh <program> <beep_sounds> <space_order_plan> [folder to keep the results]
set -u

prog=${1:?program}
sounds=${2:?beep_sounds}
planner=${3:?space_order_plan}
out=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
support=$here/../support

skip() { echo "SKIPPED: $*"; exit 77; }
for tool in weston weston-screenshooter pulseaudio pactl Xvfb import convert python3 dbus-run-session; do
    command -v "$tool" >/dev/null 2>&1 ||
        skip "$tool is not installed (needs weston, pulseaudio, pulseaudio-utils, xvfb, imagemagick, dbus)"
done
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || skip "at-spi-bus-launcher not found (Debian at-spi2-core)"
# The system's Python, which holds Debian's bindings, before any other on the path.
py=
for candidate in /usr/bin/python3 python3; do
    "$candidate" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null && py=$candidate && break
done
[ -n "$py" ] || skip "the AT-SPI bindings for Python are missing (Debian python3-gi, gir1.2-atspi-2.0)"
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$qt_plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 || skip "Qt's Wayland platform is missing (Debian qt6-wayland)"

# A D-Bus session of our own for the accessibility bus, with a runtime folder of its own (the bus
# files its services folder there), removed afterwards.
if [ -z "${PIGMORA_WESTON_SESSION:-}" ]; then
    export PIGMORA_WESTON_SESSION=1
    session_runtime=$(mktemp -d "${TMPDIR:-/tmp}/pigmora-weston.XXXXXX")
    chmod 700 "$session_runtime"
    XDG_RUNTIME_DIR=$session_runtime dbus-run-session -- "$0" "$@"
    status=$?
    rm -rf "$session_runtime"
    exit "$status"
fi

tmp=$(mktemp -d)
[ -n "$out" ] || out=$tmp/out
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.raw
fail() { echo "FAIL: $*"; exit 1; }

pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
started() { pids+=("$1"); }

export XDG_RUNTIME_DIR=$tmp/runtime XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache HOME=$tmp/home
mkdir -m 700 "$XDG_RUNTIME_DIR" && mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$HOME"
unset DISPLAY WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
# Mesa's EGL, which Qt's Wayland platform opens, unloads its driver before the leak report, so the
# suppressions of the asan preset find its frames only with the full unwinder.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0"

# ---- servers ----

socket=pigmora-weston-$$
# The options of Weston 11; later ones name the back end and the renderer on their own.
for backend in "--backend=headless-backend.so --use-pixman" "--backend=headless --renderer=pixman"; do
    # shellcheck disable=SC2086
    weston $backend --socket="$socket" --debug --no-config --idle-time=0 --width=1024 \
        --height=768 >"$out/weston.log" 2>&1 &
    weston_pid=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] || ! kill -0 "$weston_pid" 2>/dev/null && break
        sleep 0.1
    done
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { cat "$out/weston.log"; fail "weston did not start"; }
started "$weston_pid"

# PulseAudio refuses a system-wide start as root; this private one, with its own runtime folder
# and no autospawn, runs the same way for root and for anyone else.
pulse=$tmp/pulse
mkdir -m 700 "$pulse"
mkfifo -m 600 "$pulse/sink"
cat >"$pulse/server.pa" <<EOF
load-module module-native-protocol-unix auth-anonymous=1 socket=$pulse/native
load-module module-pipe-sink sink_name=recorder file=$pulse/sink format=s16le rate=44100 channels=1
set-default-sink recorder
EOF
printf 'autospawn = no\n' >"$pulse/client.conf"
export PULSE_SERVER=unix:$pulse/native PULSE_CLIENTCONFIG=$pulse/client.conf
PULSE_RUNTIME_PATH=$pulse PULSE_STATE_PATH=$pulse \
    pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit \
    --use-pid-file=no --disable-shm=yes --log-target=stderr -F "$pulse/server.pa" \
    2>"$out/pulseaudio.log" &
started $!
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || { cat "$out/pulseaudio.log"; fail "pulseaudio did not start"; }

"$launcher" --launch-immediately &
started $!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# record <file> <command...>: what the sound server plays while the command runs
record() {
    local file=$1 rec
    shift
    cat "$pulse/sink" >"$file" &
    rec=$!
    "$@"
    local code=$?
    sleep 1
    kill "$rec" 2>/dev/null
    wait "$rec" 2>/dev/null
    return $code
}

# ---- 1. sounds ----

sound_run() {  # <platform> <expected sounds>
    local platform=$1 want=$2 log=$out/sounds-$1.log beeps found
    record "$out/sounds-$platform.raw" env QT_QPA_PLATFORM="$platform" "$sounds" >"$log" 2>&1 ||
        { cat "$log"; fail "beep_sounds failed on $platform"; }
    beeps=$(sed -n 's/^beeps: //p' "$log")
    [ "$beeps" = 7 ] || { cat "$log"; fail "$platform: the game beeped ${beeps:-?} times, not 7"; }
    [ "$want" = beeps ] && want=$beeps
    found=$("$py" "$here/count_sounds.py" "$out/sounds-$platform.raw")
    echo "$platform: $beeps beeps, sounds recorded: $found"
    [ "${found%% *}" = "$want" ] || fail "$platform: $want sounds expected, recorded $found"
}

export WAYLAND_DISPLAY=$socket
sound_run wayland beeps

# ---- 2. a whole game through the accessibility tree ----

"$planner" 2 >"$tmp/plan" || fail "no plan for board 2"
half=28
game() { "$py" "$here/a11y_moves.py" "$tmp/plan" "$@"; }

QT_QPA_PLATFORM=wayland "$prog" >"$out/game-wayland.log" 2>&1 &
game_pid=$!
started $game_pid
game --board 2 --moves 0:$half || fail "the first half of the game on Wayland"
sleep 0.5
(cd "$out" && weston-screenshooter) >/dev/null 2>&1 || fail "weston-screenshooter failed"
mv "$out"/wayland-screenshot-*.png "$out/weston.png" 2>/dev/null || fail "no screenshot from weston"
game --moves $half:56 --win --exit || fail "the rest of the game on Wayland"
for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "Game > Exit did not end the program on Wayland"
wait "$game_pid"
code=$?
[ "$code" = 0 ] || { cat "$out/game-wayland.log"; fail "the program ended with exit code $code"; }
echo "wayland: a whole game won through the accessibility tree"

# ---- 3. the same board on X11 ----

unset WAYLAND_DISPLAY
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$out/xvfb.log" &
started $!
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$tmp/display")"

sound_run xcb 0

QT_QPA_PLATFORM=xcb "$prog" >"$out/game-xcb.log" 2>&1 &
x_pid=$!
started $x_pid
game --board 2 --moves 0:$half || fail "the first half of the game on X11"
sleep 0.5
import -window root "$out/x11.png" || fail "no X11 screenshot"
# The board area: client area at 50,47 on a screen without a window manager, board at 16,64.
convert "$out/x11.png" -crop 562x302+66+111 +repage "$out/board-x11.png"
game --exit

"$py" - "$out/weston.png" "$out/board-x11.png" <<'EOF' || fail "the board on Weston differs from X11"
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
