#!/usr/bin/env bash
# debian-packages.sh <group...>: the packages of those groups in tools/debian-packages, one a line.
set -euo pipefail
list=$(dirname "$0")/debian-packages
for group in "$@"; do
  sed -n "s/^$group[[:space:]]\+\([^[:space:]#]\+\).*/\1/p" "$list"
done | awk '!seen[$0]++'
