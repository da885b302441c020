#!/usr/bin/env bash
# Start-up time on a virtual X server: from starting the process to its window being mapped,
# for the clock (with a settings file, so no welcome dialog) and for a bare Qt window of the
# same size, in alternating runs. Not a ctest test: run it by hand.
# Usage: startup_bench.sh <horlane> <horlane.html> <bench_bare_window> [runs]
# e.g.   bash tests/bench/startup_bench.sh build/horlane build/horlane.html build/tests/bench_bare_window
E2E_OUT_DIR=${E2E_OUT_DIR:-${TMPDIR:-/tmp}/horlane-bench-out}
source "$(dirname "$0")/../e2e/lib.sh"
for tool in xev xlogo stdbuf; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done
BARE_BIN=$(realpath "$3")
RUNS=${4:-10}

start_x
app=$WORK/app
install_app "$app"
expected_ini "$CENTRE_TOP" "$CENTRE_LEFT" >"$app/Horlane.ini"

source "$(dirname "$0")/map_events.sh"

# one_run PROGRAM: starts it, sets RUN_MS to the milliseconds until its window is mapped.
one_run() {
  local t0 line win=""
  drain_events
  t0=$EPOCHREALTIME
  start_app "$(dirname "$1")" run "$(basename "$1")"
  while read -r -t 20 line <&"${XEV[0]}"; do
    # "event 0x..., window 0x..., override NO" follows each "MapNotify event" line.
    if [[ $line == "event "*", window "*", override NO" ]]; then
      RUN_MS=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.1f", (b - a) * 1000}')
      win=${line#*window }
      win=${win%%,*}
      break
    fi
  done
  [[ -n $win ]] || fail "no window was mapped"
  [[ $(xdotool getwindowpid "$win") == "$APP_PID" ]] || fail "window $win is not the new process's"
  [[ $(geometry "$win") == *" 180 42" ]] || fail "window $win is not 180x42: $(geometry "$win")"
  kill "$APP_PID"
  wait_exit "$APP_PID" 10
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One unmeasured run of each fills the file cache.
one_run "$app/horlane"
one_run "$BARE_BIN"

# Beside the bare window, the same window showing one line of text in the clock's font.
TEXT_BIN=$(dirname "$BARE_BIN")/bench_text_window
one_run "$TEXT_BIN"

clock_ms=() bare_ms=() text_ms=()
for ((i = 1; i <= RUNS; i++)); do
  one_run "$app/horlane"
  clock_ms+=("$RUN_MS")
  one_run "$BARE_BIN"
  bare_ms+=("$RUN_MS")
  one_run "$TEXT_BIN"
  text_ms+=("$RUN_MS")
  echo "run $i: horlane ${clock_ms[-1]} ms, bare window ${bare_ms[-1]} ms, with text ${text_ms[-1]} ms"
done

clock_median=$(printf '%s\n' "${clock_ms[@]}" | median)
bare_median=$(printf '%s\n' "${bare_ms[@]}" | median)
text_median=$(printf '%s\n' "${text_ms[@]}" | median)
echo "median of $RUNS runs: horlane $clock_median ms, bare window $bare_median ms," \
  "ratio $(awk -v a="$clock_median" -v b="$bare_median" 'BEGIN {printf "%.2f", a / b}')"
echo "median of $RUNS runs: window with text $text_median ms, horlane against it" \
  "$(awk -v a="$clock_median" -v b="$text_median" 'BEGIN {printf "%.2f", a / b}')"
