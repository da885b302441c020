#!/usr/bin/env bash
# Dragging with the left button anywhere on the clock window moves it; the exit saves the
# new place in twips.
source "$(dirname "$0")/lib.sh"

start_x
start_saved_clock "$CENTRE_TOP" "$CENTRE_LEFT"
app=$APP
pid=$APP_PID
read -r x y w h < <(geometry "$CLOCK_WIN")

# Grab it off centre, over the date line, and move in small steps as a hand would.
drag_left $((x + 30)) $((y + 25))
wait_for 10 "the window to follow the pointer" \
  has_geometry "$CLOCK_WIN" "$((x + 100)) $((y + 50)) $w $h"
screenshot moved

menu_choose "$pid" "$CLOCK_WIN" x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the exit item ended the program with code $EXIT_CODE"
assert_file_bytes "$app/Horlane.ini" $(((y + 50) * 15)) $(((x + 100) * 15))
log "ok"
