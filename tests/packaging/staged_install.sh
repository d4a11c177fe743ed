#!/usr/bin/env bash
# staged_install.sh <cmake> <build dir> <config> <app id> <version> <render tool> <icon sizes...>
# cmake --install into a DESTDIR puts every file where the desktop expects it.
source "$(dirname "$0")/common.sh"
cmake=$1 build=$2 config=$3
shift 3
stage_install "$cmake" "$build" "$config" "$scratch"
check_layout "$scratch/usr" "$@"
echo "OK: staged install"
