#!/usr/bin/env bash
# Runs a command on the X11 platform, on a virtual X server of its own.
# Usage: under_xvfb.sh <command> [arguments...]
set -u
. "$(dirname "$0")/harness.sh"
harness_need Xvfb
harness_begin
start_xvfb 1600x1000
export QT_QPA_PLATFORM=xcb
"$@"
