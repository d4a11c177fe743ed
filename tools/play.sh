#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. The build has a tree of its own
# (the play preset, build/play), so the test trees are never touched, and it is configured
# only once: a second start finds everything built.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --play-only
[ -f build/play/CMakeCache.txt ] || cmake --preset play >/dev/null
cmake --build --preset play -j"$(nproc)" --target pigmora
exec build/play/app/pigmora
