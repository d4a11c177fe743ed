#!/usr/bin/env bash
# deb_package.sh <cpack> <build dir> <lintian: yes|no> <app id> <version> <render tool> <sizes...>
# cpack -G DEB builds a package whose control fields are right, whose files unpack where the
# desktop expects them, with a stripped program, and (on release builds) that lintian accepts.
source "$(dirname "$0")/common.sh"
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need readelf binutils
cpack=$1 build=$2 run_lintian=$3 id=$4 version=$5
shift 3

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack -G DEB failed"; }
shopt -s nullglob
debs=("$scratch"/out/pigmora_"$version"_*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "expected one pigmora_${version}_<arch>.deb, found: $(ls "$scratch/out")"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") == "pigmora_${version}_$arch.deb" ]] || fail "package file is $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
  [[ $(field "$1") == "$2" ]] || fail "$1 is '$(field "$1")', expected '$2'"
}
expect_field Package pigmora
expect_field Version "$version"
expect_field Architecture "$arch"
expect_field Section games
expect_field Priority optional
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Description) ]] || fail "no Description"
depends=$(field Depends)
depended=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
# Debian 13 renamed some libraries for the 64-bit time_t move (libqt6core6t64); either name does.
for lib in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6; do
  grep -Eq "^${lib//+/\\+}(t64)?\$" <<<"$depended" || fail "Depends lacks $lib (shlibdeps): $depends"
done
# Qt's Wayland platform and its bell; the faces of the game's texts, and a proportional sans for
# the menus even where only fonts-liberation would be.
for pkg in $("$(dirname "$0")/../../tools/debian-packages.sh" depends); do
  grep -Fxq "$pkg" <<<"$depended" || fail "Depends lacks $pkg: $depends"
done

dpkg -x "$deb" "$scratch/root"
[[ $(cd "$scratch/root" && ls) == usr ]] || fail "the package installs outside /usr"
check_layout "$scratch/root/usr" "$@"
readelf -SW "$scratch/root/usr/bin/pigmora" | grep -Eq '\.(symtab|debug_info|comment)' &&
  fail "usr/bin/pigmora is not stripped"

if [[ $run_lintian == yes ]]; then
  if command -v lintian >/dev/null; then
    # lintian leaves its mldbm-elf-* files in TMPDIR; the scratch folder takes them away.
    TMPDIR=$scratch lintian --fail-on error,warning --no-tag-display-limit "$deb" || fail "lintian"
  else
    echo "lintian is not installed (Debian package lintian); its check is left out"
  fi
fi
echo "OK: $(basename "$deb"), $(stat -c %s "$deb") bytes, Depends: $depends"
