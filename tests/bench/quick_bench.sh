#!/usr/bin/env bash
# The five figures of the running clock against the bare Qt clock, in one run of a few minutes,
# with the pixel lag against xclock. Not a ctest test: run it by hand, e.g. before and after a
# change to the tick, the painting, the start or what is built at start.
#
#   bash tests/bench/quick_bench.sh [-t SECONDS] [-c SECONDS] [-s STARTS] [-p HORLANE] BUILD_DIR
#   defaults: 60 s of steady running, 30 s under callgrind, 20 starts of each (about 4 minutes)
#
# Horlane shows seconds and a world zone; the bare clock (tests/bench/bare_clock.cpp
# --clock-font) is two labels rewritten by a 150 ms timer, a hidden four-tab window, in the
# clock's Japanese font under the heading "現地時間". On a loaded machine only figures taken
# side by side compare, so the programs run at the same time, on one virtual X server:
#   1. Horlane, the bare clock and xclock (digital, updated each second) together for SECONDS:
#      wake-ups/s (context switches of all threads), resident memory at the end (smaps_rollup),
#      and the moment the pixels of each window change after each wall-clock second, as the X
#      server reports it (X Damage, tests/bench/damage_lag.c): median, p90, p99.
#   2. Horlane and the bare clock together under callgrind: instructions/s over CALLGRIND s,
#      counted from a reset after a warm-up.
#   3. STARTS alternating starts of Horlane, the bare clock and a bare window showing one line
#      of the same text (bench_text_window), start to the mapped window, at nice -10.
# tests/bench/clock_bench.sh is the long one (more variants, 3 x 60 s callgrind, CPU, PSS).
set -uo pipefail

RUN_SECONDS=60 CG_SECONDS=30 STARTS=20 HORLANE_OVERRIDE=""
while getopts "t:c:s:p:" opt; do
  case $opt in
  t) RUN_SECONDS=$OPTARG ;;
  c) CG_SECONDS=$OPTARG ;;
  s) STARTS=$OPTARG ;;
  p) HORLANE_OVERRIDE=$OPTARG ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
BUILD=$(realpath "${1:?usage: quick_bench.sh [options] BUILD_DIR}")
HORLANE=${HORLANE_OVERRIDE:-$BUILD/horlane}
BARE_BIN=$BUILD/tests/bench_bare_clock
TEXT_BIN=$BUILD/tests/bench_text_window
DAMAGE_BIN=$BUILD/tests/bench_damage_lag
for f in "$BARE_BIN" "$TEXT_BIN" "$DAMAGE_BIN"; do
  [[ -x $f ]] || { echo "$f is missing: build bench_bare_clock bench_text_window bench_damage_lag" >&2; exit 1; }
done

E2E_OUT_DIR=${E2E_OUT_DIR:-${TMPDIR:-/tmp}/horlane-bench-out}
source "$(dirname "$0")/../e2e/lib.sh" "$HORLANE" "$BUILD/horlane.html"
set +e
for tool in xev xclock stdbuf valgrind vgdb iconv; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done
T_BEGIN=$SECONDS

start_x
app=$WORK/app
install_app "$app"
# The settings a first start leaves, with seconds shown and a world zone, in a window tall
# enough for the zone's line.
expected_ini "$CENTRE_TOP" "$CENTRE_LEFT" |
  sed -e 's/^Height=630/Height=1165/' -e 's/^SecShowSave=0/SecShowSave=1/' \
    -e 's/^WorldLabel=/WorldLabel=ハワイ/' -e 's/^DateHour=0/DateHour=-10/' \
    -e 's/^DLS=True/DLS=False/' | iconv -f UTF-8 -t CP932 >"$WORK/Horlane.ini"

# command_of VARIANT: the program and its arguments, run from $app.
command_of() {
  case $1 in
  horlane) echo "./horlane" ;;
  bare) echo "$BARE_BIN --clock-font" ;;
  text) echo "$TEXT_BIN" ;;
  xclock) echo "xclock -digital -update 1 -strftime %Y/%m/%d_%H:%M:%S" ;;
  esac
}

source "$(dirname "$0")/map_events.sh"

