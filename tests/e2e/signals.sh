#!/usr/bin/env bash
# TERM, HUP and INT save exactly as the exit item does, then the program ends with 0.
source "$(dirname "$0")/lib.sh"

start_x

# signal_ends SIGNAL PID FILE: sends SIGNAL and expects a clean end that wrote FILE.
signal_ends() {
  local before
  before=$(file_stamp "$3" 2>/dev/null || echo none)
  kill -"$1" "$2"
  wait_exit "$2" 10
  ((EXIT_CODE == 0)) || fail "SIG$1 ended the program with code $EXIT_CODE"
  [[ $(file_stamp "$3" 2>/dev/null || echo none) != "$before" ]] || fail "SIG$1 did not save"
}

# TERM, after a file with only the position: the missing keys bring the welcome dialog;
# the position read stays and every section is written.
app=$WORK/term
install_app "$app"
printf '[Position]\r\nTop=1500\r\nLeft=3000\r\nHeight=630\r\nWidth=2700\r\n' >"$app/Horlane.ini"
start_app "$app" term
pid=$APP_PID
wait_for 15 "the welcome dialog" dialogs "$pid" Horlane
press_in "$(dialogs "$pid" Horlane)" Return
wait_clock_window "$pid"
assert_geometry "$CLOCK_WIN" "200 100 180 42"
signal_ends TERM "$pid" "$app/Horlane.ini"
assert_sections "$app/Horlane.ini"
[[ $(head -n5 "$app/Horlane.ini") == "$(expected_ini 1500 3000 | head -n5)" ]] ||
  fail "the position was not kept: $(head -n5 "$app/Horlane.ini")"

# HUP while the welcome dialog of a first start is still up.
app=$WORK/hup
install_app "$app"
start_app "$app" hup
pid=$APP_PID
wait_for 15 "the welcome dialog" dialogs "$pid" Horlane
# Drawn means the event loop runs, and with it the signal handling.
wait_for 10 "the welcome dialog drawn" is_painted "$(dialogs "$pid" Horlane)"
signal_ends HUP "$pid" "$app/Horlane.ini"
assert_file_bytes "$app/Horlane.ini" "$CENTRE_TOP" "$CENTRE_LEFT"

# INT with a complete file: written again, the same bytes.
app=$WORK/int
install_app "$app"
expected_ini 4500 7500 >"$app/Horlane.ini"
start_app "$app" int
pid=$APP_PID
wait_clock_window "$pid"
assert_geometry "$CLOCK_WIN" "500 300 180 42"
signal_ends INT "$pid" "$app/Horlane.ini"
assert_file_bytes "$app/Horlane.ini" 4500 7500
log "ok"
