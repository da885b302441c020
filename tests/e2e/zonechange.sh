#!/usr/bin/env bash
# A change of the machine's time zone shows on the clock within a second, nothing done to the
# program: in a mount namespace of the test's own, zone files are mounted over /etc/localtime
# while the clock runs, and its window is compared with clocks whose zone TZ fixes. Seconds
# hidden, so the clock's own next change may be nearly a minute away.
if [[ -z ${HORLANE_PRIVATE_MOUNTS:-} ]]; then
  if ! why=$(unshare -m --propagation private true 2>&1); then
    echo "a private mount namespace is not permitted here: $why" >&2
    exit 77
  fi
  HORLANE_PRIVATE_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
ZONES=/usr/share/zoneinfo
[[ -f $ZONES/Asia/Tokyo && -f $ZONES/Asia/Kolkata ]] || fail "tzdata is missing"

start_x

# start_clock NAME TOP [ZONE]: a copy of the program in its own folder (its own lock too);
# with ZONE, fixed in that zone through TZ. Its pid in APP_PID.
start_clock() {
  local dir=$WORK/$1
  install_app "$dir"
  expected_ini "$2" "$CENTRE_LEFT" >"$dir/Horlane.ini"
  mkdir -p "$dir/run"
  chmod 700 "$dir/run"
  (cd "$dir" && exec env XDG_RUNTIME_DIR="$dir/run" ${3:+TZ=$3} ./horlane) \
    >"$WORK/$1.log" 2>&1 &
  APP_PID=$!
  PIDS+=("$APP_PID")
}

pixels() { import -window "$1" rgb:- | md5sum | cut -d' ' -f1; }
# The clock looks as the reference does; the clock first, so the time of the look that
# succeeds is when the clock showed it.
LOOKED_AT=
same_as() {
  LOOKED_AT=$EPOCHREALTIME
  local mine
  mine=$(pixels "$1")
  [[ $mine == $(pixels "$2") ]]
}

# A file mounted over a mounted file is mounted on that file: undone before the work folder
# goes.
unmount_zones() { while umount /etc/localtime 2>/dev/null; do :; done; }
on_failure() {
  unmount_zones
  import -window root "$OUT_DIR/failure.png" 2>/dev/null || true
}

cp "$ZONES/Asia/Tokyo" "$WORK/zone-tokyo"
cp "$ZONES/Asia/Kolkata" "$WORK/zone-kolkata"
mount --bind "$WORK/zone-tokyo" /etc/localtime

start_clock tokyo 500 Asia/Tokyo
wait_clock_window "$APP_PID"
tokyo_win=$CLOCK_WIN
start_clock kolkata 2000 Asia/Kolkata
wait_clock_window "$APP_PID"
kolkata_win=$CLOCK_WIN
start_clock machine 3500
machine_pid=$APP_PID
wait_clock_window "$machine_pid"
machine_win=$CLOCK_WIN
for w in "$tokyo_win" "$kolkata_win" "$machine_win"; do
  wait_for 10 "the clock drawn" is_painted "$w"
done
wait_for 10 "the machine's clock in Tokyo time" same_as "$machine_win" "$tokyo_win"
[[ $(pixels "$tokyo_win") != $(pixels "$kolkata_win") ]] || fail "Tokyo and Kolkata look the same"
screenshot before

# change WHAT REFERENCE COMMAND...: runs COMMAND, then waits for the machine's clock to look
# as REFERENCE does; within a second of the change.
change() {
  local what=$1 ref=$2 t0 took
  shift 2
  "$@"
  t0=$EPOCHREALTIME
  wait_for 10 "$what to show" same_as "$machine_win" "$ref"
  took=$(awk -v a="$t0" -v b="$LOOKED_AT" 'BEGIN {printf "%.2f", (b > a ? b - a : 0)}')
  log "$what showed after ${took}s"
  awk -v t="$took" 'BEGIN {exit !(t <= 1.0)}' || fail "$what took ${took}s to show, more than 1"
}

change "Kolkata mounted over Tokyo" "$kolkata_win" mount --bind "$WORK/zone-kolkata" /etc/localtime
screenshot kolkata
change "Tokyo again, unmounted" "$tokyo_win" umount /etc/localtime
# Written in place, as a tool that copies the zone over the file does.
change "Kolkata written over the file" "$kolkata_win" cp "$WORK/zone-kolkata" "$WORK/zone-tokyo"
screenshot after

kill "$machine_pid"
wait_exit "$machine_pid" 10
((EXIT_CODE == 0)) || fail "TERM ended the program with code $EXIT_CODE"
unmount_zones
log "ok"
