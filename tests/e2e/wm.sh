#!/usr/bin/env bash
# Under a real window manager (openbox or kwin, the third argument): the clock is borderless,
# kept off the task bar and the pager, stays shown while another program is active, stays
# above a newly raised window exactly while top-most is on (switched in place, same X
# window, never unmapped), and a left-button drag moves it through the window manager, the
# new place saved in twips.
wm=${3:?which window manager}
E2E_VARIANT=$wm
source "$(dirname "$0")/lib.sh"
command -v xlogo >/dev/null || { echo "xlogo is missing: run scripts/install-deps.sh" >&2; exit 77; }

start_x
start_wm "$wm"
start_saved_clock 3000 4500
app=$APP
pid=$APP_PID
clock=$CLOCK_WIN

# Borderless where it asked to be, with nothing of the window manager's around it.
assert_geometry "$clock" "300 200 180 42"
extents=$(xprop -id "$clock" _NET_FRAME_EXTENTS)
[[ $extents == *"= 0, 0, 0, 0" || $extents == *"not found." ]] || fail "the clock got a frame: $extents"
[[ $(geometry "$(frame "$clock")") == "300 200 180 42" ]] ||
  fail "the window manager's frame around the clock is '$(geometry "$(frame "$clock")")'"
has_state "$clock" _NET_WM_STATE_SKIP_TASKBAR || fail "the clock is listed in the task bar"
has_state "$clock" _NET_WM_STATE_SKIP_PAGER || fail "the clock is listed in the pager"
lacks_state "$clock" _NET_WM_STATE_ABOVE || fail "the clock is top-most with top-most off"

# Watch the clock's own X window from here on: top-most must change its stacking only.
stdbuf -oL xev -id "$clock" -event structure >"$WORK/xev.log" 2>&1 &
PIDS+=($!)

# Another program's window over the clock's right end, raised and active.
xlogo -geometry 150x60+430+170 >"$WORK/other.log" 2>&1 &
PIDS+=($!)
wait_for 15 "the other program's window" xdotool search --onlyvisible --classname '^xlogo$'
other=$(xdotool search --onlyvisible --classname '^xlogo$' | head -n1)
xdotool windowactivate --sync "$other"
wait_for 10 "the other window above the clock" stacked_above "$other" "$clock"
is_mapped "$clock" || fail "the window manager hid the clock while another program is active"
lacks_state "$clock" _NET_WM_STATE_HIDDEN || fail "the clock is hidden while another program is active"
screenshot other-above

# allows WIN ACTION: the window manager offers _NET_WM_ACTION_<ACTION> on WIN.
allows() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -Eq "[ =,]_NET_WM_ACTION_$2(,|$)"; }

# The options window: off the task bar too.
open_options() {
  menu_choose "$pid" "$clock" o
  wait_for 10 "the options window" dialogs "$pid" "各種設定"
  options=$(dialogs "$pid" "各種設定")
  has_state "$options" _NET_WM_STATE_SKIP_TASKBAR || fail "the options window is in the task bar"
  has_state "$options" _NET_WM_STATE_SKIP_PAGER || fail "the options window is in the pager"
  # A fixed dialog: never maximised or resized; KWin also drops the close box as asked.
  # Openbox keeps close and minimise on every normal window whatever it asks, and KWin keeps
  # minimise: no hint takes them away, so they are not checked (a minimised window comes
  # back through the menu).
  wait_for 10 "the options window's allowed actions" allows "$options" MOVE
  local action refused=(MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE)
  [[ $wm == kwin ]] && refused+=(CLOSE)
  for action in "${refused[@]}"; do
    ! allows "$options" "$action" ||
      fail "the window manager offers $action on the options window:" \
        "$(xprop -id "$options" _NET_WM_ALLOWED_ACTIONS _MOTIF_WM_HINTS)"
  done
}
# click_at WIN X Y: a left click at X,Y inside WIN.
click_at() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  move_pointer $((x + $2)) $((y + $3))
  xdotool click 1
}
# The first tab, then the top-most box on it (places from the options window's layout).
toggle_top_most() {
  click_at "$options" 28 10
  click_at "$options" 60 59
}

# Its close button.
close_options() {
  click_at "$options" 284 300
  wait_for 10 "the options window to close" is_gone "$options"
}

open_options
toggle_top_most
wait_for 10 "the clock to be top-most" has_state "$clock" _NET_WM_STATE_ABOVE
wait_for 10 "the clock above the other window" stacked_above "$clock" "$other"
xdotool windowactivate --sync "$other"
xdotool windowraise "$other"
xprop -root _NET_ACTIVE_WINDOW >/dev/null # a round trip: the raise has been handled
stacked_above "$clock" "$other" || fail "the raised window covers the top-most clock"
screenshot clock-above

# Closing and reopening the options window keeps its hints (they are set at every show).
close_options
open_options
# Minimised by the window manager, it has no task-bar button: the menu brings it back.
xdotool windowminimize --sync "$options"
open_options
toggle_top_most
wait_for 10 "top-most to be off" lacks_state "$clock" _NET_WM_STATE_ABOVE
xdotool windowactivate --sync "$other"
wait_for 10 "the raised window above the clock again" stacked_above "$other" "$clock"
is_mapped "$clock" || fail "the clock was hidden"
close_options

# Same window, never unmapped or destroyed on the way.
[[ $(clock_window "$pid") == "$clock" ]] || fail "the clock window was re-created"
if grep -Eq '^(UnmapNotify|DestroyNotify|ReparentNotify)' "$WORK/xev.log"; then
  fail "switching top-most unmapped or re-created the clock window: $(grep -E '^[A-Z][A-Za-z]+ event' "$WORK/xev.log" | sort | uniq -c | tr '\n' ' ')"
fi

# Dragging with the left button: the window manager moves it. It takes over once the clock
# has seen the press, which may be a step or two into the drag, so those may be lost.
read -r x y w h < <(geometry "$clock")
drag_left $((x + 30)) $((y + 25))
dragged() {
  local nx ny
  read -r nx ny _ _ < <(geometry "$clock")
  ((nx - x >= 80 && nx - x <= 100 && ny - y >= 40 && ny - y <= 50 && ny - y == (nx - x) / 2))
}
wait_for 10 "the window to follow the pointer (from $x,$y by about 100,50)" dragged
read -r x y _ _ < <(geometry "$clock")
screenshot moved

menu_choose "$pid" "$clock" x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the exit item ended the program with code $EXIT_CODE"
assert_file_bytes "$app/Horlane.ini" $((y * 15)) $((x * 15))
log "ok under $wm"
