#!/usr/bin/env bash
# A first start on a small or scaled screen: the welcome dialog, the options window and the
# skin wizard each open wholly on the screen (their designed place kept when it fits there,
# else moved the least), so their buttons can be reached; a window larger than the screen
# starts at its top-left corner. Arguments after the program's: WIDTH HEIGHT SCALE [openbox],
# the screen in device pixels, QT_SCALE_FACTOR, and a window manager that frames the windows.
width=${3:?width} height=${4:?height} SCALE=${5:?scale} wm=${6:-}
E2E_VARIANT=${width}x${height}_x${SCALE}${wm:+_$wm}
source "$(dirname "$0")/lib.sh"
SCREEN_W=$width SCREEN_H=$height
export QT_SCALE_FACTOR=$SCALE
SLACK=$([[ $SCALE == 1 || -z $wm ]] && echo 0 || echo 1)

start_x
[[ $(xdpyinfo | awk '/dimensions:/ {print $2}') == "${SCREEN_W}x$SCREEN_H" ]] ||
  fail "the X screen is not ${SCREEN_W}x$SCREEN_H"
[[ -n $wm ]] && start_wm "$wm"
app=$WORK/app
install_app "$app"

# dev N: N logical pixels in device pixels, as near as a whole pixel goes.
dev() { awk -v n="$1" -v s="$SCALE" 'BEGIN {printf "%d\n", n * s + 0.5}'; }
# Within two device pixels: logical places round to whole device pixels at 1.5.
near() { (($1 - $2 <= 2 && $2 - $1 <= 2)); }

# least_move DESIGNED SIZE ROOM: where a side of SIZE designed at DESIGNED stands after the
# least move into 0..ROOM (at 0 when it is larger).
least_move() {
  if (($2 > $3)); then echo 0; elif (($1 < 0)); then echo 0; elif (($1 > $3 - $2)); then
    echo $(($3 - $2))
  else echo "$1"; fi
}
# assert_whole WIN NAME LEFT TOP: the window with its frame stands wholly on the screen, or at
# its top-left along a side where it is larger; where it fits, at its designed place LEFT, TOP
# (logical pixels) moved the least. Qt on X puts either the frame a window manager gives or
# the window inside it at a designed place; both count.
assert_whole() {
  local win=$1 name=$2 x y w h cx cy ok=1 want=() dx dy
  read -r x y w h < <(geometry "$(frame "$win")")
  read -r cx cy _ _ < <(geometry "$win")
  for inside in 0 1; do
    dx=$(($(dev "$3") - inside * (cx - x))) dy=$(($(dev "$4") - inside * (cy - y)))
    want+=("$(least_move "$dx" "$w" "$SCREEN_W"),$(least_move "$dy" "$h" "$SCREEN_H")")
    near "$x" "$(least_move "$dx" "$w" "$SCREEN_W")" && near "$y" "$(least_move "$dy" "$h" "$SCREEN_H")" && ok=0
  done
  log "$name: ${w}x$h at $x,$y (designed $(dev "$3"),$(dev "$4")) on ${SCREEN_W}x$SCREEN_H"
  ((ok == 0)) || fail "$name stands at $x,$y (${w}x$h), expected ${want[0]} or ${want[1]} on ${SCREEN_W}x$SCREEN_H"
  ((x >= 0 && y >= 0)) || fail "$name starts off the screen at $x,$y"
  # Scaled, a frame of odd device pixels has no exact logical size: one pixel may stand over.
  ((w > SCREEN_W || x + w <= SCREEN_W + SLACK)) || fail "$name reaches past the right edge"
  ((h > SCREEN_H || y + h <= SCREEN_H + SLACK)) || fail "$name reaches below the screen"
}
# framed WIN: the window manager has framed WIN (or there is none to do so).
framed() { [[ -z $wm ]] || [[ $(frame "$1") != $(($1)) ]]; }
# settled WIN: its place stays the same for a moment: a window manager may still move it.
settled() {
  local a b
  a=$(geometry "$(frame "$1")")
  sleep 0.3
  b=$(geometry "$(frame "$1")")
  [[ $a == "$b" ]]
}

start_app "$app" first
pid=$APP_PID
wait_for 15 "the welcome dialog" dialogs "$pid" Horlane
dialog=$(dialogs "$pid" Horlane)
wait_for 10 "the welcome dialog framed" framed "$dialog"
wait_for 10 "the welcome dialog in its place" settled "$dialog"
screenshot welcome
assert_whole "$dialog" "the welcome dialog" 350 269

press_in "$dialog" Return
wait_clock_window "$pid"
wait_for 10 "the welcome dialog to close" is_gone "$dialog"

menu_choose "$pid" "$CLOCK_WIN" o
wait_for 10 "the options window" dialogs "$pid" 各種設定
options=$(dialogs "$pid" 各種設定)
wait_for 10 "the options window framed" framed "$options"
wait_for 10 "the options window in its place" settled "$options"
# The first start centres it on the screen.
read -r _ _ ow oh < <(geometry "$options")
assert_whole "$options" "the options window" \
  "$(awk -v W="$SCREEN_W" -v w="$ow" -v s="$SCALE" 'BEGIN {printf "%d", (W - w) / 2 / s + 0.5}')" \
  "$(awk -v H="$SCREEN_H" -v h="$oh" -v s="$SCALE" 'BEGIN {printf "%d", (H - h) / 2 / s + 0.5}')"

# The tab 基本設定, then スキン追加ウィザード (logical places inside the window).
read -r ox oy _ _ < <(geometry "$options")
move_pointer $((ox + $(dev 40))) $((oy + $(dev 11)))
xdotool click 1
move_pointer $((ox + $(dev 90))) $((oy + $(dev 199)))
xdotool click 1
wait_for 10 "the skin wizard" dialogs "$pid" スキン追加ウィザード
wizard=$(dialogs "$pid" スキン追加ウィザード)
wait_for 10 "the wizard framed" framed "$wizard"
wait_for 10 "the wizard in its place" settled "$wizard"
screenshot wizard
assert_whole "$wizard" "the skin wizard" 168 241

press_in "$wizard" Escape
wait_for 10 "the wizard to close" is_gone "$wizard"
# The options window may lie over the clock: closed (hidden) first.
press_in "$options" alt+x
wait_for 10 "the options window to close" is_gone "$options"
menu_choose "$pid" "$CLOCK_WIN" x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the exit item ended the program with code $EXIT_CODE"
log "ok"
