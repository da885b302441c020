#!/usr/bin/env bash
# First start: the welcome dialog, then the centred clock window; the exit item writes the
# default file; the next start uses it and shows no dialog.
source "$(dirname "$0")/lib.sh"

start_x
app=$WORK/app
install_app "$app"

start_app "$app" first
pid=$APP_PID
wait_for 15 "the welcome dialog" dialogs "$pid" Horlane
dialog=$(dialogs "$pid" Horlane)
screenshot welcome
[[ $(top_windows "$pid") == "$dialog" ]] || fail "more than the welcome dialog is shown: $(top_windows "$pid")"
clock_window "$pid" >/dev/null && fail "the clock window shows before the dialog is answered"
[[ ! -e $app/Horlane.ini ]] || fail "the first start wrote the settings file already"

press_in "$dialog" Return
wait_clock_window "$pid"
wait_for 10 "the welcome dialog to close" is_gone "$dialog"
assert_geometry "$CLOCK_WIN" "$(((SCREEN_W - 180) / 2)) $(((SCREEN_H - 42) / 2)) 180 42"
wait_for 10 "the clock window drawn" is_painted "$CLOCK_WIN"
screenshot clock

menu_choose "$pid" "$CLOCK_WIN" x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the exit item ended the program with code $EXIT_CODE"
assert_file_bytes "$app/Horlane.ini" "$CENTRE_TOP" "$CENTRE_LEFT"

# The second start reads the file: the clock window at once, at the same place.
start_app "$app" second
pid=$APP_PID
wait_clock_window "$pid"
assert_geometry "$CLOCK_WIN" "$(((SCREEN_W - 180) / 2)) $(((SCREEN_H - 42) / 2)) 180 42"
# The menu opens after start-up has run to its end, so a dialog would be up by then.
click_on "$CLOCK_WIN" 3
wait_for 10 "the menu" popup_open "$pid"
[[ $(top_windows "$pid") == "$CLOCK_WIN" ]] || fail "a second start shows more than the clock window"
xdotool key x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the second run ended with code $EXIT_CODE"
assert_file_bytes "$app/Horlane.ini" "$CENTRE_TOP" "$CENTRE_LEFT"
log "ok"
