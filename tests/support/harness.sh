# The one harness of the system tests, sourced by every script in tests/system/ (and by the few
# wrappers in tests/support/). It starts the real servers a test needs, each on a display, socket,
# bus or runtime folder of the test's own, and stops every one of them by its process id when the
# test ends, so that tests run side by side and leave nothing behind.
#
#   . "$(dirname "$0")/../support/harness.sh"
#   harness_need Xvfb xdotool        # exit 77 (skipped) when a program is missing
#   harness_begin                    # a private folder $H_TMP, private XDG folders and HOME
#   start_xvfb 1024x768              # exports DISPLAY
#   start_openbox                    # or another window manager
#   ...
#   H_PLAN=<the plan program>        # what to play and where things stand (tests/support/plan.cpp)
#   start_game <program>             # its window found: H_GAME_PID, H_GAME_WIN
#   play_clicks win 2                # a click list of the plan program, at its screen places
#   expect_game_exit 0 "Alt+N"
#   harness_fail "what went wrong"   # exit 1
#
# Every start_* function waits until its server answers, or fails the test with its log.

H_SUPPORT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
H_TMP=
H_PIDS=()

harness_skip() { echo "SKIPPED: $*"; exit 77; }
harness_fail() { echo "FAIL: $*"; exit 1; }

# The Debian package that brings a program, for the skip message.
harness_package_of() {
    case $1 in
        Xvfb) echo xvfb ;;
        xdotool) echo xdotool ;;
        xprop | xwininfo | xwd) echo x11-utils ;;
        import | convert | compare) echo imagemagick ;;
        openbox) echo openbox ;;
        weston | weston-screenshooter) echo weston ;;
        mutter) echo mutter ;;
        kwin_x11) echo kwin-x11 ;;
        kwin_wayland) echo kwin-wayland ;;
        pulseaudio) echo pulseaudio ;;
        pactl | pacat) echo pulseaudio-utils ;;
        dbus-daemon | dbus-run-session | dbus-send) echo dbus ;;
        orca) echo orca ;;
        brltty) echo brltty ;;
        speech-dispatcher) echo speech-dispatcher ;;
        python3) echo python3 ;;
        node) echo nodejs ;;
        gdbus | gsettings) echo libglib2.0-bin ;;
        *) echo "$1" ;;
    esac
}

