#!/usr/bin/env bash
# The notification area of KDE and GNOME: a StatusNotifierWatcher on the session bus, here
# a minimal one of our own. The clock registers its item there with the tip "Horlane";
# activating the item restores the hidden clock, and its context-menu request opens the
# clock's menu.
source "$(dirname "$0")/lib.sh"
# Debian's own Python, which python3-dbus and python3-gi go with (not one found first on PATH).
py=/usr/bin/python3
command -v dbus-daemon >/dev/null || { echo "dbus-daemon is missing: run scripts/install-deps.sh" >&2; exit 77; }
"$py" -c 'import dbus, gi' 2>/dev/null || { echo "python3-dbus or python3-gi is missing: run scripts/install-deps.sh" >&2; exit 77; }
host_py=$(dirname "$0")/sni_host.py

start_x
start_bus
export DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS
"$py" "$host_py" watch >"$WORK/host.log" 2>"$WORK/host-errors.log" &
PIDS+=($!)
wait_for 10 "the notification host" grep -qx watching "$WORK/host.log"

start_saved_clock 3000 4500
app=$APP
pid=$APP_PID

# The host has the clock's item, from the clock's own connection, with its tip.
wait_for 15 "the clock's item on the bus" grep -q "^item .* pid=$pid " "$WORK/host.log"
read -r _ item _ tip < <(grep "^item .* pid=$pid " "$WORK/host.log")
[[ $tip == "tooltip=Horlane" ]] || fail "the item's tip reads '${tip#tooltip=}', not 'Horlane'"
[[ -z $(top_windows "$pid" | grep -vx "$CLOCK_WIN") ]] || fail "an icon window showed on the screen"

# sni CLICK: what the host sends when the icon (bottom right, where panels put it) is clicked.
sni() {
  move_pointer 1000 750
  "$py" "$host_py" "$1" "$item" 1000 750
}
hide_clock() {
  menu_choose "$pid" "$CLOCK_WIN" c
  wait_for 10 "the clock window to hide" is_gone "$CLOCK_WIN"
}

hide_clock
sni activate
wait_for 10 "the clock back through the item" is_mapped "$CLOCK_WIN"
assert_geometry "$CLOCK_WIN" "300 200 180 42"

# While hidden, the item's menu offers 元の大きさに戻す(&M).
hide_clock
sni menu
wait_for 10 "the clock's menu from the item" popup_open "$pid"
screenshot menu
xdotool key m
wait_for 10 "the clock back through the item's menu" is_mapped "$CLOCK_WIN"
[[ $(clock_window "$pid") == "$CLOCK_WIN" ]] || fail "the window shown is not the clock window"

sni menu
wait_for 10 "the clock's menu from the item" popup_open "$pid"
xdotool key x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the exit item ended the program with code $EXIT_CODE"
assert_file_bytes "$app/Horlane.ini" 3000 4500
log "ok"
