#!/usr/bin/env bash
# Runs a command where Qt's accessibility really reaches AT-SPI: a private D-Bus session with the
# accessibility bus, a virtual X server and the xcb platform. There the bridge is active, so the
# accessibility test binary checks the change notices too, and an AT-SPI client (a11y_game.py)
# can play the program through the tree.
# Usage: a11y_atspi.sh <accessibility_test> [gtest arguments...]
#        a11y_atspi.sh <command> [arguments...]
set -u

here=$(cd "$(dirname "$0")" && pwd)
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher=$candidate && break
done
if [ -z "$launcher" ]; then
    echo "SKIPPED: at-spi-bus-launcher not found (Debian at-spi2-core)"
    exit 77
fi
if ! command -v dbus-run-session >/dev/null 2>&1; then
    echo "SKIPPED: dbus-run-session is not installed (Debian dbus)"
    exit 77
fi

if [ -z "${PIGMORA_A11Y_SESSION:-}" ]; then
    export PIGMORA_A11Y_SESSION=1
    # The bus launcher, D-Bus and dconf leave their sockets and caches in the runtime folder:
    # a private one, removed afterwards, so that the user's own stays as it was.
    runtime=$(mktemp -d "${TMPDIR:-/tmp}/pigmora-a11y.XXXXXX")
    chmod 700 "$runtime"
    XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$here/under_xvfb.sh" "$0" "$@"
    status=$?
    rm -rf "$runtime"
    exit "$status"
fi

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export PIGMORA_A11Y_BRIDGE=1
unset QT_SCALE_FACTOR

"$launcher" --launch-immediately &
launcher_pid=$!
trap 'kill "$launcher_pid" 2>/dev/null' EXIT

"$@"
