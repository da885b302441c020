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
# The program is held still while the icon is clicked, as a loaded machine may hold it: the
# icon and its tooltip are up all along, and must not pass for the menu, or the key goes out
# before the menu is there to take it.
hide_clock
read -r x y w h < <(geometry "$icon")
move_pointer $((x + w / 2)) $((y + h / 2))
kill -STOP "$pid"
xdotool click 3
if popup_open "$pid"; then
  kill -CONT "$pid"
  fail "a menu counts as open before the program has seen the click"
fi
kill -CONT "$pid"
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
open_menu "$pid" "$CLOCK_WIN"
is_mapped "$CLOCK_WIN" || fail "Ctrl+C hid the clock window with no notification area to restore it"
xdotool key Escape
wait_for 10 "the menu to close" eval "! popup_open $pid"

menu_choose "$pid" "$CLOCK_WIN" x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the exit item ended the program with code $EXIT_CODE"
assert_file_bytes "$app/Horlane.ini" 3000 4500
log "ok"
