#!/usr/bin/env bash
# Installs the Debian packages (Debian 12 or 13) that building, playing and testing need, when
# missing: with apt-get as root, or through sudo otherwise. apt's and dpkg's output goes to
# build/install-deps.log; the terminal gets a summary and one line of progress.
# Usage: install-deps.sh [--play-only | --web]
set -euo pipefail
cd "$(dirname "$0")/.."

# tools/debian-packages: the play group, and for the tests the test and web groups besides; for
# the web page alone (tools/web.sh), play and web.
groups=(play test web)
[ "${1:-}" = "--play-only" ] && groups=(play)
[ "${1:-}" = "--web" ] && groups=(play web)
mapfile -t packages < <(tools/debian-packages.sh "${groups[@]}")

# Installed, or provided by an installed package (another source's nodejs brings its own npm).
provided=$(dpkg-query -W -f='${Status} ${Provides}\n' 2>/dev/null | sed -n 's/^install ok installed //p')
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" ||
    grep -qE "(^|[ ,])$p([ ,(]|\$)" <<<"$provided" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || {
    echo "install-deps.sh: these Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root, or install sudo and allow this account to use it." >&2
    exit 1
  }
  sudo=(sudo)
fi
mkdir -p build
log=$PWD/build/install-deps.log
echo "== $(date): install-deps.sh $*" >>"$log"
echo "Installing ${#missing[@]} Debian packages and what they need with apt-get${sudo:+ through sudo}:"
echo "  ${missing[*]}"
echo "  (the output of apt and dpkg goes to $log)"

# Through sudo, which drops most of the environment, env sets the front end for apt and dpkg.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y)

# apt_quietly <what its downloads are> <apt-get arguments...>: the output to the log; apt's
# status lines (Status-Fd) become one line of progress, and the totals once apt has them.
apt_quietly() {
  local fetching=$1 line tty=0 shown=
  shift
  [ -t 1 ] && tty=1
  set +e
  "${apt[@]}" -o APT::Status-Fd=1 "$@" </dev/null 2>&1 | {
    while IFS= read -r line; do
      printf '%s\n' "$line" >>"$log"
      case $line in
        *" newly installed, "*) echo "  apt-get: $line" ;;
        "Need to get "* | "After this operation, "*) echo "  apt-get: $line" ;;
        dlstatus:* | pmstatus:*)
          local kind=${line%%:*} rest=${line#*:}
          rest=${rest#*:}
          local percent=${rest%%:*} what=${rest#*:}
          percent=${percent%%.*}
          [ "$kind" = dlstatus ] && what=$fetching || what="Installing: ${what:0:50}"
          if [ "$tty" = 1 ]; then
            printf '\r\033[K  %3s%% %s' "$percent" "$what"
          elif [ "$kind:$((percent / 25))" != "$shown" ]; then
            shown="$kind:$((percent / 25))"
            printf '  %3s%% %s\n' "$percent" "${what%%:*}"
          fi
          ;;
      esac
    done
    [ "$tty" = 1 ] && printf '\r\033[K'
    true
  }
  local status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -ne 0 ]; then
    echo "install-deps.sh: apt-get $* failed; the end of $log:" >&2
    grep -v '^[a-z]*status:' "$log" | tail -n 20 >&2
    exit "$status"
  fi
}

apt_quietly "Reading the package lists" update
apt_quietly "Downloading" install --no-install-recommends "${missing[@]}"
echo "  done"
