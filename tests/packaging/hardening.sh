#!/usr/bin/env bash
# hardening.sh <cmake> <build dir> <config> <source dir>: a Release build carries the hardening
# of a Debian package build on this system: the installed game is a PIE with full RELRO, stack
# protector and fortified calls and passes hardening-check, every other program of the build
# links the same way, and every source compiles with the flags that dpkg-buildflags gives here.
source "$(dirname "$0")/common.sh"
need readelf binutils
cmake=$1 build=$2 config=$3 source=$4

# linked_hardened <elf>: PIE, read-only relocations, bound at load time.
linked_hardened() {
  local dynamic
  readelf -hW "$1" | grep -Eq 'Type:[[:space:]]+DYN' || fail "$1: not position independent (Type is not DYN)"
  dynamic=$(readelf -dW "$1")
  grep -Eq 'FLAGS_1\).*\bPIE\b' <<<"$dynamic" || fail "$1: FLAGS_1 lacks PIE"
  grep -Eq '\(FLAGS\).*\bBIND_NOW\b|FLAGS_1\).*\bNOW\b' <<<"$dynamic" || fail "$1: not linked with -z now"
  readelf -lW "$1" | grep -q GNU_RELRO || fail "$1: no GNU_RELRO segment"
}

stage_install "$cmake" "$build" "$config" "$scratch"
game=$scratch/usr/bin/pigmora
linked_hardened "$game"
symbols=$(readelf --dyn-syms -W "$game")
grep -q '__stack_chk_fail' <<<"$symbols" || fail "$game: no __stack_chk_fail, no stack protector"
# Fortify turns only the calls whose buffer size the compiler knows into __*_chk ones; a program
# without such calls has none, so -D_FORTIFY_SOURCE=2 is checked on the compile commands below.
fortified=$(grep -Eo '__[a-z0-9_]+_chk\b' <<<"$symbols" | grep -vx '__stack_chk_fail' | sort -u |
            tr '\n' ' ' || true)
echo "fortified calls in $game: ${fortified:-none}"

count=0
while IFS= read -r -d '' file; do
  [[ $(head -c 4 "$file") == $'\x7fELF' ]] || continue
  linked_hardened "$file"
  count=$((count + 1))
done < <(find "$build" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print0)
echo "OK: $game and $count programs of the build tree"

# Every compile command of the build, so that no target escapes the flags.
commands=$build/compile_commands.json
[[ -f $commands ]] || fail "no $commands (CMAKE_EXPORT_COMPILE_COMMANDS)"
# The flags of this Debian release; Debian 12's where dpkg-buildflags is missing.
if command -v dpkg-buildflags >/dev/null; then
  read -ra flags <<<"$(cd "$source" && export DEB_BUILD_MAINT_OPTIONS=hardening=+all &&
                       echo "$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)")"
else
  flags=(-g -O2 "-ffile-prefix-map=$source=." -fstack-protector-strong -Wformat
         -Werror=format-security -Wdate-time -D_FORTIFY_SOURCE=2)
fi
echo "flags: ${flags[*]}"

# Debian's own check of the installed game, for the features these flags give.
if command -v hardening-check >/dev/null; then
  relax=()
  # A program without a call the compiler can check has nothing to fortify; that it was
  # compiled with -D_FORTIFY_SOURCE is seen on the compile commands below.
  [[ -n $fortified ]] || relax+=(--nofortify)
  # Debian's glibc start files carry no IBT/SHSTK mark, so no program linked on Debian gets
  # one and hardening-check finds no control flow protection in any of them; where the flags
  # ask for it, the game's code is checked for its landing pads instead. Branch protection is
  # an arm64 feature.
  relax+=(--nocfprotection)
  [[ $(hardening-check --help 2>&1) == *--nobranchprotection* ]] && relax+=(--nobranchprotection)
  hardening-check "${relax[@]}" "$game" || fail "hardening-check ${relax[*]} $game"
  if [[ " ${flags[*]} " == *" -fcf-protection "* ]]; then
    need objdump binutils
    # grep -c reads to the end: with -q, objdump would die of SIGPIPE and pipefail would fail.
    objdump -d "$game" | grep -c endbr64 >/dev/null || fail "$game: no endbr64, not built with -fcf-protection"
  fi
else
  echo "hardening-check is not installed (Debian package devscripts); its check is left out"
fi
count=0
while IFS= read -r line; do
  for flag in "${flags[@]}"; do
    [[ "$line " == *" $flag "* ]] || fail "compiled without $flag: $line"
  done
  count=$((count + 1))
done < <(grep '"command":' "$commands")
[[ $count -gt 0 ]] || fail "$commands lists no compile command"
echo "OK: $count compile commands"
