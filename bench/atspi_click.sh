#!/usr/bin/env bash
# Click to pixel with an AT-SPI client connected: click_bench on a virtual X server with the
# accessibility bus and Qt's bridge to it, while a client listens to every object event the game
# sends (as a screen reader does), so that the bridge really sends each notice over the bus.
# With --orca the client is Debian's Orca itself, on speech-dispatcher's silent output, which
# also asks the game back over the bus for what it reads, as it does for a player.
# Use a Release build on an otherwise idle machine.
# Usage: bench/atspi_click.sh <build folder> [--orca] [click_bench arguments...]
set -u
build=$(cd "${1:?usage: bench/atspi_click.sh <build folder> [--orca]}" && pwd)
shift
orca=false
[ "${1:-}" != --orca ] || { orca=true; shift; }
. "$(dirname "$0")/../tests/support/harness.sh"
harness_need Xvfb dbus-daemon dbus-send
! $orca || harness_need speech-dispatcher orca
py=$(harness_python)
harness_begin
start_xvfb 1600x1000
start_session_bus
start_atspi
export QT_QPA_PLATFORM=xcb
if $orca; then
    start_speech_dispatcher
    start_orca
    "$build/bench/click_bench" "$@"
    status=$?
    # Orca heard the game: its debug file names it.
    grep -q "application | click_bench" "$H_ORCA_DEBUG" || harness_fail "Orca did not hear click_bench"
    exit $status
fi
"$py" - <<'PY' >"$H_TMP/listener.log" 2>&1 &
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
heard = [0]
def on_event(event):
    heard[0] += 1
    try:
        event.source.get_name()
    except Exception:
        pass
listener = Atspi.EventListener.new(on_event)
for kind in ("object:", "window:"):
    listener.register(kind)
# A call to the registry returns after it has taken the registrations before it.
Atspi.get_desktop(0).get_child_count()
print("listening", flush=True)
Atspi.event_main()
PY
harness_started $!
harness_wait 100 grep -q '^listening' "$H_TMP/listener.log" || { cat "$H_TMP/listener.log"; harness_fail "the listener did not start"; }
"$build/bench/click_bench" "$@"
