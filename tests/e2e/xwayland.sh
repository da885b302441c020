#!/usr/bin/env bash
# On a Wayland desktop that also runs XWayland (Weston's headless backend with its X server),
# with no platform chosen by the user: the clock runs as an X client of XWayland, opens at
# the place saved in Horlane.ini, asks to be kept above other windows and off the task bar,
# and is dragged by the compositor.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/weston.sh"
command -v Xwayland >/dev/null || { echo "Xwayland is missing: run scripts/install-deps.sh" >&2; exit 77; }

start_weston --xwayland
[[ -n ${WAYLAND_DISPLAY:-} && -n ${DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]] ||
  fail "the test needs both displays and no chosen platform"
# What Weston's X window manager offers; it does not list _NET_WM_STATE_ABOVE, so the
# compositor itself does not keep the clock on top (GNOME's and KDE's do).
log "Weston's X window manager supports: $(xprop -root _NET_SUPPORTED | sed 's/.*= //')"

# Weston's window manager rewrites a window's state with only what it supports, so what the
# clock asked for is read as it is written.
spy=${WM_STATE_SPY:-}
[[ -n $spy && -x $spy ]] || { echo "the window-state spy was not built" >&2; exit 77; }
"$spy" >"$WORK/spy.log" 2>&1 &
PIDS+=($!)
wait_for 10 "the window-state spy" grep -q '^watching' "$WORK/spy.log"

app=$WORK/app
install_app "$app"
# Top 3000, Left 4500 twips: 200, 300 pixels. Top-most on.
expected_ini 3000 4500 | sed 's/^chkTopMost=0/chkTopMost=1/' >"$app/Horlane.ini"
start_app "$app" app
pid=$APP_PID

# An X client of XWayland: its window is found on that X display by the program's pid.
wait_clock_window "$pid"
read -r x y w h < <(geometry "$CLOCK_WIN")
[[ "$x $y $w $h" == "300 200 180 42" ]] ||
  fail "the X server has the clock at '$x $y $w $h', not at its saved place '300 200 180 42'"
# The compositor shows it there: its red heading lies just inside that place on the output.
settled_clock
((HX >= 300 && HX < 320 && HY >= 200 && HY < 215)) ||
  fail "the compositor shows the clock's heading at $HX,$HY, not inside its place 300,200"
# Top-most: the clock asked the window manager for the above state (and to stay off the task
# bar) before its window was mapped.
win=$(printf '0x%x' "$CLOCK_WIN")
grep -Eq "^state $win .*_NET_WM_STATE_ABOVE" "$WORK/spy.log" ||
  fail "the clock never asked for _NET_WM_STATE_ABOVE: $(grep "$win" "$WORK/spy.log" | tr '\n' ' ')"
grep -Eq "^state $win .*_NET_WM_STATE_SKIP_TASKBAR" "$WORK/spy.log" ||
  fail "the clock never asked for _NET_WM_STATE_SKIP_TASKBAR"
log "the clock's state as asked for, then as Weston left it: $(grep "$win" "$WORK/spy.log" | tr '\n' ';')"

# A drag with the left button: the compositor moves the window, and the X server has it there.
drag_clock 100 60
wait_for 10 "the X server to have the clock at 400,260" has_geometry "$CLOCK_WIN" "400 260 180 42"

exit_by_menu "$pid"
# Weston's window manager moves the frame without telling the window (no synthetic
# ConfigureNotify, which ICCCM asks for and GNOME's, KDE's and openbox's send: e2e_wm_kwin,
# e2e_wm_openbox), so here the clock saves the place it last knew, the one it opened at.
expected_ini 3000 4500 | sed 's/^chkTopMost=0/chkTopMost=1/' >"$WORK/expected.ini"
cmp -s "$WORK/expected.ini" "$app/Horlane.ini" ||
  fail "Horlane.ini is not as expected: $(diff <(tr -d '\r' <"$WORK/expected.ini") <(tr -d '\r' <"$app/Horlane.ini") | tr '\n' ' ')"
log "ok"
