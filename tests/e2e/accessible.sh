#!/usr/bin/env bash
# The clock window as a screen reader finds it through the accessibility tree (AT-SPI, on a
# session bus of the test's own): a frame named after the program, holding the local heading
# and line and nothing else while no world zone is chosen; with a zone the window is taller
# and its two world labels show too.
source "$(dirname "$0")/lib.sh"
command -v dbus-daemon >/dev/null || { echo "dbus-daemon is missing: run scripts/install-deps.sh" >&2; exit 77; }
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { echo "AT-SPI for Python is missing: run scripts/install-deps.sh" >&2; exit 77; }
READ_CLOCK=$(dirname "$0")/read_clock.py

# A session bus for this test, on which the accessibility bus starts.
dbus-daemon --session --nofork --print-address=3 3>"$WORK/bus" >"$WORK/dbus.log" 2>&1 &
PIDS+=($!)
wait_for 10 "the session bus" test -s "$WORK/bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

start_x
app=$WORK/app
install_app "$app"

# date_lines: the dates and times the tree of the program (pid) holds, in order.
date_lines() { /usr/bin/python3 "$READ_CLOCK" "$pid" | sed -n 's|^  label: \([0-9][0-9]*/.*\)|\1|p'; }
# read_as EXPECTED: the tree reads exactly what the function EXPECTED prints from the date
# lines read just before (the minute may turn meanwhile: then it reads again).
read_as() {
  local deadline=$((SECONDS + 10 * WAIT_SCALE)) got want
  until want=$($1 "$(date_lines)") && got=$(/usr/bin/python3 "$READ_CLOCK" "$pid" 2>&1) &&
    [[ $got == "$want" ]]; do
    ((SECONDS < deadline)) || fail "the accessibility tree reads:
$got
expected:
$want"
    sleep 0.2
  done
  log "the tree reads: $(tr '\n' '|' <<<"$got")"
}
# One date line only, below the local heading.
short_tree() {
  [[ -n $1 ]] && printf 'frame: Horlane\n  label: 現地時間\n  label: %s' "$(head -n1 <<<"$1")"
}
# Local and Tokyo.
tall_tree() {
  (($(wc -l <<<"$1") == 2)) || return 1
  printf 'frame: Horlane\n  label: 現地時間\n  label: %s\n  label: 東京、大阪、札幌\n  label: %s' \
    "$(head -n1 <<<"$1")" "$(tail -n1 <<<"$1")"
}

# No zone: the short window.
expected_ini "$CENTRE_TOP" "$CENTRE_LEFT" >"$app/Horlane.ini"
start_app "$app" short
pid=$APP_PID
wait_clock_window "$pid"
read_as short_tree
menu_choose "$pid" "$CLOCK_WIN" x
wait_exit "$pid" 10

# Tokyo chosen: the tall window with the world pair (the file is in the program's CP932).
expected_ini "$CENTRE_TOP" "$CENTRE_LEFT" |
  sed -e 's/^Height=630/Height=1165/' -e 's/^WorldLabel=/WorldLabel=東京、大阪、札幌/' \
    -e 's/^DateHour=0/DateHour=9/' | iconv -f UTF-8 -t CP932 >"$app/Horlane.ini"
start_app "$app" tall
pid=$APP_PID
wait_clock_window "$pid"
read_as tall_tree
menu_choose "$pid" "$CLOCK_WIN" x
wait_exit "$pid" 10
log "ok"
