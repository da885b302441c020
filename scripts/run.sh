#!/usr/bin/env bash
# Installs what Horlane needs, builds it and starts the clock. Without a display it runs
# on a virtual X server and leaves a screenshot in build/horlane-screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${HORLANE_BUILD_DIR:-build}

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$BUILD_DIR/horlane"
fi

# No display: a virtual one, with a notification area so the icon has somewhere to live.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $tray_pid $app_pid $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 32 \
  --transparent false >/dev/null 2>&1 &
tray_pid=$!
"$BUILD_DIR/horlane" &
app_pid=$!
sleep 3
import -window root "$BUILD_DIR/horlane-screenshot.png"
echo "Horlane is running on the virtual display $display (screenshot: $BUILD_DIR/horlane-screenshot.png)."
echo "Press Ctrl+C to stop it."
wait $app_pid
