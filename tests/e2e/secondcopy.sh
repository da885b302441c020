#!/usr/bin/env bash
# A second copy shows the "already running" box, ends with 0 after OK and writes nothing;
# a stop signal while its box waits ends it at once, writing nothing either; the first copy
# runs on untouched.
source "$(dirname "$0")/lib.sh"

start_x
app=$WORK/app
install_app "$app"
ini=$app/Horlane.ini
expected_ini 3000 4500 >"$ini"

start_app "$app" first
first=$APP_PID
wait_clock_window "$first"
first_win=$CLOCK_WIN
assert_geometry "$first_win" "300 200 180 42"
stamp=$(file_stamp "$ini")

start_app "$app" second
second=$APP_PID
wait_for 15 "the box of the second copy" dialogs "$second" Horlane
box=$(dialogs "$second" Horlane)
[[ $(top_windows "$second") == "$box" ]] || fail "the second copy shows more than its box"
screenshot box

press_in "$box" Return
wait_exit "$second" 10
((EXIT_CODE == 0)) || fail "the refused copy ended with code $EXIT_CODE"

# TERM, HUP or INT while the box waits: the refused copy ends at once, saving nothing.
for sig in TERM HUP INT; do
  start_app "$app" "refused-$sig"
  refused=$APP_PID
  wait_for 15 "the box of the copy stopped by SIG$sig" dialogs "$refused" Horlane
  wait_for 10 "that box drawn" is_painted "$(dialogs "$refused" Horlane)"
  kill -"$sig" "$refused"
  wait_exit "$refused" 2
  ((EXIT_CODE == 0)) || fail "SIG$sig ended the refused copy with code $EXIT_CODE"
  [[ $(file_stamp "$ini") == "$stamp" ]] || fail "the copy stopped by SIG$sig wrote the settings file"
done

is_running "$first" || fail "the first copy ended too"
[[ $(top_windows "$first") == "$first_win" ]] || fail "the first copy's windows changed"
[[ $(file_stamp "$ini") == "$stamp" ]] || fail "the settings file was written by the refused copy"

# The first copy still answers and saves at its exit.
menu_choose "$first" "$first_win" x
wait_exit "$first" 10
((EXIT_CODE == 0)) || fail "the first copy ended with code $EXIT_CODE"
[[ $(file_stamp "$ini") != "$stamp" ]] || fail "the first copy did not save at its exit"
assert_file_bytes "$ini" 3000 4500
log "ok"
