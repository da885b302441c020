#!/usr/bin/env bash
# Installs Horlane's packages on Debian 12 (apt-get, as root or through sudo).
#   install-deps.sh run    what building and running the clock needs (scripts/run.sh); with
#                          no display, also a virtual one with a notification area
#   install-deps.sh        that and everything the tests, the package and the fuzzers need
#                          besides (scripts/test.sh)
set -euo pipefail

# Building and running the clock.
RUN_PKGS=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-multimedia-dev
  qt6-wayland                                     # Qt's Wayland platform
  libqt6svg6 qt6-image-formats-plugins            # skins in any picture format Qt reads
  libgl-dev libxkbcommon-dev libxcb1-dev libpng-dev
  fonts-ipafont-gothic qt6-translations-l10n
)
# The run command without a display: a virtual X server, a notification area for the icon
# and a screenshot of the screen.
HEADLESS_PKGS=(
  xvfb trayer imagemagick
)
# Everything the tests need besides.
TEST_PKGS=(
  build-essential qt6-svg-dev
  xauth x11-utils x11-apps xdotool
  xdg-utils
  desktop-file-utils appstream dpkg-dev file lintian man-db
  faketime valgrind
  libxcb-damage0-dev # the quick benchmark's pixel clock: tests/bench/quick_bench.sh
  locales
  openbox kwin-x11 kwin-style-breeze
  dbus python3-dbus python3-gi
  weston libweston-10-dev xwayland
  x11-xserver-utils # xrandr: monitors split and removed under Xvfb
  pulseaudio pulseaudio-utils dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
  clang libclang-rt-14-dev # the fuzzers' compiler and libFuzzer: fuzz/run.sh
  clang-format             # the format test
  fonts-noto-cjk fonts-vlgothic # tst_textfits: captions whole with each Japanese font alone
)

case ${1:-test} in
run)
  PKGS=("${RUN_PKGS[@]}")
  [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]] || PKGS+=("${HEADLESS_PKGS[@]}")
  ;;
test) PKGS=("${RUN_PKGS[@]}" "${HEADLESS_PKGS[@]}" "${TEST_PKGS[@]}") ;;
*)
  echo "usage: $0 [run|test]" >&2
  exit 2
  ;;
esac

SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"

# One query for all: a package not known to dpkg at all is missing too.
mapfile -t installed < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${PKGS[@]}" 2>/dev/null |
  awk '$1 == "installed" { print $2 }' | sed 's/:.*//')
missing=()
for p in "${PKGS[@]}"; do
  [[ " ${installed[*]} " == *" $p "* ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[[ ${1:-test} == test ]] || exit 0

# The settings tests also read numbers under a locale that writes decimals with a comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $SUDO localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
# The package test shows the Japanese manual page the way a Japanese reader gets it.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  $SUDO localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
fi
