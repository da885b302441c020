#!/usr/bin/env bash
# The X server going away under a running clock, as a log-off without a session manager ends
# it before the programs (or as it crashes): Qt ends the program, and the settings are saved
# all the same, byte for byte as a TERM after the same changes saves them. Nothing is written
# while the settings change.
source "$(dirname "$0")/lib.sh"

# changed_clock NAME: a private X server and a clock started from a saved file, then dragged
# 150 px right and 60 px down, and seconds turned on in the options window (its basic tab
# by keyboard). X_PID is the server, APP the folder; the file is checked to be untouched.
changed_clock() {
  start_x
  X_PID=${PIDS[-1]}
  start_saved_clock "$CENTRE_TOP" "$CENTRE_LEFT" "$1"
  local before x y w h step opt
  before=$(file_stamp "$APP/Horlane.ini")
  read -r x y w h < <(geometry "$CLOCK_WIN")
  move_pointer $((x + 30)) $((y + 25))
  xdotool mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    move_pointer $((x + 30 + step * 15)) $((y + 25 + step * 6))
  done
  xdotool mouseup 1
  wait_for 10 "the window to follow the pointer" \
    has_geometry "$CLOCK_WIN" "$((x + 150)) $((y + 60)) $w $h"
  TOP=$(((y + 60) * 15)) LEFT=$(((x + 150) * 15))

  press_in "$CLOCK_WIN" ctrl+o
  wait_for 10 "the options window" new_window "$APP_PID" "$CLOCK_WIN"
  opt=$(new_window "$APP_PID" "$CLOCK_WIN")
  # From the world tab to the basic one, then past the top-most box to the seconds box.
  press_in "$opt" ctrl+Tab Tab Tab space
  _ticking() {
    local a b
    a=$(import -window "$CLOCK_WIN" png:- | md5sum)
    sleep 1.1
    b=$(import -window "$CLOCK_WIN" png:- | md5sum)
    [[ $a != "$b" ]]
  }
  # Twice in a row: a minute turning can change the clock once without seconds, not twice.
  wait_for 10 "the clock to show seconds" eval '_ticking && _ticking'
  [[ $(file_stamp "$APP/Horlane.ini") == "$before" ]] || fail "Horlane.ini was written during the run"
}

expected() { expected_ini "$TOP" "$LEFT" | sed 's/^SecShowSave=0/SecShowSave=1/'; }

# The X server killed under the clock.
changed_clock lost
kill "$X_PID"
wait_exit "$APP_PID" 20
lost_code=$EXIT_CODE
wait_exit "$X_PID" 10
grep -q 'The X11 connection broke' "$WORK/lost.log" ||
  fail "the program did not end for the lost display: $(cat "$WORK/lost.log")"
((lost_code != 0)) || fail "the program ended with 0, which Qt does not give for a lost display"
cp "$APP/Horlane.ini" "$WORK/lost.ini"
if ! cmp -s <(expected) "$WORK/lost.ini"; then
  diff <(expected | tr -d '\r') <(tr -d '\r' <"$WORK/lost.ini") >&2 || true
  fail "Horlane.ini after the X server went is not the changed settings (diff above)"
fi
rm -rf "$APP"

# The same changes, ended by TERM.
changed_clock term
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 20
((EXIT_CODE == 0)) || fail "TERM ended the program with code $EXIT_CODE"
cmp -s "$WORK/lost.ini" "$APP/Horlane.ini" ||
  fail "TERM saved other bytes than the lost display: $(diff <(tr -d '\r' <"$WORK/lost.ini") <(tr -d '\r' <"$APP/Horlane.ini") | tr '\n' ' ')"
log "ok (the lost display ended the program with code $lost_code)"