# launch VARIANT [PREFIX...]: starts the variant (behind PREFIX, e.g. nice or valgrind) and
# waits until one of its windows is mapped: APP_PID, APP_WIN, and START_MS from start to map.
launch() {
  local variant=$1
  shift
  cp "$WORK/Horlane.ini" "$app/Horlane.ini"
  # shellcheck disable=SC2046
  start_mapped "$variant" "$@" $(command_of "$variant")
  # xclock (Xt) does not name its process on its window.
  [[ $variant == xclock || $(xdotool getwindowpid "$APP_WIN") == "$APP_PID" ]] ||
    fail "window $APP_WIN is not $variant's"
}

# stop PID [SIGNAL]: ends a program; how it ended is of no interest here.
stop() {
  kill "${2:--TERM}" "$1" 2>/dev/null
  { wait_exit "$1" 60; } 2>/dev/null
}

# Context switches of all threads of PID: a process asks for the voluntary ones by sleeping,
# the others are the machine's load preempting it; both are wake-ups.
ctx_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches:/ {v += $2} /^nonvoluntary_ctxt_switches:/ {n += $2}
         END {print v + n, v + 0}'
}
rss_kib() { awk '$1 == "Rss:" {print $2}' "/proc/$1/smaps_rollup"; }
rate() { awk -v a="$1" -v b="$2" -v s="$3" -v e="$4" 'BEGIN {printf "%.3f", (b - a) / (e - s)}'; }

declare -A V

# 1. Side by side: wake-ups, memory, pixels.
launch horlane
H_PID=$APP_PID H_WIN=$APP_WIN
launch bare
B_PID=$APP_PID B_WIN=$APP_WIN
launch xclock
X_PID=$APP_PID X_WIN=$APP_WIN
sleep 3
"$DAMAGE_BIN" "$H_WIN" "$X_WIN" "$B_WIN" >"$WORK/damage.txt" 2>"$WORK/damage.log" &
D_PID=$!
PIDS+=("$D_PID")
sleep 1
read -r hc0 hv0 < <(ctx_switches "$H_PID")
read -r bc0 bv0 < <(ctx_switches "$B_PID")
t0=$EPOCHREALTIME
sleep "$RUN_SECONDS"
read -r hc1 hv1 < <(ctx_switches "$H_PID")
read -r bc1 bv1 < <(ctx_switches "$B_PID")
t1=$EPOCHREALTIME
V[horlane wakeups]=$(rate "$hc0" "$hc1" "$t0" "$t1")
V[bare wakeups]=$(rate "$bc0" "$bc1" "$t0" "$t1")
V[horlane voluntary]=$(rate "$hv0" "$hv1" "$t0" "$t1")
V[bare voluntary]=$(rate "$bv0" "$bv1" "$t0" "$t1")
V[horlane rss]=$(rss_kib "$H_PID")
V[bare rss]=$(rss_kib "$B_PID")
stop "$D_PID"
stop "$X_PID"
stop "$H_PID"
stop "$B_PID"
[[ -s $WORK/damage.txt ]] || fail "no pixels changed: $(cat "$WORK/damage.log")"

