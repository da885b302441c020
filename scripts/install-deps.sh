#!/usr/bin/env bash
# Installs everything needed to build, run and test Horlane on Debian 12.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev qt6-image-formats-plugins
  qt6-multimedia-dev
  libgl-dev libxkbcommon-dev
  fonts-ipafont-gothic qt6-translations-l10n
  xvfb xauth x11-utils x11-apps xdotool trayer imagemagick
  xdg-utils
  desktop-file-utils appstream dpkg-dev file lintian man-db
  faketime valgrind
  locales
  libxcb1-dev libpng-dev
  openbox kwin-x11 kwin-style-breeze
  dbus python3-dbus python3-gi
  weston qt6-wayland libweston-10-dev xwayland
  x11-xserver-utils # xrandr: monitors split and removed under Xvfb
  pulseaudio pulseaudio-utils dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
  clang libclang-rt-14-dev # the fuzzers' compiler and libFuzzer: fuzz/run.sh
  clang-format # the format test
  fonts-noto-cjk fonts-vlgothic # tst_textfits: captions whole with each Japanese font alone
)

SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The settings tests also read numbers under a locale that writes decimals with a comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $SUDO localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
# The package test shows the Japanese manual page the way a Japanese reader gets it.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  $SUDO localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
fi
