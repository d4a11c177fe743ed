#!/usr/bin/env bash
# Installs the Debian 12 packages that building, playing and testing need, when missing.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev libgl-dev
  fonts-liberation
  libgtest-dev libgmock-dev libbenchmark-dev libcadical-dev
  xvfb xauth xdotool imagemagick x11-utils at-spi2-core dbus
  python3-gi
  gir1.2-atspi-2.0
  desktop-file-utils appstream dpkg-dev lintian file binutils
  libx11-dev libxdamage-dev libxfixes-dev time
  qt6-wayland
  libcanberra0
  libcanberra-pulse
  sound-theme-freedesktop
  openbox
  weston
  pulseaudio
  pulseaudio-utils
)
[ "${1:-}" = "--play-only" ] && packages=(cmake make g++ qt6-base-dev libgl-dev fonts-liberation
  qt6-wayland
  libcanberra0
  libcanberra-pulse
  sound-theme-freedesktop
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
