#!/usr/bin/env bash
# Help on a desktop with no viewer: xdg-open ends with "no method available" (3) and the
# clock says so in a box. While xdg-open runs, the clock goes on answering.
source "$(dirname "$0")/lib.sh"

start_x
app=$WORK/app
install_app "$app"
expected_ini 3000 4500 >"$app/Horlane.ini"

# The desktop's xdg-open as on a plain install without a browser: it searches until the
# test lets it go on, then gives up with status 3.
mkdir -p "$WORK/bin"
cat >"$WORK/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >"$WORK/xdg-open.args"
while [ ! -e "$WORK/xdg-open.go" ]; do sleep 0.05; done
echo "xdg-open: no method available for opening '\$1'" >&2
exit 3
EOF
chmod +x "$WORK/bin/xdg-open"
export PATH=$WORK/bin:$PATH

start_app "$app" app
pid=$APP_PID
wait_clock_window "$pid"
menu_choose "$pid" "$CLOCK_WIN" h
wait_for 10 "xdg-open to be run" test -s "$WORK/xdg-open.args"
[[ $(cat "$WORK/xdg-open.args") == *"/horlane.html" ]] ||
  fail "xdg-open was asked for: $(cat "$WORK/xdg-open.args")"

# xdg-open is still searching: the clock's menu opens and closes, and no box is up yet.
click_on "$CLOCK_WIN" 3
wait_for 10 "the menu while xdg-open runs" popup_open "$pid"
xdotool key Escape
wait_for 10 "the menu to close" eval '! popup_open '"$pid"
dialogs "$pid" Horlane >/dev/null && fail "a box came before xdg-open answered"

touch "$WORK/xdg-open.go"
wait_for 10 "the box saying no viewer was found" dialogs "$pid" Horlane
box=$(dialogs "$pid" Horlane)
screenshot box
press_in "$box" Return
wait_for 10 "the box to close" is_gone "$box"
is_running "$pid" || fail "the failed help ended the program"

menu_choose "$pid" "$CLOCK_WIN" x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the exit item ended the program with code $EXIT_CODE"
assert_file_bytes "$app/Horlane.ini" 3000 4500
log "ok"
