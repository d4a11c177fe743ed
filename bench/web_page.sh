#!/usr/bin/env bash
# The web page in Debian's headless Chromium: navigation to first paint and to ready, to ready
# again from the service worker's cache, one click to the board repainted (median and worst of
# 100), and the bytes transferred, compressed and not.
#   bench/web_page.sh [site folder]     (default build/web/site, as tools/web.sh --build makes it;
#                                        needs tools/web.sh --test-tools for puppeteer-core)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$(cd "${1:-$root/build/web/site}" && pwd)
. "$root/tests/support/harness.sh"
harness_need node chromium
harness_begin
start_web_server "$site"
start_chromium
PIGMORA_NODE_MODULES=$root/build/web/npm/node_modules node "$root/bench/web_page.mjs"
