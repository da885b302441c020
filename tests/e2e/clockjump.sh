#!/usr/bin/env bash
# A clock faked inside the program (libfaketime) jumps without moving any kernel timer: the
# clock window shows the new time within five seconds all the same, and shows it right (the
# same pixels as a clock started at that time). Seconds hidden, so the next change of its own
# would be nearly a minute away.
source "$(dirname "$0")/lib.sh"
FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[[ -f $FAKETIME_LIB ]] || fail "libfaketime is missing: run scripts/install-deps.sh"

start_x

# start_faked NAME STAMP TOP: a copy of the program in its own folder (its own lock too),
# its clock read from a file that holds STAMP; APP_PID, and that file in STAMP_FILE.
start_faked() {
  local dir=$WORK/$1
  install_app "$dir"
  expected_ini "$3" "$CENTRE_LEFT" >"$dir/Horlane.ini"
  mkdir -p "$dir/run"
  chmod 700 "$dir/run"
  STAMP_FILE=$dir/faketime.rc
  echo "$2" >"$STAMP_FILE"
  # Only the wall clock is faked: timers keep counting real time, as under a real jump.
  # A sanitizer build's runtime must come before any other preloaded library.
  local preload=$FAKETIME_LIB asan
  asan=$(ldd "$dir/horlane" | awk '/libasan/ {print $3}')
  [[ -n $asan ]] && preload=$asan:$FAKETIME_LIB
  (cd "$dir" && exec env XDG_RUNTIME_DIR="$dir/run" LD_PRELOAD="$preload" \
    FAKETIME_TIMESTAMP_FILE="$STAMP_FILE" FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
    ./horlane) >"$WORK/$1.log" 2>&1 &
  APP_PID=$!
  PIDS+=("$APP_PID")
}

pixels() { import -window "$1" rgb:- | md5sum | cut -d' ' -f1; }
shows() { [[ $(pixels "$1") == "$2" ]]; }

# What 21:40 looks like, from a clock started then.
start_faked reference "@2000-06-01 21:40:05" 1500
ref_pid=$APP_PID
wait_clock_window "$ref_pid"
wait_for 10 "the reference clock drawn" is_painted "$CLOCK_WIN"
reference=$(pixels "$CLOCK_WIN")
screenshot reference
kill "$ref_pid"
wait_exit "$ref_pid" 10

start_faked jumping "@2000-06-01 09:05:05" 4500
pid=$APP_PID
wait_clock_window "$pid"
wait_for 10 "the clock drawn" is_painted "$CLOCK_WIN"
sleep 1
before=$(pixels "$CLOCK_WIN")
[[ $before != "$reference" ]] || fail "09:05 and 21:40 look the same"
screenshot before

echo "@2000-06-01 21:40:05" >"$STAMP_FILE"
t0=$EPOCHREALTIME
wait_for 10 "the jump to show" shows "$CLOCK_WIN" "$reference"
took=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.2f", b - a}')
screenshot after
log "the jump showed after ${took}s"
awk -v t="$took" 'BEGIN {exit !(t <= 5.6)}' || fail "the jump took ${took}s to show, more than 5"

kill "$pid"
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "TERM ended the program with code $EXIT_CODE"
log "ok"
