#!/usr/bin/env bash
# test-in-debian.sh <suite>: the README's commands, ./tools/play.sh and ./tools/test.sh, as a
# newcomer runs them on a fresh minimal Debian <suite> (bookworm, trixie...). The root is made
# with mmdebstrap from the mirror this machine's apt uses, the project's committed HEAD is cloned
# into the home folder of an ordinary account that may use sudo, and the commands run there as
# that account. Everything lives in build/debian-<suite>/, and the root is removed at the end
# (PIGMORA_KEEP_ROOT=1 keeps it).
#
# The root gets what a desktop session would give the account: /proc, /sys, /dev with its own
# /dev/pts and /dev/shm, a writable /tmp, HOME and XDG_RUNTIME_DIR (/run/user/<uid>, mode 0700).
# It runs in mount, PID and IPC namespaces of its own, so that its mounts vanish and every
# process it started ends with it. Needs root and mmdebstrap on this machine.
#
# test-in-debian.sh <suite> --run '<command>': one command in a root kept from an earlier run, as
# the account, in its home folder, entered the same way (mounts, namespaces, HOME,
# XDG_RUNTIME_DIR). First the clone ~/pigmora is brought to this checkout's committed HEAD
# (PIGMORA_REV=<branch or commit> for another one), keeping its build folders; for example
#   tools/test-in-debian.sh trixie --run 'cd pigmora && cmake --build --preset ci -j5 &&
#     ctest --preset ci -R orca_braille_board --output-on-failure'
set -euo pipefail

suite=${1:?usage: tools/test-in-debian.sh <suite, such as bookworm or trixie> [--run <command>]}
run=
if [ "${2:-}" = --run ]; then
  run=${3:?usage: tools/test-in-debian.sh <suite> --run <command>}
fi
cd "$(dirname "$0")/.."
src=$PWD
[ "$(id -u)" -eq 0 ] || { echo "test-in-debian.sh: needs root (mmdebstrap, chroot, mounts)" >&2; exit 1; }
command -v mmdebstrap >/dev/null ||
  { echo "test-in-debian.sh: needs mmdebstrap (apt-get install mmdebstrap)" >&2; exit 1; }

# The mirrors of this machine's apt, as apt itself reads its sources (sources.list lines and
# deb822 .sources alike): the first site whose Release file is Debian's archive, and the first
# that is Debian's security archive. The project names no mirror of its own.
sites=$(apt-get indextargets --format '$(LABEL) $(SITE)' 'Identifier: Packages' 2>/dev/null || true)
mirror=$(sed -n 's/^Debian \([^ ]*\)$/\1/p' <<<"$sites" | head -n 1)
security=$(sed -n 's/^Debian-Security \([^ ]*\)$/\1/p' <<<"$sites" | head -n 1)
if [ -z "$mirror" ] || [ -z "$security" ]; then
  echo "test-in-debian.sh: this machine's apt sources name no Debian $([ -z "$mirror" ] && echo archive || echo security archive) (or apt-get update has not read them yet):" >&2
  echo "  add one to /etc/apt/sources.list or /etc/apt/sources.list.d/, run apt-get update, and retry" >&2
  exit 1
fi
sources=("deb $mirror $suite main" "deb $mirror $suite-updates main"
         "deb $security $suite-security main")

work=$src/build/debian-$suite
root=$work/root
user=newcomer
mounted() { findmnt -rn -o TARGET | grep -q "^$root\(/\|$\)"; }

# enter <command>: the command as the account in the root, in namespaces of its own.
# The root is made the mount namespace's own root (pivot_root), not a chroot: the kernel lets no
# chrooted process make a user namespace, and Chromium's sandbox, in which the web tests run it,
# is one (Debian ships no setuid sandbox by default).
enter() {
  unshare --mount --pid --ipc --fork --propagation private -- bash -euc '
    root=$1 user=$2 uid=$3
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount -t sysfs -o ro sysfs "$root/sys"
    mount --bind /dev "$root/dev"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
    mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
    cd "$root"
    pivot_root . .
    umount -l .
    exec chroot --userspec="$user:$user" / /usr/bin/env -i \
      HOME="/home/$user" USER="$user" LOGNAME="$user" SHELL=/bin/bash TERM=dumb LANG=C.UTF-8 \
      PATH=/usr/local/bin:/usr/bin:/bin XDG_RUNTIME_DIR="/run/user/$uid" CI="${CI:-}" \
      /bin/bash -lc "$4"
  ' unshare "$root" "$user" "$uid" "$1" </dev/null
}

