#!/usr/bin/env bash
# What the clock costs while it runs, against a bare Qt clock of ours, on a virtual X server.
# Not a ctest test: run it by hand (about 4 x ROUNDS x 2 runs of SECONDS, plus the starts).
#
# The bare clock (tests/bench/bare_clock.cpp) is as small as a Qt clock of this shape can be:
# a frameless 180 x 42 window, two labels (local and UTC time with seconds) rewritten by a
# 150 ms timer, and a hidden window with four tabs. It runs twice: in Qt's default font, and
# drawn in the clock's font with the clock window's Japanese heading ("bare, clock's font"),
# so the Japanese font's pages count on both sides of the memory and start-up ratios.
# Horlane runs twice too: seconds hidden and no zone (the first-start settings), and seconds
# shown with a world zone in a window tall enough to show it. Both start from a settings file
# as a first start leaves it, so no welcome dialog.
#
# Each round runs every program once normally and once under callgrind, alternating, and
# measures the steady state after a warm-up:
#   instructions/s  callgrind's count over SECONDS (the figure the machine's noise does not move)
#   wakeups/s       voluntary + involuntary context switches of all threads (/proc/PID/task)
#   CPU ms/s        run time of all threads (schedstat)
#   RSS, PSS        /proc/PID/smaps_rollup at the end of the run
#   start ms        start to the mapped window, STARTS alternating starts at raised priority
# and prints the medians, with the ratios Horlane / bare clock.
#
# Usage: clock_bench.sh [-t SECONDS] [-r ROUNDS] [-s STARTS] [-w WARMUP] [-p HORLANE]
#                       [-v "VARIANT..."] BUILD_DIR
#   defaults: 60 s runs, 3 rounds, 30 starts, 5 s warm-up; -p measures another horlane binary
#   (its horlane.html is taken from BUILD_DIR); -v runs only some of: bare bare-font plain zone.
#   A quick look: -t 10 -r 1 -s 5
set -uo pipefail

RUN_SECONDS=60 ROUNDS=3 STARTS=30 WARMUP=5 HORLANE_OVERRIDE="" ONLY=""
while getopts "t:r:s:w:p:v:" opt; do
  case $opt in
  t) RUN_SECONDS=$OPTARG ;;
  r) ROUNDS=$OPTARG ;;
  s) STARTS=$OPTARG ;;
  w) WARMUP=$OPTARG ;;
  p) HORLANE_OVERRIDE=$OPTARG ;;
  v) ONLY=$OPTARG ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
BUILD=$(realpath "${1:?usage: clock_bench.sh [options] BUILD_DIR}")
HORLANE=${HORLANE_OVERRIDE:-$BUILD/horlane}
BARE_BIN=$BUILD/tests/bench_bare_clock
[[ -x $BARE_BIN ]] || { echo "$BARE_BIN is missing: build the tree first" >&2; exit 1; }

E2E_OUT_DIR=${E2E_OUT_DIR:-${TMPDIR:-/tmp}/horlane-bench-out}
source "$(dirname "$0")/../e2e/lib.sh" "$HORLANE" "$BUILD/horlane.html"
set +e
for tool in xev stdbuf valgrind vgdb iconv; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done

start_x
app=$WORK/app
install_app "$app"

VARIANTS=(bare bare-font plain zone)
# shellcheck disable=SC2206
[[ -n $ONLY ]] && VARIANTS=($ONLY)
declare -A LABEL=([bare]="bare clock" [bare-font]="bare, clock's font"
  [plain]="Horlane, seconds hidden, no zone" [zone]="Horlane, seconds and a zone")

# The settings file a first start leaves, with the seconds and the zone for "zone".
write_ini() {
  if [[ $1 == zone ]]; then
    expected_ini "$CENTRE_TOP" "$CENTRE_LEFT" |
      sed -e 's/^Height=630/Height=1165/' -e 's/^SecShowSave=0/SecShowSave=1/' \
        -e 's/^WorldLabel=/WorldLabel=ハワイ/' -e 's/^DateHour=0/DateHour=-10/' \
        -e 's/^DLS=True/DLS=False/' | iconv -f UTF-8 -t CP932 >"$app/Horlane.ini"
  else
    expected_ini "$CENTRE_TOP" "$CENTRE_LEFT" >"$app/Horlane.ini"
  fi
}

# command_of VARIANT: the program and its arguments, run from $app.
command_of() {
  case $1 in
  bare) echo "$BARE_BIN" ;;
  bare-font) echo "$BARE_BIN --clock-font" ;;
  *) echo "./horlane" ;;
  esac
}

source "$(dirname "$0")/map_events.sh"

# launch VARIANT [PREFIX...]: starts the variant (behind PREFIX, e.g. nice or valgrind) and
# waits until one of its windows is mapped; APP_PID, and START_MS from start to the map.
launch() {
  local variant=$1
  shift
  write_ini "$variant"
  # shellcheck disable=SC2046
  start_mapped "$variant" "$@" $(command_of "$variant")
  [[ $(xdotool getwindowpid "$APP_WIN") == "$APP_PID" ]] || fail "window $APP_WIN is not $variant's"
}

# Ends the program; the shell's word on how it ended is of no interest here.
stop_app() {
  kill "${1:--TERM}" "$APP_PID" 2>/dev/null
  { wait_exit "$APP_PID" 60; } 2>/dev/null
}

