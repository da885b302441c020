#!/usr/bin/env bash
# Under Wayland (Weston's headless backend, a desktop shell) with no X display: the clock
# chooses Qt's Wayland platform by itself, starts and shows, ticks, is dragged by the
# compositor, and exits through its menu, writing Horlane.ini. What Wayland keeps from
# programs, the place on the screen and staying on top, changes nothing: no box, and the file
# keeps the place and the top-most switch it had.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/weston.sh"

start_weston
app=$WORK/app
install_app "$app"
# Seconds shown, so the clock visibly ticks; top-most on, which Wayland does not offer.
expected_ini 3000 4500 | sed 's/^chkTopMost=0/chkTopMost=1/; s/^SecShowSave=0/SecShowSave=1/' >"$WORK/expected.ini"
cp "$WORK/expected.ini" "$app/Horlane.ini"
start_app "$app" app
pid=$APP_PID

settled_clock
clock_region first "$HX" "$HY"
sleep 1.2
wait_for 10 "the clock to tick" shot later
clock_region later "$HX" "$HY"
differs "$WORK/first-clock.png" "$WORK/later-clock.png" || fail "the clock did not tick in 1.2 s"

# Dragging with the left button: the compositor moves the window.
drag_clock -120 80

exit_by_menu "$pid"
cmp -s "$WORK/expected.ini" "$app/Horlane.ini" ||
  fail "Horlane.ini is not what it was: $(diff <(tr -d '\r' <"$WORK/expected.ini") <(tr -d '\r' <"$app/Horlane.ini") | tr '\n' ' ')"
grep -qiE 'warning|error' "$WORK/app.log" && log "the program said: $(cat "$WORK/app.log")"
log "ok"
