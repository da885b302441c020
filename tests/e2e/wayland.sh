#!/usr/bin/env bash
# Under Wayland (Weston's headless backend, a desktop shell, Qt's Wayland platform): the clock
# starts and shows, ticks, is dragged by the compositor, and exits through its menu, writing
# Horlane.ini. What Wayland keeps from programs, the place on the screen and staying on top,
# changes nothing: no box, and the file keeps the place and the top-most switch it had.
source "$(dirname "$0")/lib.sh"
for tool in weston weston-screenshooter; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 77; }
done
module=${WESTON_TEST_MODULE:-}
[[ -n $module && -f $module ]] || { echo "the Weston input module was not built (libweston-10-dev)" >&2; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  { echo "Qt's Wayland platform is missing (qt6-wayland): run scripts/install-deps.sh" >&2; exit 77; }

# start_weston: a headless compositor of our own, with a pointer and a keyboard on FIFOs.
start_weston() {
  mkfifo "$WORK/input" "$WORK/input-done"
  # No animations: a window zooming in is in no one place on a screenshot.
  printf '[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n' \
    >"$WORK/weston.ini"
  # --debug lets weston-screenshooter read the screen.
  WESTON_TEST_INPUT=$WORK/input WESTON_TEST_INPUT_DONE=$WORK/input-done \
    weston --config="$WORK/weston.ini" --backend=headless-backend.so --socket=wayland-e2e \
    --width="$SCREEN_W" --height="$SCREEN_H" --use-pixman --shell=desktop-shell.so \
    --idle-time=0 --debug --modules="$module" >"$WORK/weston.log" 2>&1 &
  PIDS+=($!)
  wait_for 20 "the compositor" test -S "$XDG_RUNTIME_DIR/wayland-e2e"
  wait_for 20 "the compositor's input" grep -q 'test input: reading' "$WORK/weston.log"
  exec 7>"$WORK/input" 8<"$WORK/input-done"
  export WAYLAND_DISPLAY=wayland-e2e QT_QPA_PLATFORM=wayland
  unset DISPLAY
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
  box=$(convert "$OUT_DIR/$1.png" -fuzz 10% -fill black +opaque 'rgb(192,0,0)' -format '%@' info:)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  ((BASH_REMATCH[1] > 10 && BASH_REMATCH[1] < 80)) || return 1
  echo "${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
}
clock_shown() { shot "$1" && clock_at "$1" >/dev/null; }
on_failure() { shot failure; }

# clock_region NAME X Y: the clock window's pixels on shot NAME, its heading at X,Y.
clock_region() { convert "$OUT_DIR/$1.png" -crop "180x42+$(($2 - 3))+$(($3 - 2))" +repage "$WORK/$1-clock.png"; }
differs() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) != 0 ]]; }

start_weston
app=$WORK/app
install_app "$app"
# Seconds shown, so the clock visibly ticks; top-most on, which Wayland does not offer.
expected_ini 3000 4500 | sed 's/^chkTopMost=0/chkTopMost=1/; s/^SecShowSave=0/SecShowSave=1/' >"$WORK/expected.ini"
cp "$WORK/expected.ini" "$app/Horlane.ini"
start_app "$app" app
pid=$APP_PID

wait_for 20 "the clock on the screen" clock_shown first
# Where the compositor put it, once drawn in full: the same on two pictures in a row.
settled() {
  local was
  was=$(clock_at first) && clock_shown again && [[ $(clock_at again) == "$was" ]] ||
    { mv "$OUT_DIR/again.png" "$OUT_DIR/first.png" 2>/dev/null; return 1; }
}
wait_for 10 "the clock to settle" settled
rm -f "$OUT_DIR/again.png"
read -r hx hy < <(clock_at first)
clock_region first "$hx" "$hy"
sleep 1.2
wait_for 10 "the clock to tick" shot later
clock_region later "$hx" "$hy"
differs "$WORK/first-clock.png" "$WORK/later-clock.png" || fail "the clock did not tick in 1.2 s"

# Dragging with the left button: the compositor moves the window. It does once the clock has
# asked it to, which may come after the pointer has moved on, so the button stays down until
# the window has followed.
gx=$((hx + 40)) gy=$((hy + 22))
input "move $gx $gy"
input "button $BTN_LEFT down"
for step in 1 2 3 4 5 6 7 8 9 10; do
  input "move $((gx - step * 12)) $((gy + step * 8))"
done
moved() {
  input "move $((gx - 120)) $((gy + 80))"
  shot moved && [[ $(clock_at moved) == "$((hx - 120)) $((hy + 80))" ]]
}
wait_for 10 "the clock dragged to $((hx - 120)),$((hy + 80)) (from $hx,$hy)" moved
input "button $BTN_LEFT up"
hx=$((hx - 120)) hy=$((hy + 80))

# Its menu with the right button; 終了(&X) by its key.
input "move $((hx + 40)) $((hy + 22))"
shot before-menu
click $BTN_RIGHT
menu_shown() {
  shot menu || return 1
  convert "$OUT_DIR/before-menu.png" -crop "120x80+$((hx + 40))+$((hy + 22))" +repage "$WORK/a.png"
  convert "$OUT_DIR/menu.png" -crop "120x80+$((hx + 40))+$((hy + 22))" +repage "$WORK/b.png"
  differs "$WORK/a.png" "$WORK/b.png"
}
wait_for 10 "the clock's menu" menu_shown
# A loaded machine can map the menu before it takes keys; press again while it still shows.
for _ in 1 2 3; do
  key $KEY_X
  _ended "$pid" 60 && break
  menu_shown || break
done
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the exit item ended the program with code $EXIT_CODE"
cmp -s "$WORK/expected.ini" "$app/Horlane.ini" ||
  fail "Horlane.ini is not what it was: $(diff <(tr -d '\r' <"$WORK/expected.ini") <(tr -d '\r' <"$app/Horlane.ini") | tr '\n' ' ')"
grep -qiE 'warning|error' "$WORK/app.log" && log "the program said: $(cat "$WORK/app.log")"
log "ok"