# Context switches of all threads of PID, all and voluntary ones ("ALL VOLUNTARY"): a process
# asks for the voluntary ones by sleeping; the others are the machine's load preempting it.
ctx_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches:/ {v += $2} /^nonvoluntary_ctxt_switches:/ {n += $2}
         END {print v + n, v + 0}'
}
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d", n}'; }
rollup_kib() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/smaps_rollup"; }

declare -A VALUES # "variant metric" -> space-separated samples
add() { VALUES["$1 $2"]+="$3 "; }
last() { awk '{print $NF}' <<<"${VALUES["$1 $2"]:-}"; }

# A normal run: wakeups, CPU, memory.
steady_run() {
  local v=$1 c0 c1 v0 v1 n0 n1 t0 t1
  launch "$v"
  sleep "$WARMUP"
  read -r c0 v0 < <(ctx_switches "$APP_PID")
  n0=$(run_ns "$APP_PID") t0=$EPOCHREALTIME
  sleep "$RUN_SECONDS"
  read -r c1 v1 < <(ctx_switches "$APP_PID")
  n1=$(run_ns "$APP_PID") t1=$EPOCHREALTIME
  add "$v" wakeups "$(awk -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" 'BEGIN {printf "%.3f", (b - a) / (e - s)}')"
  add "$v" voluntary "$(awk -v a="$v0" -v b="$v1" -v s="$t0" -v e="$t1" 'BEGIN {printf "%.3f", (b - a) / (e - s)}')"
  add "$v" cpu "$(awk -v a="$n0" -v b="$n1" -v s="$t0" -v e="$t1" 'BEGIN {printf "%.4f", (b - a) / 1e6 / (e - s)}')"
  add "$v" rss "$(rollup_kib "$APP_PID" Rss)"
  add "$v" pss "$(rollup_kib "$APP_PID" Pss)"
  stop_app
}

# A run under callgrind: instructions counted between a reset after the warm-up and a dump
# SECONDS later. vgdb reaches the program even while it sleeps in poll.
callgrind_run() {
  local v=$1 out=$WORK/callgrind.$1 total t0 t1
  rm -f "$out".*
  launch "$v" valgrind --tool=callgrind --vgdb=yes --callgrind-out-file="$out.%p"
  sleep $((WARMUP * 3))
  vgdb --pid="$APP_PID" zero >/dev/null 2>&1 || fail "vgdb could not reset $v's counters"
  t0=$EPOCHREALTIME
  sleep "$RUN_SECONDS"
  vgdb --pid="$APP_PID" dump >/dev/null 2>&1 || fail "vgdb could not dump $v's counters"
  t1=$EPOCHREALTIME
  total=$(cat "$out".*.* 2>/dev/null | awk '/^(totals|summary):/ {print $2; exit}')
  [[ -n $total ]] || fail "no callgrind dump for $v"
  add "$v" instr "$(awk -v n="$total" -v s="$t0" -v e="$t1" 'BEGIN {printf "%.0f", n / (e - s)}')"
  stop_app -KILL
}

for ((round = 1; round <= ROUNDS; round++)); do
  for v in "${VARIANTS[@]}"; do
    steady_run "$v"
    callgrind_run "$v"
    log "round $round, $v: wakeups/s $(last "$v" wakeups), instructions/s $(last "$v" instr)"
  done
done

# Start-up: one unmeasured start of each fills the file cache, then alternating starts.
for v in "${VARIANTS[@]}"; do
  launch "$v"
  stop_app
done
for ((i = 1; i <= STARTS; i++)); do
  for v in "${VARIANTS[@]}"; do
    launch "$v" nice -n -10
    add "$v" start "$START_MS"
    stop_app
  done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "nan"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
med() { median <<<"${VALUES["$1 $2"]:-}"; }

# cell VARIANT METRIC SCALE FORMAT [BASE...]: the median, scaled, with its ratio to each base.
cell() {
  local v=$1 m=$2 scale=$3 fmt=$4 text b
  shift 4
  text=$(awk -v x="$(med "$v" "$m")" -v s="$scale" -v f="$fmt" 'BEGIN {printf f, x / s}')
  for b in "$@"; do
    text+=$(awk -v x="$(med "$v" "$m")" -v y="$(med "$b" "$m")" 'BEGIN {printf " (%.2f x)", x / y}')
  done
  printf '%s' "$text"
}

row() {
  local name=$1 m=$2 scale=$3 fmt=$4
  shift 4
  printf '| %s | %s | %s | %s | %s |\n' "$name" \
    "$(cell bare "$m" "$scale" "$fmt")" "$(cell bare-font "$m" "$scale" "$fmt" bare)" \
    "$(cell plain "$m" "$scale" "$fmt" "$@")" "$(cell zone "$m" "$scale" "$fmt" "$@")"
}

echo
echo "Medians of $ROUNDS x $RUN_SECONDS s (start: $STARTS starts at nice -10); ratios to the bare clock," \
  "for memory and start also to the bare clock in the clock's font."
printf '| | %s | %s | %s | %s |\n' "${LABEL[bare]}" "${LABEL[bare-font]}" "${LABEL[plain]}" "${LABEL[zone]}"
echo "|---|---|---|---|---|"
row "instructions/s (callgrind)" instr 1000 "%.0f k" bare
row "wakeups/s" wakeups 1 "%.2f" bare
row "of which voluntary" voluntary 1 "%.2f" bare
row "CPU ms/s" cpu 1 "%.3f" bare
row "RSS" rss 1024 "%.1f MiB" bare bare-font
row "PSS" pss 1024 "%.1f MiB" bare bare-font
row "start to mapped window" start 1 "%.1f ms" bare bare-font
