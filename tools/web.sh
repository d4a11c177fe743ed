#!/usr/bin/env bash
# Builds the web page and serves it on 127.0.0.1, printing its address; installs the Debian
# packages that are missing first, as the other two commands do.
#   web.sh               build, then serve (PORT=<n> for a fixed port; any free one otherwise)
#   web.sh --build       only build, into build/web/site (index.html at its top)
#   web.sh --test-tools  the web tests' npm packages, as tests/web/package-lock.json pins them,
#                        into build/web/npm (tools/test.sh runs this)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-serve}
case $mode in
  serve | --build | --test-tools) ;;
  *) echo "usage: tools/web.sh [--build | --test-tools]" >&2; exit 2 ;;
esac

if [ "$mode" = --test-tools ]; then
  npm_dir=build/web/npm
  mkdir -p "$npm_dir"
  # Again only when the pinned list changed.
  if ! cmp -s tests/web/package-lock.json "$npm_dir/package-lock.json" || [ ! -d "$npm_dir/node_modules" ]; then
    cp tests/web/package.json tests/web/package-lock.json "$npm_dir/"
    (cd "$npm_dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
  exit 0
fi

tools/install-deps.sh --web
site=$PWD/build/web/site
# The native build of the tools that render the pictures and read the desktop's texts; it builds
# the core in WebAssembly itself, with emscripten's cache under build/web.
cmake -S . -B build/web/host -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DPIGMORA_WEB_SITE_DIR="$site" >/dev/null
cmake --build build/web/host --target web_site -j"$(nproc)" >build/web/build.log 2>&1 ||
  { tail -n 30 build/web/build.log; echo "web.sh: the build failed (build/web/build.log)" >&2; exit 1; }
echo "Built: $site/index.html"
[ "$mode" = --build ] && exit 0
echo "Serving on 127.0.0.1; Ctrl+C ends it."
exec node web/serve.mjs "$site" "${PORT:-0}"
