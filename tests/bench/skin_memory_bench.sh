#!/usr/bin/env bash
# What a photo used as a skin costs: resident memory (VmRSS once the clock shows, and the
# peak VmHWM) and the time to the mapped clock window, for the real program on a virtual X
# server started with no skin, with a 6000 x 4000 JPEG, the same JPEG progressive and a
# 5600 x 5600 PNG as its saved skin, in alternating runs. The ratios are against the start
# without a skin in the same run. The pictures are made here with ImageMagick.
# Not a ctest test: run it by hand.
# Usage: skin_memory_bench.sh <horlane> <horlane.html> [runs]
# e.g.   bash tests/bench/skin_memory_bench.sh build/horlane build/horlane.html 5
E2E_OUT_DIR=${E2E_OUT_DIR:-${TMPDIR:-/tmp}/horlane-bench-out}
source "$(dirname "$0")/../e2e/lib.sh"
command -v convert >/dev/null || fail "ImageMagick's convert is missing: run scripts/install-deps.sh"
RUNS=${3:-5}

start_x
app=$WORK/app
install_app "$app"
pics=$WORK/pictures
mkdir -p "$pics"
# Photo-like: smooth colour with grain, so the files are of a camera's size, not a few bytes.
log "making the pictures"
convert -size 6000x4000 gradient:'#204080-#e0c060' -attenuate 0.4 +noise Gaussian \
  -quality 90 "$pics/photo.jpg"
convert "$pics/photo.jpg" -interlace JPEG -quality 90 "$pics/progressive.jpg"
convert -size 5600x5600 gradient:'#30a050-#f0f0f0' -attenuate 0.2 +noise Gaussian \
  -depth 8 "$pics/photo.png"
ls -l "$pics" >&2

declare -A SKIN=([none]="" [jpeg]="$pics/photo.jpg" [progressive]="$pics/progressive.jpg"
  [png]="$pics/photo.png")
KINDS=(none jpeg progressive png)

# status_kb PID FIELD: a field of /proc/PID/status in kB.
status_kb() { awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/status"; }

# one_run KIND: starts the clock with that skin saved; RSS, HWM (kB) and MS (to the window).
one_run() {
  local kind=$1 t0 pid rss last n=0
  expected_ini 3000 4500 | sed "s|^UISet=.*|UISet=${SKIN[$kind]}\r|" >"$app/Horlane.ini"
  t0=$EPOCHREALTIME
  start_app "$app" "run-$kind"
  pid=$APP_PID
  # A whole decode of a big picture on a loaded machine can take longer than a test waits.
  wait_for 300 "the clock window of $pid" clock_window "$pid"
  CLOCK_WIN=$(clock_window "$pid")
  MS=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.0f", (b - a) * 1000}')
  wait_for 20 "the clock drawn" is_painted "$CLOCK_WIN"
  # Resident memory settles once the window is drawn and the icon's attempt is over: take it
  # when it has not changed for a second.
  last=$(status_kb "$pid" VmRSS)
  while ((n < 10)); do
    sleep 0.1
    rss=$(status_kb "$pid" VmRSS)
    if [[ $rss == "$last" ]]; then n=$((n + 1)); else n=0 last=$rss; fi
  done
  RSS=$rss
  HWM=$(status_kb "$pid" VmHWM)
  kill "$pid"
  wait_exit "$pid" 10
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {print a / b}'; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

declare -A rss hwm ms
for kind in "${KINDS[@]}"; do one_run "$kind"; done # fills the file cache
for ((i = 1; i <= RUNS; i++)); do
  for kind in "${KINDS[@]}"; do
    one_run "$kind"
    rss[$kind]+="$RSS " hwm[$kind]+="$HWM " ms[$kind]+="$MS "
  done
done

base_rss=$(tr ' ' '\n' <<<"${rss[none]}" | grep . | median)
base_hwm=$(tr ' ' '\n' <<<"${hwm[none]}" | grep . | median)
printf '%-12s %10s %7s %10s %7s %8s   (medians of %d runs)\n' \
  skin "RSS kB" ratio "peak kB" ratio "start ms" "$RUNS"
for kind in "${KINDS[@]}"; do
  r=$(tr ' ' '\n' <<<"${rss[$kind]}" | grep . | median)
  h=$(tr ' ' '\n' <<<"${hwm[$kind]}" | grep . | median)
  m=$(tr ' ' '\n' <<<"${ms[$kind]}" | grep . | median)
  printf '%-12s %10s %7.2f %10s %7.2f %8s\n' "$kind" "$r" "$(ratio "$r" "$base_rss")" \
    "$h" "$(ratio "$h" "$base_hwm")" "$m"
done
