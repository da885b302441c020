#!/usr/bin/env bash
# With a notification area: the menu hides the clock window into it; the icon's menu and
# a left click on the icon bring the window back. Once the notification area has gone,
# Ctrl+C no longer hides the window, which could not come back.
source "$(dirname "$0")/lib.sh"

start_x
start_tray
tray_pid=${PIDS[-1]}
start_saved_clock 3000 4500
app=$APP
pid=$APP_PID
wait_for 15 "the icon in the notification area" tray_icon "$pid"
icon=$(tray_icon "$pid")
screenshot icon

hide_clock() {
  menu_choose "$pid" "$CLOCK_WIN" c
  wait_for 10 "the clock window to hide" is_gone "$CLOCK_WIN"
  is_running "$pid" || fail "hiding ended the program"
}

# While hidden, the icon's menu offers 元の大きさに戻す(&M) in place of タスクトレイに収納(&C).
hide_clock
click_on "$icon" 3
wait_for 10 "the icon's menu" popup_open "$pid"
xdotool key m
wait_for 10 "the clock window back through the icon's menu" is_mapped "$CLOCK_WIN"
assert_geometry "$CLOCK_WIN" "300 200 180 42"

hide_clock
click_on "$icon" 1
wait_for 10 "the clock window back through a click on the icon" is_mapped "$CLOCK_WIN"
assert_geometry "$CLOCK_WIN" "300 200 180 42"
[[ $(clock_window "$pid") == "$CLOCK_WIN" ]] || fail "the window shown is not the clock window"

# The notification area goes away. Ctrl+C, which needs no menu, must leave the window up;
# the menu opened after it shows the key press has been handled.
kill "$tray_pid"
wait_exit "$tray_pid" 10
wait_for 10 "the notification area to go" eval '! xdotool search --onlyvisible --classname "^panel$"'
press_in "$CLOCK_WIN" ctrl+c
for _ in $(seq 20); do
  is_gone "$CLOCK_WIN" && fail "Ctrl+C hid the clock window with no notification area to restore it"
  sleep "$POLL"
done
click_on "$CLOCK_WIN" 3
wait_for 10 "the menu after Ctrl+C" popup_open "$pid"
is_mapped "$CLOCK_WIN" || fail "Ctrl+C hid the clock window with no notification area to restore it"
xdotool key Escape

menu_choose "$pid" "$CLOCK_WIN" x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the exit item ended the program with code $EXIT_CODE"
assert_file_bytes "$app/Horlane.ini" 3000 4500
log "ok"