# The first change of each window in each whole wall-clock second, as ms after that second;
# seconds at the edges of the watch are left out.
lags() {
  awk -v w="$1" '$1 == w && !($2 in first) {first[$2] = $3 / 1e6}
    END {for (s in first) print s, first[s]}' "$WORK/damage.txt" | sort -n | sed '1d;$d' |
    awk '{print $2}'
}
# pct P: the P-th percentile (nearest rank) of the numbers on stdin.
pct() { sort -g | awk -v p="$1" '{v[NR] = $1} END {i = int(p / 100 * NR + 0.999999); if (i < 1) i = 1; print NR ? v[i] : "nan"}'; }
for w in 1:horlane 2:xclock; do
  lags "${w%%:*}" >"$WORK/lag.${w#*:}"
  V[${w#*:} n]=$(wc -l <"$WORK/lag.${w#*:}")
  for p in 50 90 99; do V[${w#*:} p$p]=$(pct $p <"$WORK/lag.${w#*:}"); done
done
log "side by side done after $((SECONDS - T_BEGIN)) s"

# 2. Instructions, both under callgrind at once.
declare -A CG_PID
for v in horlane bare; do
  rm -f "$WORK/callgrind.$v".*
  launch "$v" valgrind --tool=callgrind --vgdb=yes --callgrind-out-file="$WORK/callgrind.$v.%p"
  CG_PID[$v]=$APP_PID
done
sleep 8
for v in horlane bare; do
  vgdb --pid="${CG_PID[$v]}" zero >/dev/null 2>&1 || fail "vgdb could not reset $v's counters"
done
t0=$EPOCHREALTIME
sleep "$CG_SECONDS"
for v in horlane bare; do
  vgdb --pid="${CG_PID[$v]}" dump >/dev/null 2>&1 || fail "vgdb could not dump $v's counters"
done
t1=$EPOCHREALTIME
for v in horlane bare; do
  total=$(cat "$WORK/callgrind.$v".*.* 2>/dev/null | awk '/^(totals|summary):/ {print $2; exit}')
  [[ -n $total ]] || fail "no callgrind dump for $v"
  V[$v instr]=$(awk -v n="$total" -v s="$t0" -v e="$t1" 'BEGIN {printf "%.0f", n / (e - s)}')
  stop "${CG_PID[$v]}" -KILL
done
# The profiles stay for a look with callgrind_annotate.
cp "$WORK"/callgrind.*.*.* "$OUT_DIR/" 2>/dev/null
log "callgrind done after $((SECONDS - T_BEGIN)) s"

# 3. Start to the mapped window: one unmeasured start of each fills the file cache.
for v in horlane bare text; do
  launch "$v"
  stop "$APP_PID"
done
for ((i = 1; i <= STARTS; i++)); do
  for v in horlane bare text; do
    launch "$v" nice -n -10
    V[$v start]+="$START_MS "
    stop "$APP_PID"
  done
done
median() { tr ' ' '\n' | grep . | pct 50; }
for v in horlane bare text; do V[$v startmed]=$(median <<<"${V[$v start]}"); done
log "starts done after $((SECONDS - T_BEGIN)) s"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f x", a / b}'; }
f2() { awk -v a="$1" 'BEGIN {printf "%.2f", a}'; }
f1() { awk -v a="$1" -v s="${2:-1}" 'BEGIN {printf "%.1f", a / s}'; }
echo
echo "Side by side on one X server, $RUN_SECONDS s; callgrind $CG_SECONDS s after an 8 s warm-up;" \
  "start: medians of $STARTS alternating starts at nice -10."
echo "| measure | bare clock | Horlane | ratio |"
echo "|---|---|---|---|"
echo "| wake-ups/s | ${V[bare wakeups]} | ${V[horlane wakeups]} | $(ratio "${V[horlane wakeups]}" "${V[bare wakeups]}") |"
echo "| of which voluntary | ${V[bare voluntary]} | ${V[horlane voluntary]} | $(ratio "${V[horlane voluntary]}" "${V[bare voluntary]}") |"
echo "| instructions/s (callgrind, $CG_SECONDS s) | $(f1 "${V[bare instr]}" 1000) k | $(f1 "${V[horlane instr]}" 1000) k | $(ratio "${V[horlane instr]}" "${V[bare instr]}") |"
echo "| resident memory | $(f1 "${V[bare rss]}" 1024) MiB | $(f1 "${V[horlane rss]}" 1024) MiB | $(ratio "${V[horlane rss]}" "${V[bare rss]}") |"
echo "| start to mapped window | ${V[bare startmed]} ms | ${V[horlane startmed]} ms | $(ratio "${V[horlane startmed]}" "${V[bare startmed]}") |"
echo "| start, against a bare window with the text | ${V[text startmed]} ms | ${V[horlane startmed]} ms | $(ratio "${V[horlane startmed]}" "${V[text startmed]}") |"
echo
echo "Pixels after each wall-clock second (X Damage, ms; ${V[horlane n]} and ${V[xclock n]} seconds):"
echo "| | xclock | Horlane | ratio |"
echo "|---|---|---|---|"
for p in 50 90 99; do
  echo "| p$p | $(f2 "${V[xclock p$p]}") | $(f2 "${V[horlane p$p]}") | $(ratio "${V[horlane p$p]}" "${V[xclock p$p]}") |"
done
log "took $((SECONDS - T_BEGIN)) s; logs and the callgrind profile in $OUT_DIR"
