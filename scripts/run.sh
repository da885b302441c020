#!/usr/bin/env bash
# Installs what building and running Horlane needs, builds the program and what lies beside
# it (sound module, help page, chime) and starts the clock. Without a display it runs on a
# virtual X server and leaves a screenshot in build/horlane-screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
bash scripts/build.sh --keep-config horlane
BUILD_DIR=${HORLANE_BUILD_DIR:-build}

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$BUILD_DIR/horlane"
fi

# No display: a virtual one on a free display number, with a notification area so the icon
# has somewhere to live.
dfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dfile" >/dev/null 2>&1 &
xvfb_pid=$!
tray_pid="" app_pid=""
trap 'kill $tray_pid $app_pid $xvfb_pid 2>/dev/null || true; rm -f "$dfile"' EXIT
for _ in $(seq 100); do
  [[ -s $dfile ]] && break
  kill -0 $xvfb_pid 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -s $dfile ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$dfile")
trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 32 \
  --transparent false >/dev/null 2>&1 &
tray_pid=$!
"$BUILD_DIR/horlane" &
app_pid=$!
sleep 3
import -window root "$BUILD_DIR/horlane-screenshot.png"
echo "Horlane is running on the virtual display $DISPLAY (screenshot: $BUILD_DIR/horlane-screenshot.png)."
echo "Press Ctrl+C to stop it."
wait $app_pid
