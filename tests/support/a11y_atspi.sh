#!/usr/bin/env bash
# Runs a command where Qt's accessibility really reaches AT-SPI: a private D-Bus session with the
# accessibility bus, a virtual X server and the xcb platform. There the bridge is active, so the
# accessibility test binary checks the change notices too, and an AT-SPI client can play the
# program through the tree.
# Usage: a11y_atspi.sh <command> [arguments...]
set -u
. "$(dirname "$0")/harness.sh"
harness_need Xvfb dbus-daemon dbus-send
harness_atspi_launcher >/dev/null || harness_skip "at-spi-bus-launcher not found (at-spi2-core)"
harness_begin
start_xvfb 1600x1000
start_session_bus
start_atspi
export QT_QPA_PLATFORM=xcb PIGMORA_A11Y_BRIDGE=1
"$@"
