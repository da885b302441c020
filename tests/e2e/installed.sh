#!/usr/bin/env bash
# The installed program: cmake --install into a fresh prefix, started by its menu entry's
# command from another folder. It shows the clock, opens its help page from share/horlane,
# exits through its menu and keeps Horlane.ini in the user's configuration folder, never
# beside the program (bin/ is writable here, as it is for root).
# Usage: installed.sh <horlane> <horlane.html> <build dir> <desktop file name>
source "$(dirname "$0")/lib.sh"
BUILD_DIR=$(realpath "$3")
DESKTOP_FILE=$4

prefix=$WORK/prefix
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$WORK/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$WORK/install.log")"
entry=$prefix/share/applications/$DESKTOP_FILE
[[ -f $entry ]] || fail "no menu entry $entry"
command=$(sed -n 's/^Exec=//p' "$entry")
[[ -n $command ]] || fail "the menu entry has no Exec line"

export XDG_CONFIG_HOME=$WORK/config
# A stand-in for the desktop's opener: records what it is asked to open.
opener_log=$WORK/opened
mkdir -p "$WORK/opener"
cat >"$WORK/opener/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$*" >>"$opener_log"
OPENER
chmod +x "$WORK/opener/xdg-open"
export PATH=$WORK/opener:$prefix/bin:$PATH

# start_entry NAME: runs the menu entry's command from the home folder, as a launcher does.
start_entry() {
  # shellcheck disable=SC2086 # the command is split into words as the entry's Exec is
  (cd "$HOME" && exec $command) >"$WORK/$1.log" 2>&1 &
  APP_PID=$!
  PIDS+=("$APP_PID")
}

start_x
start_entry first
pid=$APP_PID
# No settings yet: the welcome dialog first.
wait_for 15 "the welcome dialog" dialogs "$pid" Horlane
press_in "$(dialogs "$pid" Horlane)" Return
wait_clock_window "$pid"
wait_for 10 "the clock window drawn" is_painted "$CLOCK_WIN"
screenshot clock

menu_choose "$pid" "$CLOCK_WIN" h
wait_for 10 "the help page opened" test -s "$opener_log"
opened=$(head -n1 "$opener_log")
[[ ${opened#file://} == "$prefix/share/horlane/horlane.html" ]] ||
  fail "help opened '$opened', not the installed page"
is_running "$pid" || fail "opening the help ended the program"

menu_choose "$pid" "$CLOCK_WIN" x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the exit item ended the program with code $EXIT_CODE"
assert_file_bytes "$XDG_CONFIG_HOME/Horlane/Horlane.ini" "$CENTRE_TOP" "$CENTRE_LEFT"
stray=$(find "$prefix" -iname 'horlane.ini')
[[ -z $stray ]] || fail "settings written into the installed tree: $stray"

# The next start reads them from there: no welcome dialog.
start_entry second
pid=$APP_PID
wait_clock_window "$pid"
click_on "$CLOCK_WIN" 3
wait_for 10 "the menu" popup_open "$pid"
[[ $(top_windows "$pid") == "$CLOCK_WIN" ]] || fail "the second start shows more than the clock window"
xdotool key x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the second run ended with code $EXIT_CODE"
log "ok"
