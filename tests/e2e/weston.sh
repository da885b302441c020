# Weston helpers for the Wayland end-to-end tests, sourced after lib.sh: a headless compositor
# of our own with a pointer and a keyboard, its screenshots, and where the clock shows on them.
for tool in weston weston-screenshooter; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 77; }
done
WESTON_MODULE=${WESTON_TEST_MODULE:-}
[[ -n $WESTON_MODULE && -f $WESTON_MODULE ]] || { echo "the Weston input module was not built (libweston-10-dev)" >&2; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  { echo "Qt's Wayland platform is missing (qt6-wayland): run scripts/install-deps.sh" >&2; exit 77; }
# The program makes its own choice of platform, as on a desktop.
unset QT_QPA_PLATFORM XDG_SESSION_TYPE

# start_weston [--xwayland]: the compositor, with a pointer and a keyboard on FIFOs; sets
# WAYLAND_DISPLAY. With --xwayland it also runs an X server for X programs and sets DISPLAY to
# it (and ROOT_WIN); otherwise there is no DISPLAY.
start_weston() {
  local xwayland=${1:-}
  mkfifo "$WORK/input" "$WORK/input-done"
  # No animations: a window zooming in is in no one place on a screenshot.
  printf '[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n' \
    >"$WORK/weston.ini"
  # --debug lets weston-screenshooter read the screen.
  WESTON_TEST_INPUT=$WORK/input WESTON_TEST_INPUT_DONE=$WORK/input-done \
    weston --config="$WORK/weston.ini" --backend=headless-backend.so --socket=wayland-e2e \
    --width="$SCREEN_W" --height="$SCREEN_H" --use-pixman --shell=desktop-shell.so \
    --idle-time=0 --debug --modules="$WESTON_MODULE" $xwayland >"$WORK/weston.log" 2>&1 &
  PIDS+=($!)
  wait_for 20 "the compositor" test -S "$XDG_RUNTIME_DIR/wayland-e2e"
  wait_for 20 "the compositor's input" grep -q 'test input: reading' "$WORK/weston.log"
  exec 7>"$WORK/input" 8<"$WORK/input-done"
  export WAYLAND_DISPLAY=wayland-e2e
  unset DISPLAY
  if [[ $xwayland == --xwayland ]]; then
    wait_for 20 "the X server of the compositor" grep -q 'xserver listening on display :' "$WORK/weston.log"
    export DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/weston.log" | head -n1)
    # The compositor starts XWayland at the first X client, and its window manager then.
    wait_for 30 "XWayland to answer" xdpyinfo
    wait_for 20 "the compositor's X window manager" xprop -root _NET_SUPPORTING_WM_CHECK
    ROOT_WIN=$(xwininfo -root | awk '/Window id:/ {print $4}')
  fi
}

# input COMMAND: one pointer or key event, handled by the compositor when this returns.
input() {
  local answer
  echo "$*" >&7
  read -r -t 5 answer <&8 || fail "the compositor did not take '$*'"
  [[ $answer == ok ]] || fail "the compositor refused '$*'"
}
BTN_LEFT=272 BTN_RIGHT=273 KEY_X=45
click() { input "button $1 down" && input "button $1 up"; }
key() { input "key $1 down" && input "key $1 up"; }

# shot NAME: the whole output, into $OUT_DIR/NAME.png.
shot() {
  local dir=$WORK/shots
  mkdir -p "$dir"
  rm -f "$dir"/*.png
  (cd "$dir" && weston-screenshooter) >/dev/null 2>&1 || return 1
  mv "$dir"/*.png "$OUT_DIR/$1.png"
}

# clock_at NAME: where the clock's red heading is on shot NAME ("X Y"); fails if not there.
clock_at() {
  local box
  # -alpha off: the shadows some window managers draw are see-through black.
  box=$(convert "$OUT_DIR/$1.png" -alpha off -fuzz 10% -fill black +opaque 'rgb(192,0,0)' -format '%@' info:)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  ((BASH_REMATCH[1] > 10 && BASH_REMATCH[1] < 80)) || return 1
  echo "${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
}
clock_shown() { shot "$1" && clock_at "$1" >/dev/null; }
on_failure() { shot failure; }

# clock_region NAME X Y: the clock window's pixels on shot NAME, its heading at X,Y.
clock_region() { convert "$OUT_DIR/$1.png" -crop "180x42+$(($2 - 3))+$(($3 - 2))" +repage "$WORK/$1-clock.png"; }
differs() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) != 0 ]]; }

# settled_clock: waits until the clock shows in the same place on two shots in a row; its
# heading's place in HX HY, the shot in $OUT_DIR/first.png.
settled_clock() {
  wait_for 20 "the clock on the screen" clock_shown first
  _settled() {
    local was
    was=$(clock_at first) && clock_shown again && [[ $(clock_at again) == "$was" ]] ||
      { mv "$OUT_DIR/again.png" "$OUT_DIR/first.png" 2>/dev/null; return 1; }
  }
  wait_for 10 "the clock to settle" _settled
  rm -f "$OUT_DIR/again.png"
  read -r HX HY < <(clock_at first)
}

# drag_clock DX DY: holds the left button on the clock (heading at HX,HY) and moves by DX,DY.
# The compositor moves the window once the clock has asked it to, which may come after the
# pointer has moved on, so the button stays down until the window has followed. Updates HX HY.
drag_clock() {
  local dx=$1 dy=$2 gx=$((HX + 40)) gy=$((HY + 22)) step
  input "move $gx $gy"
  input "button $BTN_LEFT down"
  for step in 1 2 3 4 5 6 7 8 9 10; do
    input "move $((gx + step * dx / 10)) $((gy + step * dy / 10))"
  done
  _moved() {
    input "move $((gx + dx)) $((gy + dy))"
    shot moved && [[ $(clock_at moved) == "$((HX + dx)) $((HY + dy))" ]]
  }
  wait_for 10 "the clock dragged to $((HX + dx)),$((HY + dy)) (from $HX,$HY)" _moved
  input "button $BTN_LEFT up"
  HX=$((HX + dx)) HY=$((HY + dy))
}

# exit_by_menu PID: the clock's menu with the right button, then 終了(&X) by its key; waits for
# PID to end with code 0.
exit_by_menu() {
  local pid=$1
  input "move $((HX + 40)) $((HY + 22))"
  shot before-menu
  click $BTN_RIGHT
  _menu_shown() {
    shot menu || return 1
    convert "$OUT_DIR/before-menu.png" -crop "120x80+$((HX + 40))+$((HY + 22))" +repage "$WORK/a.png"
    convert "$OUT_DIR/menu.png" -crop "120x80+$((HX + 40))+$((HY + 22))" +repage "$WORK/b.png"
    differs "$WORK/a.png" "$WORK/b.png"
  }
  wait_for 10 "the clock's menu" _menu_shown
  # A loaded machine can map the menu before it takes keys; press again while it still shows.
  for _ in 1 2 3; do
    key $KEY_X
    _ended "$pid" 60 && break
    _menu_shown || break
  done
  wait_exit "$pid" 10
  ((EXIT_CODE == 0)) || fail "the exit item ended the program with code $EXIT_CODE"
}
