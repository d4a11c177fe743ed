#!/usr/bin/env bash
# Runs one of the web page's tests in a browser: the page's server and Debian's Chromium, both
# started by the harness, and the test (a node script here) driving Chromium with puppeteer-core.
# With --node, the test needs neither; with --copy, the server serves a copy of the site that the
# test may change, and the test is given the copy and the server's pid.
#   run.sh [--node | --copy] <site folder> <node_modules folder> <test.mjs> [arguments...]
set -euo pipefail
. "$(dirname "$0")/../support/harness.sh"
browser=yes copy=
[ "$1" != --node ] || { browser=; shift; }
[ "$1" != --copy ] || { copy=yes; shift; }
site=$1 modules=$2 test=$3
shift 3
harness_need node
[ -z "$browser" ] || harness_need chromium
[ -f "$site/index.html" ] || harness_fail "no page built in $site"
if [ -z "$browser" ]; then
    exec node "$(dirname "$0")/$test" "$site" "$@"
fi
[ -d "$modules/puppeteer-core" ] && [ -d "$modules/axe-core" ] ||
    harness_skip "not installed: puppeteer-core and axe-core (tools/web.sh --test-tools)"
harness_begin
[ -z "$copy" ] || { cp -r "$site" "$H_TMP/site"; site=$H_TMP/site; }
start_web_server "$site"
start_chromium
export PIGMORA_NODE_MODULES=$modules H_TMP H_WEB_SERVER_PID
node "$(dirname "$0")/$test" "$site" "$@"
