#!/usr/bin/env bash
# Two monitors side by side (one 2048x768 X screen split in two with xrandr --setmonitor, as
# a desk monitor beside a laptop's own screen). A place on the second monitor is kept; the
# same file started with the first monitor alone opens wholly on it; a place a quarter on the
# screen stays put; and the second monitor going away while the clock runs brings it back.
source "$(dirname "$0")/lib.sh"
command -v xrandr >/dev/null || { echo "xrandr is missing: run scripts/install-deps.sh" >&2; exit 77; }

SCREEN_W=2048
start_x
# monitors NAME...: exactly these monitors, out of L (the left half) and R (the right half).
monitors() {
  local m
  for m in $(xrandr --listmonitors | awk 'NR > 1 {sub(/^[+*]*/, "", $2); print $2}'); do
    [[ $m == screen ]] || xrandr --delmonitor "$m"
  done
  for m in "$@"; do
    case $m in
    L) xrandr --setmonitor L 1024/270x768/203+0+0 screen >/dev/null ;;
    R) xrandr --setmonitor R 1024/270x768/203+1024+0 none >/dev/null ;;
    esac
  done
  local want=$# got
  got=$(xrandr --listmonitors | awk 'NR == 1 {print $2}')
  ((got == want)) || fail "xrandr lists $got monitors, not $want: $(xrandr --listmonitors | tr '\n' ' ')"
}

app=$WORK/app
install_app "$app"

# run_clock TOP LEFT: starts the clock from a file with the place TOP/LEFT (twips) and waits
# for its window (CLOCK_WIN, pid in pid).
run_clock() {
  expected_ini "$1" "$2" >"$app/Horlane.ini"
  start_app "$app" app
  pid=$APP_PID
  wait_clock_window "$pid"
}
# exit_clock TOP LEFT: exits through the menu and checks the file keeps TOP/LEFT.
exit_clock() {
  menu_choose "$pid" "$CLOCK_WIN" x
  wait_exit "$pid" 10
  ((EXIT_CODE == 0)) || fail "the exit item ended the program with code $EXIT_CODE"
  assert_file_bytes "$app/Horlane.ini" "$1" "$2"
}

# On the second monitor, 1500,300 pixels: kept exactly.
monitors L R
run_clock $((300 * 15)) $((1500 * 15))
assert_geometry "$CLOCK_WIN" "1500 300 180 42"
screenshot second-monitor
exit_clock $((300 * 15)) $((1500 * 15))

# The same file with the first monitor alone: the least move onto it, wholly visible.
monitors L
run_clock $((300 * 15)) $((1500 * 15))
wait_for 10 "the clock on the first monitor" has_geometry "$CLOCK_WIN" "$((1024 - 180)) 300 180 42"
screenshot first-monitor
exit_clock $((300 * 15)) $(((1024 - 180) * 15))

# A quarter of it on the monitor (45 of its 180 pixels): left where it was saved.
run_clock $((300 * 15)) $(((1024 - 45) * 15))
assert_geometry "$CLOCK_WIN" "$((1024 - 45)) 300 180 42"
exit_clock $((300 * 15)) $(((1024 - 45) * 15))

# The second monitor unplugged while the clock runs on it.
monitors L R
run_clock $((300 * 15)) $((1500 * 15))
assert_geometry "$CLOCK_WIN" "1500 300 180 42"
xrandr --delmonitor R
wait_for 10 "the clock back on the first monitor" has_geometry "$CLOCK_WIN" "$((1024 - 180)) 300 180 42"
screenshot unplugged
exit_clock $((300 * 15)) $(((1024 - 180) * 15))
log "ok"
