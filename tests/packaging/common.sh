# Shared by the packaging tests: failing and skipping with a message, a scratch folder that is
# removed on exit, a staged install, and the check that an installed tree puts every file where
# the desktop looks for it.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
# ctest counts exit code 77 as skipped (SKIP_RETURN_CODE).
skip() { echo "SKIP: $*"; exit 77; }
need() { command -v "$1" >/dev/null || skip "$1 is not installed (Debian package $2)"; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# stage_install <cmake> <build dir> <config> <destdir>: installs the build under /usr in destdir.
stage_install() {
  local config=()
  [[ -n $3 ]] && config=(--config "$3")
  DESTDIR=$4 "$1" --install "$2" --prefix /usr "${config[@]}" >/dev/null ||
    fail "cmake --install failed"
}

# check_layout <usr> <app id> <version> <render tool> <icon sizes...>
# usr is the folder that the tree installs as /usr.
check_layout() {
  local usr=$1 id=$2 version=$3 render=$4
  shift 4
  local expected=(
    bin/pigmora
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    share/man/man6/pigmora.6.gz
    share/doc/pigmora/copyright
    share/doc/pigmora/changelog.gz
    share/lintian/overrides/pigmora
  )
  local size
  for size in "$@"; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done

  # Exactly these files: a missing one breaks the menu entry, a stray one ships by accident.
  diff <(printf '%s\n' "${expected[@]}" | sort) \
       <(cd "$usr" && find . ! -type d | sed 's|^\./||' | sort) ||
    fail "installed files differ from the expected ones (< expected, > installed)"
  [[ -x $usr/bin/pigmora ]] || fail "bin/pigmora is not executable"

  # The desktop entry, the metainfo and the icons must agree on the names they use.
  local desktop=$usr/share/applications/$id.desktop metainfo=$usr/share/metainfo/$id.metainfo.xml
  local exec icon
  exec=$(sed -n 's/^Exec=//p' "$desktop")
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [[ -x $usr/bin/${exec%% *} ]] || fail "Exec=$exec names no installed program"
  [[ $icon == "$id" ]] || fail "Icon=$icon, but the icons are installed as $id"
  grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $id.desktop"
  grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "metainfo has no release entry for version $version"

  # Every icon is the window icon's drawing at its size, pixel for pixel. Qt makes the runtime
  # folder it wants in the scratch folder rather than in /tmp.
  for size in "$@"; do
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch/runtime "$render" compare \
      "$usr/share/icons/hicolor/${size}x${size}/apps/$id.png" "$size" ||
      fail "the ${size}x${size} icon is not iconImage($size)"
  done
}
