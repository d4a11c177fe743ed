#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a release build with
# warnings as errors, and a debug build under AddressSanitizer and UndefinedBehaviorSanitizer.
# Both run even when the first fails; the exit code is non-zero when either did.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/web.sh --test-tools  # puppeteer-core and axe-core, pinned, for the web tests
jobs=$(nproc)
failed=()
for preset in ci asan; do
  echo "== $preset"
  if ! { cmake --preset "$preset" >/dev/null &&
         cmake --build --preset "$preset" -j"$jobs" &&
         ctest --preset "$preset" -j"$jobs"; }; then
    failed+=("$preset")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed: ${failed[*]}"
  exit 1
fi
echo "== ci and asan passed"