if [ -n "$run" ]; then
  [ -d "$root/home/$user/pigmora/.git" ] ||
    { echo "test-in-debian.sh: no kept root in $root (make one with PIGMORA_KEEP_ROOT=1)" >&2; exit 1; }
  uid=$(chroot "$root" id -u "$user")
  clone=$root/home/$user/pigmora
  rev=$(git rev-parse --verify "${PIGMORA_REV:-HEAD}^{commit}")
  git -C "$clone" -c safe.directory='*' fetch -q "$src" "$rev"
  git -C "$clone" -c safe.directory='*' checkout -q -f --detach "$rev"
  chroot "$root" chown -R "$user:" "/home/$user/pigmora"
  echo "== $(git rev-parse --short "$rev") in ~$user/pigmora of $root"
  status=0
  enter "cd && $run" || status=$?
  exit "$status"
fi
cleanup() {
  if mounted; then
    echo "test-in-debian.sh: something is still mounted under $root; left in place" >&2
  elif [ -z "${PIGMORA_KEEP_ROOT:-}" ]; then
    rm -rf "$root"
  fi
}
mounted && { echo "test-in-debian.sh: $root is in use" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
trap cleanup EXIT
start=$(date +%s)

echo "== Debian $suite from $mirror: minimal root in $root"
# A policy-rc.d keeps package scripts from starting services in the root, as in Debian's
# container images; the tests start the servers they need themselves.
mmdebstrap --variant=minbase --include=sudo,ca-certificates \
  --customize-hook='printf "#!/bin/sh\nexit 101\n" >"$1/usr/sbin/policy-rc.d"; chmod 755 "$1/usr/sbin/policy-rc.d"' \
  --customize-hook="chroot \"\$1\" useradd --create-home --shell /bin/bash $user" \
  --customize-hook="echo '$user ALL=(ALL) NOPASSWD: ALL' >\"\$1/etc/sudoers.d/$user\"" \
  --customize-hook='printf "127.0.0.1 localhost\n127.0.1.1 %s\n" "$(cat "$1/etc/hostname")" >"$1/etc/hosts"' \
  "$suite" "$root" "${sources[@]}" >"$work/mmdebstrap.log" 2>&1 ||
  { tail -n 30 "$work/mmdebstrap.log"; echo "FAIL: mmdebstrap (log: $work/mmdebstrap.log)"; exit 1; }
# The root reaches the network as this machine does: its resolver, the certificate authorities
# it trusts besides Debian's (a proxy's, say), and npm's global settings, which may name them.
cp /etc/resolv.conf "$root/etc/resolv.conf"
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  chroot "$root" update-ca-certificates >>"$work/mmdebstrap.log" 2>&1
fi
[ ! -f /etc/npmrc ] || cp /etc/npmrc "$root/etc/npmrc"

uid=$(chroot "$root" id -u "$user")
home=$root/home/$user
git clone -q --no-checkout "$src" "$home/pigmora"
git -C "$home/pigmora" checkout -q --detach "$(git rev-parse HEAD)"
echo "== cloned $(git rev-parse --short HEAD) into ~$user/pigmora"
mkdir -p "$root/run/user/$uid"
chmod 700 "$root/run/user/$uid"
chroot "$root" chown -R "$user:" "/home/$user" "/run/user/$uid"

# The README's two commands, in its order: ./tools/play.sh builds the game with only the
# packages it installs itself and starts it (offscreen; it is closed once it has run for a few
# seconds), then ./tools/test.sh. The second runs even when the first failed.
commands=$(cat <<'EOF'
set -u
cd ~/pigmora
status=0
QT_QPA_PLATFORM=offscreen ./tools/play.sh &
game=$! started=
for _ in $(seq 1200); do
  kill -0 "$game" 2>/dev/null || break
  [[ $(readlink "/proc/$game/exe") == */build/play/app/pigmora ]] && started=1 && break
  sleep 0.5
done
[ -z "$started" ] || sleep 3
if [ -n "$started" ] && kill -0 "$game" 2>/dev/null; then
  kill "$game"
  wait "$game" 2>/dev/null
  echo "== ./tools/play.sh: the game was built and started"
else
  wait "$game"
  echo "FAIL: ./tools/play.sh ended with exit code $? before the game ran"
  status=1
fi
./tools/test.sh || status=1
exit "$status"
EOF
)

status=0
enter "$commands" || status=$?

# The tests keep their files in the build tree or in folders of their own that they remove:
# /tmp and the user's runtime folder end up as they were, but for the X servers' socket folder.
left=$(cd "$root" && { find tmp -mindepth 1 -maxdepth 1 ! -name .X11-unix
                       find "run/user/$uid" -mindepth 1 -maxdepth 1; } | sort)
if [ -n "$left" ]; then
  echo "FAIL: the tests left these behind:"
  sed 's|^|  /|' <<<"$left"
  [ "$status" -ne 0 ] || status=1
fi
echo "== Debian $suite: $([ "$status" -eq 0 ] && echo passed || echo "FAILED ($status)")" \
     "in $(( $(date +%s) - start )) s"
exit "$status"
