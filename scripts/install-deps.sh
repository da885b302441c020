#!/usr/bin/env bash
# Installs everything needed to build, run and test Horlane on Debian 12.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev qt6-image-formats-plugins
  libgl-dev libxkbcommon-dev
  fonts-ipafont-gothic
  xvfb xauth x11-utils x11-apps xdotool trayer imagemagick
  xdg-utils
  desktop-file-utils appstream dpkg-dev file
  faketime valgrind
)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
