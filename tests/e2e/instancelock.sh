#!/usr/bin/env bash
# The instance lock: an empty lock file, as left by a copy killed while it started, never
# blocks a start; two copies started at the same instant give exactly one running clock.
source "$(dirname "$0")/lib.sh"

start_x
app=$WORK/app
install_app "$app"
ini=$app/Horlane.ini
expected_ini 3000 4500 >"$ini"

: >"$XDG_RUNTIME_DIR/horlane.lock"
start_app "$app" empty-lock
pid=$APP_PID
wait_clock_window "$pid"
# The menu opens once start-up has ended, when a refusal box would be up.
click_on "$CLOCK_WIN" 3
wait_for 10 "the menu" popup_open "$pid"
[[ $(top_windows "$pid") == "$CLOCK_WIN" ]] || fail "the start with an empty lock file shows more than the clock"
xdotool key x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the exit item ended the program with code $EXIT_CODE"

# Two copies at once: one clock, one refusal box.
start_app "$app" at-once-1
a=$APP_PID
start_app "$app" at-once-2
b=$APP_PID
one_runs() {
  local runner=$1 refused=$2
  clock_window "$runner" && dialogs "$refused" Horlane && ! clock_window "$refused"
}
wait_for 15 "one clock window and one refusal box" eval "one_runs $a $b || one_runs $b $a"
if one_runs "$a" "$b" >/dev/null; then runner=$a refused=$b; else runner=$b refused=$a; fi
screenshot at-once
press_in "$(dialogs "$refused" Horlane)" Return
wait_exit "$refused" 10
((EXIT_CODE == 0)) || fail "the refused copy ended with code $EXIT_CODE"
wait_clock_window "$runner"
menu_choose "$runner" "$CLOCK_WIN" x
wait_exit "$runner" 10
((EXIT_CODE == 0)) || fail "the running copy ended with code $EXIT_CODE"
assert_file_bytes "$ini" 3000 4500
log "ok"
