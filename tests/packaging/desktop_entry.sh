#!/usr/bin/env bash
# desktop_entry.sh <desktop file>: the desktop entry passes desktop-file-validate without a hint.
source "$(dirname "$0")/common.sh"
need desktop-file-validate desktop-file-utils
out=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate: $out"
grep -qx 'Categories=Game;LogicGame;' "$1" || fail "Categories must be Game;LogicGame;"
echo "OK: $1"
