#!/usr/bin/env bash
# The compositor going away under a clock on Qt's native Wayland platform, as a log-off of a
# Wayland desktop without a session manager ends it (or as it crashes): Qt ends the program
# from its Wayland reading thread, and the settings are saved all the same, byte for byte as
# a TERM after the same change saves them. Nothing is written while the settings change.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/weston.sh"

KEY_TAB=15 KEY_LEFTCTRL=29 KEY_O=24 KEY_SPACE=57 KEY_LEFTALT=56
chord() { input "key $1 down" && key "$2" && input "key $1 up"; }

# outside_clock NAME: shot NAME without the compositor's panel (its clock turns) and the clock.
outside_clock() {
  convert "$OUT_DIR/$1.png" -fill black -draw "rectangle 0,0 $SCREEN_W,40" \
    -draw "rectangle $((HX - 3)),$((HY - 2)) $((HX + 177)),$((HY + 40))" "$WORK/$1-outside.png"
}

# changed_clock NAME: a compositor of our own and a clock started from a saved file, then
# seconds turned on in the options window by keyboard. WESTON_PID is the compositor, APP the
# folder; the file is checked to be untouched.
changed_clock() {
  start_weston
  WESTON_PID=${PIDS[-1]}
  APP=$WORK/app
  install_app "$APP"
  expected_ini 3000 4500 >"$APP/Horlane.ini"
  start_app "$APP" "$1"
  local before
  before=$(file_stamp "$APP/Horlane.ini")
  settled_clock
  outside_clock first

  # The clock takes the keyboard with a click; its shortcut opens the options window.
  input "move $((HX + 40)) $((HY + 22))"
  click $BTN_LEFT
  chord $KEY_LEFTCTRL $KEY_O
  _options_shown() {
    shot options && outside_clock options && differs "$WORK/first-outside.png" "$WORK/options-outside.png"
  }
  wait_for 10 "the options window" _options_shown
  # From the world tab to the basic one, past the top-most box to the seconds box; then
  # 閉じる(&X) hides the window, which may have covered the clock.
  chord $KEY_LEFTCTRL $KEY_TAB
  key $KEY_TAB
  key $KEY_TAB
  key $KEY_SPACE
  chord $KEY_LEFTALT 45
  _ticking() {
    local n
    for n in a b c; do
      sleep 0.55
      shot "tick-$n" && clock_region "tick-$n" "$HX" "$HY" || return 1
    done
    differs "$WORK/tick-a-clock.png" "$WORK/tick-b-clock.png" &&
      differs "$WORK/tick-b-clock.png" "$WORK/tick-c-clock.png"
  }
  # Twice in a row: a minute turning can change the clock once without seconds, not twice.
  wait_for 10 "the clock to show seconds" _ticking
  [[ $(file_stamp "$APP/Horlane.ini") == "$before" ]] || fail "Horlane.ini was written during the run"
}

expected() { expected_ini 3000 4500 | sed 's/^SecShowSave=0/SecShowSave=1/'; }

# The compositor killed under the clock.
changed_clock lost
exec 7>&- 8<&-
kill "$WESTON_PID"
wait_exit "$APP_PID" 20
lost_code=$EXIT_CODE
wait_exit "$WESTON_PID" 10
grep -q 'The Wayland connection broke' "$WORK/lost.log" ||
  fail "the program did not end for the lost compositor: $(cat "$WORK/lost.log")"
((lost_code != 0)) || fail "the program ended with 0, which Qt does not give for a lost display"
cp "$APP/Horlane.ini" "$WORK/lost.ini"
if ! cmp -s <(expected) "$WORK/lost.ini"; then
  diff <(expected | tr -d '\r') <(tr -d '\r' <"$WORK/lost.ini") >&2 || true
  fail "Horlane.ini after the compositor went is not the changed settings (diff above)"
fi
rm -rf "$APP" "$WORK/input" "$WORK/input-done" "$XDG_RUNTIME_DIR/wayland-e2e" "$XDG_RUNTIME_DIR/wayland-e2e.lock"

# The same change, ended by TERM.
changed_clock term
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 20
((EXIT_CODE == 0)) || fail "TERM ended the program with code $EXIT_CODE"
cmp -s "$WORK/lost.ini" "$APP/Horlane.ini" ||
  fail "TERM saved other bytes than the lost compositor: $(diff <(tr -d '\r' <"$WORK/lost.ini") <(tr -d '\r' <"$APP/Horlane.ini") | tr '\n' ' ')"
log "ok (the lost compositor ended the program with code $lost_code)"