# harness_need <program...>: skips the test unless every program is on the path.
harness_need() {
    local tool missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool ($(harness_package_of "$tool"))")
    done
    [ ${#missing[@]} -eq 0 ] || harness_skip "not installed: ${missing[*]}"
}

# harness_started <pid>: the process is stopped when the test ends.
harness_started() { H_PIDS+=("$1"); }

# harness_forget <pid>: a process that has ended (and been waited for) is no longer stopped.
harness_forget() {
    local kept=() p
    for p in "${H_PIDS[@]}"; do [ "$p" = "$1" ] || kept+=("$p"); done
    H_PIDS=("${kept[@]}")
}

# harness_stop <pid>: stops one process now, and waits for it. (Every function here also works
# under set -e, for the benchmarks that source this file.)
harness_stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    harness_forget "$1"
}

harness_cleanup() {
    local i
    # Last started first: the program before its window manager, the manager before its server.
    for ((i = ${#H_PIDS[@]} - 1; i >= 0; i--)); do kill "${H_PIDS[i]}" 2>/dev/null || true; done
    for ((i = ${#H_PIDS[@]} - 1; i >= 0; i--)); do wait "${H_PIDS[i]}" 2>/dev/null || true; done
    # A browser's helper processes may still be leaving its profile for a moment.
    [ -z "$H_TMP" ] || rm -rf "$H_TMP" 2>/dev/null || { sleep 0.5; rm -rf "$H_TMP"; }
}

# harness_begin: a private folder for everything the test makes ($H_TMP), with the test's own
# runtime, configuration and cache folders and HOME, so that no server or client reads or writes
# the user's own; removed at the end with every process the harness started.
harness_begin() {
    H_TMP=$(mktemp -d "${TMPDIR:-/tmp}/pigmora-test.XXXXXX")
    chmod 700 "$H_TMP"
    trap harness_cleanup EXIT
    export XDG_RUNTIME_DIR=$H_TMP/runtime XDG_CONFIG_HOME=$H_TMP/config
    export XDG_CACHE_HOME=$H_TMP/cache XDG_DATA_HOME=$H_TMP/data HOME=$H_TMP/home
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # Whatever falls back to the temporary folder (Qt's runtime folder where none is set, among
    # others) stays in the test's own as well.
    export TMPDIR=$H_TMP
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$HOME"
    unset DISPLAY WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS SESSION_MANAGER
}

# harness_wait <tries of 0.1 s> <command...>: true once the command succeeds.
harness_wait() {
    local tries=$1 i
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# harness_log_since <file> <lines> <pattern>: a line after the file's first <lines> matches the
# extended regular expression; for waits on what a server writes into its log.
harness_log_since() { tail -n +"$(($2 + 1))" "$1" | grep -qE "$3"; }

# start_xvfb [WIDTHxHEIGHT]: a virtual X server on a display number it picks itself; its pid in
# H_XVFB_PID. A test may start one after another (stop the last with harness_stop first).
start_xvfb() {
    local size=${1:-1600x1000} file=$H_TMP/xvfb.display
    : >"$file"
    # -noreset: otherwise the server resets whenever its last client leaves, and a client that
    # connects meanwhile (the game, after a probe of the harness) is refused.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$file" 2>"$H_TMP/xvfb.log" &
    H_XVFB_PID=$!
    harness_started "$H_XVFB_PID"
    harness_wait 100 test -s "$file" || { cat "$H_TMP/xvfb.log"; harness_fail "Xvfb did not start"; }
    DISPLAY=:$(head -n 1 "$file")
    export DISPLAY
}

# start_xvfb_desktop [WIDTHxHEIGHT]: as start_xvfb, at the 96 dots per inch of a usual desktop
# screen, so that window managers draw their captions in the sizes players see.
start_xvfb_desktop() {
    local size=${1:-1024x768} file=$H_TMP/xvfb.display
    : >"$file"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset 3>"$file" \
        2>"$H_TMP/xvfb.log" &
    H_XVFB_PID=$!
    harness_started "$H_XVFB_PID"
    harness_wait 100 test -s "$file" || { cat "$H_TMP/xvfb.log"; harness_fail "Xvfb did not start"; }
    DISPLAY=:$(head -n 1 "$file")
    export DISPLAY
}

# The window manager that runs on $DISPLAY has set _NET_SUPPORTING_WM_CHECK.
harness_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# start_openbox: openbox on its built-in defaults (the configuration folder is the test's own).
start_openbox() {
    openbox --sm-disable >"$H_TMP/openbox.log" 2>&1 &
    harness_started $!
    harness_wait 100 harness_wm_running || { cat "$H_TMP/openbox.log"; harness_fail "openbox did not start"; }
}

# harness_wm_name: the name the running window manager gives itself (_NET_WM_NAME of the window
# that _NET_SUPPORTING_WM_CHECK names).
harness_wm_name() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # *//p')
    [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | sed -n 's/.*= "\(.*\)"$/\1/p'
}

# harness_wait_wm <pid> <name pattern> <log>: until the manager of that name runs on $DISPLAY;
# fails the test with the log when the process ends first or nothing answers in 30 s.
harness_wait_wm() {
    local pid=$1 pattern=$2 log=$3 i
    for ((i = 0; i < 300; i++)); do
        harness_wm_name | grep -qiE "$pattern" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    tail -n 30 "$log"
    harness_fail "the window manager ($pattern) did not start"
}

# start_mutter: GNOME's window manager and compositor on $DISPLAY (mutter --x11 --replace), on
# the test's session bus (a bare one is started here when there is none yet). Its settings stay
# in memory.
start_mutter() {
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || start_session_bus_bare
    # Later mutters draw the frames with GTK, which takes the title bar's buttons from GNOME's
    # settings daemon; without one, its own default adds a minimise button to every frame. This
    # is GNOME's default layout.
    mkdir -p "$XDG_CONFIG_HOME/gtk-4.0"
    [ -e "$XDG_CONFIG_HOME/gtk-4.0/settings.ini" ] ||
        printf '[Settings]\ngtk-decoration-layout=appmenu:close\n' >"$XDG_CONFIG_HOME/gtk-4.0/settings.ini"
    GSETTINGS_BACKEND=memory mutter --x11 --replace --sm-disable >"$H_TMP/mutter.log" 2>&1 &
    local pid=$!
    harness_started "$pid"
    harness_wait_wm "$pid" mutter "$H_TMP/mutter.log"
}

# start_kwin: KDE's window manager on $DISPLAY (kwin_x11 --replace), on the test's session bus
# (a bare one is started here when there is none yet), with its configuration in the test's own
# folder.
start_kwin() {
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || start_session_bus_bare
    QT_QPA_PLATFORM=xcb kwin_x11 --replace >"$H_TMP/kwin.log" 2>&1 &
    local pid=$!
    harness_started "$pid"
    harness_wait_wm "$pid" kwin "$H_TMP/kwin.log"
}

# start_session_bus: a D-Bus session bus of the test's own (DBUS_SESSION_BUS_ADDRESS).
start_session_bus() {
    local file=$H_TMP/bus.address
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$file" 2>"$H_TMP/dbus.log" &
    harness_started $!
    harness_wait 100 test -s "$file" || { cat "$H_TMP/dbus.log"; harness_fail "dbus-daemon did not start"; }
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$file")
    export DBUS_SESSION_BUS_ADDRESS
}

# start_session_bus_bare: as start_session_bus, but a bus that starts no service on demand. What
# a desktop's window manager asks for (KDE's global shortcuts) would otherwise be started by the
# bus, outlive the test and keep its output open.
start_session_bus_bare() {
    local file=$H_TMP/bus.address
    mkdir -p "$H_TMP/bus-services"
    cat >"$H_TMP/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$H_TMP</listen>
  <servicedir>$H_TMP/bus-services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    dbus-daemon --config-file="$H_TMP/bus.conf" --nofork --nopidfile --print-address=3 \
        3>"$file" 2>"$H_TMP/dbus.log" &
    harness_started $!
    harness_wait 100 test -s "$file" || { cat "$H_TMP/dbus.log"; harness_fail "dbus-daemon did not start"; }
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$file")
    export DBUS_SESSION_BUS_ADDRESS
}

harness_atspi_launcher() {
    local candidate
    for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
        [ -x "$candidate" ] && echo "$candidate" && return 0
    done
    return 1
}

# start_atspi: the accessibility bus on the session bus, and Qt's bridge to it always on.
start_atspi() {
    local launcher
    launcher=$(harness_atspi_launcher) || harness_skip "at-spi-bus-launcher not found (at-spi2-core)"
    "$launcher" --launch-immediately >"$H_TMP/atspi.log" 2>&1 &
    harness_started $!
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    harness_wait 100 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress || { cat "$H_TMP/atspi.log"; harness_fail "the accessibility bus did not start"; }
}

# harness_python: the system's Python with Debian's AT-SPI bindings, before any other on the
# path; skips the test without them.
harness_python() {
    local candidate
    for candidate in /usr/bin/python3 python3; do
        if "$candidate" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
            echo "$candidate"
            return 0
        fi
    done
    harness_skip "the AT-SPI bindings for Python are missing (python3-gi, gir1.2-atspi-2.0)"
}

# harness_need_qt_wayland: skips the test without Qt's Wayland platform.
harness_need_qt_wayland() {
    local plugins
    plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
    ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 || harness_skip "Qt's Wayland platform is missing (qt6-wayland)"
}

# start_weston [WIDTHxHEIGHT]: a headless Weston with the pixman renderer (WAYLAND_DISPLAY).
start_weston() {
    local size=${1:-1024x768} socket=pigmora-weston-$$ backend pid
    # The options of Weston 11; later ones name the back end and the renderer on their own.
    for backend in "--backend=headless-backend.so --use-pixman" "--backend=headless --renderer=pixman"; do
        # shellcheck disable=SC2086
        weston $backend --socket="$socket" --debug --no-config --idle-time=0 --width="${size%x*}" \
            --height="${size#*x}" >"$H_TMP/weston.log" 2>&1 &
        pid=$!
        for _ in $(seq 100); do
            [ -S "$XDG_RUNTIME_DIR/$socket" ] || ! kill -0 "$pid" 2>/dev/null && break
            sleep 0.1
        done
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    [ -S "$XDG_RUNTIME_DIR/$socket" ] || { cat "$H_TMP/weston.log"; harness_fail "weston did not start"; }
    harness_started "$pid"
    export WAYLAND_DISPLAY=$socket
}

# start_pulse: a private PulseAudio whose only sink writes into the pipe $H_PULSE/sink, which
# harness_record reads. It refuses a system-wide start as root; this one, with its own runtime
# folder and no autospawn, runs the same way for root and for anyone else.
start_pulse() {
    H_PULSE=$H_TMP/pulse
    mkdir -m 700 "$H_PULSE"
    mkfifo -m 600 "$H_PULSE/sink"
    cat >"$H_PULSE/server.pa" <<EOF
load-module module-native-protocol-unix auth-anonymous=1 socket=$H_PULSE/native
load-module module-pipe-sink sink_name=recorder file=$H_PULSE/sink format=s16le rate=44100 channels=1
set-default-sink recorder
EOF
    printf 'autospawn = no\n' >"$H_PULSE/client.conf"
    export PULSE_SERVER=unix:$H_PULSE/native PULSE_CLIENTCONFIG=$H_PULSE/client.conf
    PULSE_RUNTIME_PATH=$H_PULSE PULSE_STATE_PATH=$H_PULSE \
        pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit \
        --use-pid-file=no --disable-shm=yes --log-target=stderr -F "$H_PULSE/server.pa" \
        2>"$H_TMP/pulseaudio.log" &
    H_PULSE_PID=$!
    harness_started "$H_PULSE_PID"
    harness_wait 100 pactl info || { cat "$H_TMP/pulseaudio.log"; harness_fail "pulseaudio did not start"; }
}

# harness_record <file> <command...>: what the sound server plays while the command runs.
harness_record() {
    local file=$1 rec code
    shift
    cat "$H_PULSE/sink" >"$file" &
    rec=$!
    "$@"
    code=$?
    sleep 1  # nothing more plays: a late sound would still be recorded
    kill "$rec" 2>/dev/null
    wait "$rec" 2>/dev/null
    return $code
}

# start_mutter_wayland [WIDTHxHEIGHT]: mutter as a headless Wayland compositor with one virtual monitor
# (WAYLAND_DISPLAY), on the test's session bus (start_session_bus first). Its log,
# $H_TMP/mutter-wayland.log, tells where it places each window and which one takes the keyboard
# (MUTTER_DEBUG) and holds every request of its clients (WAYLAND_DEBUG=server), the bells among
# them. Its remote-desktop interface on the bus drives a pointer and a keyboard (mutter_input).
start_mutter_wayland() {
    local size=${1:-1024x768} socket=pigmora-mutter-$$ pid
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || harness_fail "start_mutter_wayland needs start_session_bus"
    MUTTER_DEBUG=placement,geometry,focus WAYLAND_DEBUG=server \
        mutter --wayland --headless --no-x11 --virtual-monitor "$size" --wayland-display="$socket" \
        >"$H_TMP/mutter-wayland.log" 2>&1 &
    pid=$!
    harness_started "$pid"
    H_MUTTER_PID=$pid
    harness_wait 200 test -S "$XDG_RUNTIME_DIR/$socket" ||
        { tail -n 30 "$H_TMP/mutter-wayland.log"; harness_fail "mutter did not start"; }
    harness_wait 100 dbus-send --session --print-reply --dest=org.gnome.Mutter.RemoteDesktop \
        /org/gnome/Mutter/RemoteDesktop org.freedesktop.DBus.Peer.Ping ||
        { tail -n 30 "$H_TMP/mutter-wayland.log"; harness_fail "mutter's remote desktop did not answer"; }
    H_COMPOSITOR_LOG=$H_TMP/mutter-wayland.log
    export WAYLAND_DISPLAY=$socket
}

# stop_mutter_wayland: stops it now (the harness stops it at the end otherwise).
stop_mutter_wayland() { [ -z "${H_MUTTER_PID:-}" ] || harness_stop "$H_MUTTER_PID"; H_MUTTER_PID=; unset WAYLAND_DISPLAY; }

# mutter_input <step>...: a pointer and a keyboard of mutter's remote desktop (mutter_input.py).
mutter_input() { H_COMPOSITOR_LOG=${H_COMPOSITOR_LOG:-} /usr/bin/python3 "$H_SUPPORT/mutter_input.py" "$@"; }

# start_kwin_wayland [WIDTHxHEIGHT]: KWin as a Wayland compositor on its virtual back end
# (WAYLAND_DISPLAY), on the test's session bus (start_session_bus first), where its scripting
# interface (kwin_script) and its screenshot interface answer. Its log, $H_TMP/kwin-wayland.log, holds
# every request of its clients (WAYLAND_DEBUG=server). The packaged kwin_wayland carries a file
# capability that a container may refuse to run; a plain copy of it runs.
start_kwin_wayland() {
    local size=${1:-1024x768} socket=pigmora-kwin-$$ binary pid
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || harness_fail "start_kwin_wayland needs start_session_bus"
    binary=$(command -v kwin_wayland) || harness_skip "not installed: kwin_wayland (kwin-wayland)"
    cp "$binary" "$H_TMP/kwin_wayland"
    env -u QT_QPA_PLATFORM KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 WAYLAND_DEBUG=server \
        QT_LOGGING_RULES='kwin_scripting.debug=true' \
        "$H_TMP/kwin_wayland" --virtual --no-lockscreen --no-global-shortcuts --socket "$socket" \
        --width "${size%x*}" --height "${size#*x}" >"$H_TMP/kwin-wayland.log" 2>&1 &
    pid=$!
    harness_started "$pid"
    H_KWIN_PID=$pid
    harness_wait 200 test -S "$XDG_RUNTIME_DIR/$socket" ||
        { tail -n 30 "$H_TMP/kwin-wayland.log"; harness_fail "kwin_wayland did not start"; }
    harness_wait 100 dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.freedesktop.DBus.Peer.Ping ||
        { tail -n 30 "$H_TMP/kwin-wayland.log"; harness_fail "KWin's scripting did not answer"; }
    H_COMPOSITOR_LOG=$H_TMP/kwin-wayland.log
    export WAYLAND_DISPLAY=$socket
}

# stop_kwin_wayland: stops it now (the harness stops it at the end otherwise).
stop_kwin_wayland() { [ -z "${H_KWIN_PID:-}" ] || harness_stop "$H_KWIN_PID"; H_KWIN_PID=; unset WAYLAND_DISPLAY; }

# kwin_script <JavaScript>: runs a script in KWin on Wayland (start_kwin_wayland) and prints what it print()s. KWin 5 names the
# loaded script /<id> on the bus, KWin 6 /Scripting/Script<id>.
kwin_script() {
    local name=pigmora$$_$RANDOM file id before
    file=$H_TMP/$name.js
    # The last line tells the log that the script has run to its end.
    printf '%s\nprint("%s ran");\n' "$1" "$name" >"$file"
    before=$(wc -l <"$H_TMP/kwin-wayland.log")
    id=$(gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.loadScript "$file" "$name" | tr -dc 0-9)
    gdbus call --session --dest org.kde.KWin --object-path "/Scripting/Script$id" \
        --method org.kde.kwin.Script.run >/dev/null 2>&1 ||
        gdbus call --session --dest org.kde.KWin --object-path "/$id" \
            --method org.kde.kwin.Script.run >/dev/null 2>&1 || harness_fail "KWin ran no script"
    # A script that throws never gets there: what it printed so far, after 5 s.
    harness_wait 50 harness_log_since "$H_TMP/kwin-wayland.log" "$before" "^js: $name ran\$" || true
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.unloadScript "$name" >/dev/null 2>&1
    rm -f "$file"
    tail -n +"$((before + 1))" "$H_TMP/kwin-wayland.log" | sed -n "/^js: $name ran\$/d; s/^js: //p"
}

# kwin_windows: one line for each window KWin manages, as a player sees it:
#   <caption>|min=<minimisable>|max=<maximisable>|close=<closeable>|minimised=<bool>|active=<bool>
#   |frame=<x,y,w,h>|client=<x,y,w,h>   (the frame and the client area differ by KWin's border;
#   KWin 5 names the client area by its buffer)
kwin_windows() {
    kwin_script '
var list = workspace.windowList ? workspace.windowList() : workspace.clientList();
var active = workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient;
function rect(r) { return Math.round(r.x) + "," + Math.round(r.y) + "," + Math.round(r.width) + "," + Math.round(r.height); }
for (var i = 0; i < list.length; ++i) {
    var w = list[i];
    print(w.caption + "|min=" + w.minimizable + "|max=" + w.maximizable + "|close=" + w.closeable +
          "|minimised=" + w.minimized + "|active=" + (w === active) + "|frame=" + rect(w.frameGeometry) +
          "|client=" + rect(w.clientGeometry || w.bufferGeometry));
}'
}

# ---- The game on an X server ----
#
# The plan program (tests/support/plan.cpp) says what to play and where things stand; the tests
# set H_PLAN to it.

H_PLAN=${H_PLAN:-}
H_GAME_PID=
H_GAME_WIN=
H_GAME_CODE=
H_GAME_LOG=

# layout_of <name>: "x y [width height]" of a place the plan program names ("plan layout"), in
# pixels of the main window's client area; "client" is the client area itself on the screen.
layout_of() {
    local line
    line=$("$H_PLAN" layout | sed -n "s/^$1 //p")
    [ -n "$line" ] || { echo "FAIL: the plan program knows no place \"$1\"" >&2; return 1; }
    echo "$line"
}

# find_window <caption> [pid]: the id of a shown window with exactly that caption (and of that
# process), or nothing.
find_window() {
    if [ -n "${2:-}" ]; then
        xdotool search --all --onlyvisible --pid "$2" --name "^$1\$" 2>/dev/null | head -n 1
    else
        xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
    fi
}
harness_no_window() { [ -z "$(find_window "$1")" ]; }

# wait_window <caption> [seconds, 10] [pid]: waits for the window and prints its id; returns 1
# when none came (or the process ended first).
wait_window() {
    local caption=$1 tries=$((${2:-10} * 10)) pid=${3:-} id i
    for ((i = 0; i < tries; i++)); do
        id=$(find_window "$caption" "$pid")
        [ -z "$id" ] || { echo "$id"; return 0; }
        [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# wait_dialog <caption>: wait_window for 10 s, and the caption read back exactly; else a FAIL
# line on the error output (it runs inside $(...)) and 1 for the caller to exit with.
wait_dialog() {
    local id
    id=$(wait_window "$1") || { echo "FAIL: no dialog with the caption \"$1\"" >&2; return 1; }
    [ "$(xdotool getwindowname "$id")" = "$1" ] || { echo "FAIL: caption is not \"$1\"" >&2; return 1; }
    echo "$id"
}

# expect_gone <caption>: the window closes within 5 s, or the test fails.
expect_gone() { wait_window_gone "$1" || harness_fail "the window \"$1\" stayed open"; }

# wait_window_gone <caption> [seconds, 5]: returns 1 while a window with that caption is shown.
wait_window_gone() { harness_wait $((${2:-5} * 10)) harness_no_window "$1"; }

# launch_game <command...>: the game on $DISPLAY, its output in $H_GAME_LOG; waits up to 30 s for
# its main window (H_GAME_WIN) and keeps its pid (H_GAME_PID). Returns 1, the program stopped,
# when no window came. start_game: the same, failing the test instead.
launch_game() {
    H_GAME_LOG=$H_TMP/game.log H_GAME_CODE='' H_GAME_WIN=''
    "$@" >"$H_GAME_LOG" 2>&1 &
    H_GAME_PID=$!
    harness_started "$H_GAME_PID"
    H_GAME_WIN=$(wait_window Pigmora 30 "$H_GAME_PID") && return 0
    harness_stop "$H_GAME_PID"
    H_GAME_PID=
    return 1
}
start_game() {
    launch_game "$@" || harness_fail "no window with the caption Pigmora appeared; it said: $(game_said)"
}

# game_said: the start of what the game printed.
game_said() { head -c 400 "$H_GAME_LOG" 2>/dev/null || true; }

# game_ended [seconds, 10]: waits for the game to end, its exit code then in H_GAME_CODE; returns
# 1 while it still runs.
game_ended() {
    local i tries=$((${1:-10} * 10))
    for ((i = 0; i < tries; i++)); do
        kill -0 "$H_GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    ! kill -0 "$H_GAME_PID" 2>/dev/null || return 1
    H_GAME_CODE=0
    wait "$H_GAME_PID" || H_GAME_CODE=$?
    harness_forget "$H_GAME_PID"
    H_GAME_PID=
}

# stop_game: the game stopped now, if it runs.
stop_game() {
    [ -z "$H_GAME_PID" ] || harness_stop "$H_GAME_PID"
    H_GAME_PID=
}

# expect_game_exit <code> <what ends it>: the game ends within 10 s with that exit code, or the
# test fails with what it printed.
expect_game_exit() {
    game_ended || harness_fail "$2 did not end the program"
    [ "$H_GAME_CODE" = "$1" ] ||
        { cat "$H_GAME_LOG"; harness_fail "the program ended with exit code $H_GAME_CODE after $2, expected $1"; }
}

# client_origin [window]: "x y" of the main window's client area on the screen, below its menu bar.
client_origin() {
    local win=${1:-$H_GAME_WIN} x y h ch
    read -r x y h < <(xwininfo -id "$win" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Height:/ {h=$2} END {print x, y, h}')
    read -r _ _ _ ch < <(layout_of client)
    echo "$x $((y + h - ch))"
}

# expect_own_place: without a window manager, the client area stands where the game asks for it.
expect_own_place() {
    local want
    want=$(layout_of client | cut -d' ' -f1-2)
    [ "$(client_origin)" = "$want" ] ||
        harness_fail "the client area stands at $(client_origin) on the screen, not at $want"
}

# send_keys <window> <keys...>: keys as the keyboard gives them, to the window focused first
# (without a window manager nothing else focuses it).
send_keys() {
    xdotool windowfocus --sync "$1"
    shift
    xdotool key --delay 150 "$@"
}

# x_menus_shown: how many override-redirect windows are mapped: the toolkit's open menus.
x_menus_shown() {
    local w n=0
    for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
        xwininfo -id "$w" | grep -q IsViewable &&
            xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && n=$((n + 1))
    done
    echo "$n"
}
x_more_menus_than() { [ "$(x_menus_shown)" -gt "$1" ]; }

# opens_menu <command...>: true when a menu more is shown within 3 s of the command, which gives
# the keys (Alt+G, say) to the main window.
opens_menu() {
    local before
    before=$(x_menus_shown)
    "$@"
    harness_wait 31 x_more_menus_than "$before"
}

# play_clicks <arguments of "plan clicks">: the plan's clicks at their places in the game's client
# area, a pointer motion and a button click each; how many in H_CLICKS. H_CLICK_DELAY (ms from
# press to release, 20) and H_CLICK_PAUSE (s after each click, 0.03; 0 for none) set the pace.
play_clicks() {
    local list x y rest cx cy
    local -a chain=()
    list=$("$H_PLAN" clicks "$@") && [ -n "$list" ] || harness_fail "no click list for $*"
    read -r cx cy < <(client_origin)
    H_CLICKS=0
    while read -r x y rest; do
        chain+=(mousemove $((cx + x)) $((cy + y)) click --delay "${H_CLICK_DELAY:-20}" 1)
        [ "${H_CLICK_PAUSE:-0.03}" = 0 ] || chain+=(sleep "${H_CLICK_PAUSE:-0.03}")
        H_CLICKS=$((H_CLICKS + 1))
    done <<<"$list"
    xdotool "${chain[@]}"
}

# board_shown <N>: the screen shows board N as it starts, every piece at its click point in its
# colour ("plan pieces"). wait_board <N>: waits up to 5 s for it, or fails the test.
board_shown() {
    local cx cy x y rgb want points=()
    read -r cx cy < <(client_origin)
    want=$("$H_PLAN" pieces "$1" | cut -d' ' -f3)
    while read -r x y rgb _; do points+=($((cx + x)) $((cy + y))); done < <("$H_PLAN" pieces "$1")
    import -window root "$H_TMP/board-shown.png" 2>/dev/null &&
        [ "$(rgb_at "$H_TMP/board-shown.png" "${points[@]}")" = "$want" ]
}
wait_board() { harness_wait 50 board_shown "$1" || harness_fail "board $1 is not shown"; }

# client_painted: the main window's client area shows more than one colour (the toolkit has
# drawn it). wait_painted: waits up to 5 s for it, or fails the test.
client_painted() {
    local cx cy cw ch
    read -r cx cy < <(client_origin)
    read -r _ _ cw ch < <(layout_of client)
    [ "$(import -window root -crop "${cw}x$ch+$cx+$cy" -format %k info: 2>/dev/null)" -gt 1 ]
}
wait_painted() { harness_wait 50 client_painted || harness_fail "the main window is not drawn"; }

# screenshot <file>: the whole screen.
screenshot() { import -window root "$1" || harness_fail "no screenshot $1"; }

# rgb_at <image> <x> <y> [<x> <y>...]: "R,G,B" of each pixel, a line each.
rgb_at() {
    local image=$1 format=
    shift
    while [ $# -ge 2 ]; do
        format+="%[fx:round(255*p{$1,$2}.r)],%[fx:round(255*p{$1,$2}.g)],%[fx:round(255*p{$1,$2}.b)]\n"
        shift 2
    done
    convert "$image" -format "$format" info:
}

# start_speech_dispatcher: speech-dispatcher with its dummy output module, which speaks nothing,
# into ALSA's null device, with a configuration folder and a socket of the test's own
# (SPEECHD_ADDRESS tells its clients where).
start_speech_dispatcher() {
    local module=/usr/lib/speech-dispatcher-modules/sd_dummy conf=$H_TMP/speechd
    local socket=$XDG_RUNTIME_DIR/speechd.sock
    [ -x "$module" ] || harness_skip "speech-dispatcher's dummy module is missing (speech-dispatcher)"
    mkdir -p "$conf" "$H_TMP/speechd-log"
    cat >"$conf/speechd.conf" <<CONF
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
    speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
        --socket-path "$socket" --config-dir "$conf" --pid-file "$H_TMP/speechd.pid" \
        --log-dir "$H_TMP/speechd-log" >"$H_TMP/speechd.log" 2>&1 &
    harness_started $!
    harness_wait 100 test -S "$socket" || { cat "$H_TMP/speechd.log"; harness_fail "speech-dispatcher did not start"; }
    export SPEECHD_ADDRESS=unix_socket:$socket
}

# start_orca [settings]: Debian's Orca on the test's display, buses and speech-dispatcher, with a settings
# folder of the test's own (no key echo, no sounds; braille on start_brltty's display, if started)
# and its debug file $H_ORCA_DEBUG, whose SPEECH OUTPUT lines are what it said. A first argument
# adds settings ('"enableMouseReview": true'). Orca finds other Orcas of the same user by their
# process name, refuses to start beside one and ends them when asked to replace them: this one
# runs under a name of its own (orca_private.py), and so neither stops nor is stopped by another.
start_orca() {
    local prefs=$H_TMP/orca py
    py=$(harness_python)
    "$py" -c 'import orca.orca_platform' 2>/dev/null || harness_skip "Orca's Python modules are missing (orca)"
    mkdir -p "$prefs"
    cat >"$prefs/user-settings.conf" <<'CONF'
{"general": {"enableKeyEcho": false, "enableModifierKeys": false, "enableBraille": BRAILLE,
             "enableSound": false, "keyboardLayout": 1, "enableTutorialMessages": false,
             "profile": ["Default", "default"], "startingProfile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"]}},
 "pronunciations": {}, "keybindings": {}}
CONF
    # Braille where start_brltty gave Orca a display; more settings from the caller.
    sed -i -e "s/BRAILLE/$([ -n "${H_BRAILLE_LOG:-}" ] && echo true || echo false)/" \
        -e "s/^{\"general\": {/&${1:+$1, }/" "$prefs/user-settings.conf"
    H_ORCA_DEBUG=$H_TMP/orca.debug
    "$py" "$H_SUPPORT/orca_private.py" --user-prefs "$prefs" --debug-file "$H_ORCA_DEBUG" \
        >"$H_TMP/orca.log" 2>&1 &
    H_ORCA_PID=$!
    harness_started "$H_ORCA_PID"
    export H_ORCA_DEBUG
    harness_wait 300 grep -q "SPEECH OUTPUT: \\?'Screen reader on" "$H_ORCA_DEBUG" ||
        { cat "$H_TMP/orca.log"; harness_fail "Orca did not start"; }
}

# start_web_server <site folder>: the web page's own server (web/serve.mjs) on 127.0.0.1; its
# address in H_WEB_URL.
start_web_server() {
    local file=$H_TMP/web-server.address
    node "$H_SUPPORT/../../web/serve.mjs" "$1" 0 >"$file" 2>"$H_TMP/web-server.log" &
    H_WEB_SERVER_PID=$!
    harness_started "$H_WEB_SERVER_PID"
    harness_wait 100 grep -q '^http' "$file" || { cat "$H_TMP/web-server.log"; harness_fail "the web server did not start"; }
    H_WEB_URL=$(head -n 1 "$file")
    export H_WEB_URL
}

# start_chromium: Debian's Chromium, headless, on a profile of the test's own, reached by the
# DevTools protocol on 127.0.0.1; its endpoint in H_CHROMIUM_WS. The sandbox is left off only
# where Chromium refuses it, for root.
start_chromium() {
    local profile=$H_TMP/chromium sandbox=() i
    mkdir -m 700 "$profile"
    [ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
    chromium --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$profile" \
        --remote-debugging-address=127.0.0.1 --remote-debugging-port=0 "${sandbox[@]}" \
        about:blank >"$H_TMP/chromium.log" 2>&1 &
    H_CHROMIUM_PID=$!
    harness_started "$H_CHROMIUM_PID"
    if ! harness_wait 200 test -s "$profile/DevToolsActivePort"; then
        cat "$H_TMP/chromium.log"
        # Without the setuid helper, Chromium's sandbox is a user namespace, which a chrooted
        # process, or a system that forbids them, may not make.
        ! grep -q 'No usable sandbox' "$H_TMP/chromium.log" ||
            harness_fail "Chromium's sandbox cannot start here: this account may not make user namespaces (in a chroot, say) and chromium-sandbox is not installed"
        harness_fail "Chromium did not start"
    fi
    for i in 1 2 3; do [ "$(wc -l <"$profile/DevToolsActivePort")" -ge 2 ] && break; sleep 0.1; done
    H_CHROMIUM_WS="ws://127.0.0.1:$(sed -n 1p "$profile/DevToolsActivePort")$(sed -n 2p "$profile/DevToolsActivePort")"
    export H_CHROMIUM_WS
}

# start_brltty [cells, 160]: brltty with its virtual braille driver and no screen of its own, its
# BrlAPI server on a socket of the test's own name with its own key (BRLAPI_HOST, BRLAPI_AUTH tell
# clients, Orca among them), and a display of the test's own on the driver's socket
# (braille_display.py), which writes each line shown to $H_BRAILLE_LOG: "text<TAB>dots".
start_brltty() {
    local cells=${1:-160} dir=$H_TMP/brltty name=pigmora-$$-$RANDOM py
    py=$(harness_python)
    "$py" -c 'import brlapi' 2>/dev/null || harness_skip "BrlAPI's Python binding is missing (python3-brlapi)"
    mkdir -m 700 "$dir"
    head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$dir/key"
    # Long options: brltty 6.7 swapped some short ones (-z, -Z) of 6.5. As root it would take
    # another user, who cannot read the test's folder.
    local privileged=()
    [ "$(id -u)" -ne 0 ] || privileged=(--stay-privileged)
    brltty --no-daemon --standard-error --quiet "${privileged[@]}" --braille-driver=vr \
        --braille-device="server:$dir/driver" --screen-driver=no --speech-driver=no \
        --configuration-file=/dev/null --preferences-file=/dev/null --writable-directory="$dir" \
        --updatable-directory="$dir" --api-parameters="host=:$name,auth=keyfile:$dir/key" \
        >"$H_TMP/brltty.log" 2>&1 &
    local brltty=$!
    harness_started "$brltty"
    H_BRAILLE_LOG=$H_TMP/braille.lines
    : >"$H_BRAILLE_LOG"
    "$py" "$H_SUPPORT/braille_display.py" "$dir/driver" "$cells" "$H_BRAILLE_LOG" \
        >"$H_TMP/braille-display.log" 2>&1 &
    local display=$!
    harness_started "$display"
    export BRLAPI_HOST=:$name BRLAPI_AUTH=$dir/key H_BRAILLE_LOG
    if ! harness_wait 100 test -s "$H_BRAILLE_LOG"; then
        cat "$H_TMP/brltty.log" "$H_TMP/braille-display.log"
        # A brltty that failed half-way may not heed a plain kill: the test ends now, not at its
        # timeout.
        kill -9 "$brltty" "$display" 2>/dev/null
        harness_fail "brltty did not start"
    fi
}
