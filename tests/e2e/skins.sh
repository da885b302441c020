#!/usr/bin/env bash
# Skins through the windows: a JPEG made here is added with the wizard (picked in the real
# file dialog), shown behind the clock and chosen from the list; it comes back after a
# restart; deleted with the wizard, it stays deleted after the next restart. The last start
# runs at scale factor 2, where one picture pixel must still cover one logical pixel.
# Before that, a saved skin path naming a FIFO must not hold up the start nor a second copy.
# With the third argument "openbox": under openbox, a minimised wizard comes back with the
# wizard button.
variant=${3:-}
E2E_VARIANT=$variant
source "$(dirname "$0")/lib.sh"

start_x
app=$WORK/app
install_app "$app"
# The clock window at 20,120, clear of the options window and the wizard, and on the
# screen at scale factor 2.
expected_ini 1800 300 >"$app/Horlane.ini"
pics=$WORK/pictures
mkdir -p "$pics"
sky=$pics/sky.jpg
# 120 x 42 pixels of blue: the left part of the 180 x 42 clock window.
convert -size 120x42 'xc:#1e50c8' -quality 95 "$sky"

# colour_at X Y: "R G B" of the screen at X,Y.
colour_at() {
  import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- |
    sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p; s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\))  *#.*/\1 \2 \3/p' |
    head -n1
}
is_sky() {
  local r g b
  read -r r g b < <(colour_at "$1" "$2")
  ((b > 160 && r < 80 && g < 120))
}
# assert_skin X Y SCALE: the picture covers the clock window's logical pixel (100, 8) and
# not (150, 8), so it is drawn at its own size, neither stretched nor tiled.
assert_skin() {
  local x=$1 y=$2 s=$3
  wait_for 10 "the picture behind the clock" is_sky $((x + 100 * s)) $((y + 8 * s))
  is_sky $((x + 150 * s)) $((y + 8 * s)) && fail "the picture reaches past its own width"
  return 0
}
assert_no_skin() {
  is_sky $(($1 + 100 * $3)) $(($2 + 8 * $3)) && fail "a picture is shown where none should be"
  return 0
}

# open_options PID: the options window on its first tab; its id in OPTIONS, place in OX OY.
open_options() {
  menu_choose "$1" "$CLOCK_WIN" o
  wait_for 10 "the options window" dialogs "$1" 各種設定
  OPTIONS=$(dialogs "$1" 各種設定)
  read -r OX OY _ _ < <(geometry "$OPTIONS")
  move_pointer $((OX + 40)) $((OY + 11)) # the tab 基本設定
  xdotool click 1
}
# open_wizard PID: presses スキン追加ウィザード; the wizard's id in WIZARD, place in WX WY.
open_wizard() {
  move_pointer $((OX + 90)) $((OY + 199))
  xdotool click 1
  wait_for 10 "the skin wizard" dialogs "$1" スキン追加ウィザード
  WIZARD=$(dialogs "$1" スキン追加ウィザード)
  read -r WX WY _ _ < <(geometry "$WIZARD")
  xdotool windowfocus --sync "$WIZARD"
}
popup_closed() { ! popup_open "$1"; }
is_white() {
  local r g b
  read -r r g b < <(colour_at "$1" "$2")
  ((r > 240 && g > 240 && b > 240))
}
ini_value() { grep -a "^$1=" "$app/Horlane.ini" | tr -d '\r' | cut -d= -f2-; }

if [[ $variant == openbox ]]; then
  # Under openbox, which offers to minimise the wizard: the wizard button brings it back, the
  # same window on the same page.
  start_wm openbox
  start_app "$app" openbox
  pid=$APP_PID
  wait_clock_window "$pid"
  open_options "$pid"
  open_wizard "$pid"
  xdotool key alt+e alt+n # スキンの削除, 次へ
  wait_for 10 "the delete page" is_white $((WX + 40)) $((WY + 180))
  xdotool windowminimize "$WIZARD"
  wait_for 10 "the wizard minimised" is_gone "$WIZARD"
  wait_for 10 "the minimised wizard marked hidden" has_state "$WIZARD" _NET_WM_STATE_HIDDEN
  screenshot wizard-minimised
  xdotool windowactivate --sync "$OPTIONS"
  move_pointer $((OX + 90)) $((OY + 199))
  xdotool click 1
  wait_for 10 "the wizard back" is_mapped "$WIZARD"
  wait_for 10 "the wizard no longer hidden" lacks_state "$WIZARD" _NET_WM_STATE_HIDDEN
  wait_for 10 "the wizard above the options window" stacked_above "$WIZARD" "$OPTIONS"
  # Still the delete page: its list covers the welcome page's banner.
  wait_for 10 "the delete page again" is_white $((WX + 40)) $((WY + 180))
  screenshot wizard-restored
  [[ $(dialogs "$pid" スキン追加ウィザード) == "$WIZARD" ]] || fail "another wizard was opened"
  menu_choose "$pid" "$CLOCK_WIN" x
  wait_exit "$pid" 10
  ((EXIT_CODE == 0)) || fail "the run under openbox ended with code $EXIT_CODE"
  log "ok"
  exit 0
fi

# A saved skin that is a FIFO nobody writes to: reading it would wait for ever. It counts as a
# picture that can't be read: the welcome dialog, then the clock; a second copy is refused.
pipe=$pics/pipe.jpg
mkfifo "$pipe"
expected_ini 1800 300 | sed "s|^UISet=.*|UISet=$pipe\r|" >"$app/Horlane.ini"
start_app "$app" fifo
pid=$APP_PID
wait_for 15 "the welcome dialog (a FIFO as the saved skin)" dialogs "$pid" Horlane
press_in "$(dialogs "$pid" Horlane)" Return
wait_clock_window "$pid"
wait_for 10 "the clock drawn" is_painted "$CLOCK_WIN"
screenshot fifo-clock
start_app "$app" fifo-second
second=$APP_PID
# Its own welcome dialog comes first (the same picture can't be read), then the refusal box
# over it; the box holds the keyboard.
wait_for 15 "the refusal of the second copy" eval '(($(dialogs "$second" Horlane | wc -l) == 2))'
screenshot fifo-second
xdotool key Return
wait_exit "$second" 10
((EXIT_CODE == 0)) || fail "the refused second copy ended with code $EXIT_CODE"
menu_choose "$pid" "$CLOCK_WIN" x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the run with a FIFO ended with code $EXIT_CODE"
[[ $(ini_value UISet) == "$pipe" ]] || fail "UISet is '$(ini_value UISet)', not the FIFO"
expected_ini 1800 300 >"$app/Horlane.ini"

# First run: add the skin, see it at once, make it current from the list.
start_app "$app" first
pid=$APP_PID
wait_clock_window "$pid"
read -r cx cy _ _ < <(geometry "$CLOCK_WIN")
assert_no_skin "$cx" "$cy" 1
open_options "$pid"
open_wizard "$pid"
screenshot wizard
xdotool key alt+n # 次へ(&N) >, with スキンの追加 chosen
# A button pressed by its key clicks a moment later: wait for the name field, which
# covers the welcome page's banner.
wait_for 10 "the add page" is_white $((WX + 40)) $((WY + 128))
xdotool key alt+n type --delay 20 'Sky' # スキンの名前(&N)
move_pointer $((WX + 216)) $((WY + 184)) # the "..." button
xdotool click 1
wait_for 10 "the file dialog" new_window "$pid" "$CLOCK_WIN" "$OPTIONS" "$WIZARD"
chooser=$(new_window "$pid" "$CLOCK_WIN" "$OPTIONS" "$WIZARD")
screenshot chooser
xdotool windowfocus --sync "$chooser" type --delay 20 "$sky"
xdotool key Return
wait_for 10 "the file dialog to close" is_gone "$chooser"
xdotool windowfocus --sync "$WIZARD"
screenshot add-page
xdotool key alt+d # 完了(&D)
wait_for 10 "the wizard to close" is_gone "$WIZARD"
# The new skin shows at once.
assert_skin "$cx" "$cy" 1
screenshot added

# Choose it from the list (it is the list's first entry).
move_pointer $((OX + 160)) $((OY + 237))
xdotool click 1
wait_for 10 "the skin list open" popup_open "$pid"
xdotool key Down Return
wait_for 10 "the skin list closed" popup_closed "$pid"
screenshot chosen
menu_choose "$pid" "$CLOCK_WIN" x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the first run ended with code $EXIT_CODE"
[[ $(ini_value SkinDummy0) == Sky ]] || fail "SkinDummy0 is '$(ini_value SkinDummy0)'"
[[ $(ini_value SkinDummy10) == "$sky" ]] || fail "SkinDummy10 is '$(ini_value SkinDummy10)'"
[[ $(ini_value UISet) == "$sky" ]] || fail "UISet is '$(ini_value UISet)'"

# Second run: the picture and the list come back; delete the skin.
start_app "$app" second
pid=$APP_PID
wait_clock_window "$pid"
assert_skin "$cx" "$cy" 1
screenshot restored
open_options "$pid"
open_wizard "$pid"
xdotool key alt+e alt+n # スキンの削除, 次へ
# Wait for the list, which covers the welcome page's banner.
wait_for 10 "the delete page" is_white $((WX + 40)) $((WY + 180))
# The restored name stands first in the delete list: picking it marks its row.
row_x=$((WX + 150)) row_y=$((WY + 106))
move_pointer $((WX + 60)) "$row_y"
xdotool click 1
wait_for 10 "the restored name picked in the delete list" eval "! is_white $row_x $row_y"
screenshot delete-page
move_pointer $((WX + 384)) $((WY + 164)) # 削除
xdotool click 1
wait_for 10 "the name gone from the delete list" is_white "$row_x" "$row_y"
screenshot deleted-from-list
xdotool windowfocus --sync "$WIZARD" key alt+d
wait_for 10 "the wizard to close" is_gone "$WIZARD"
menu_choose "$pid" "$CLOCK_WIN" x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the second run ended with code $EXIT_CODE"
[[ -z $(ini_value SkinDummy0) && -z $(ini_value SkinDummy10) ]] ||
  fail "the deleted skin was saved: '$(ini_value SkinDummy0)' '$(ini_value SkinDummy10)'"
# Deleting leaves the current picture alone.
[[ $(ini_value UISet) == "$sky" ]] || fail "UISet is '$(ini_value UISet)'"

# Third run, at scale factor 2: still deleted; the current picture still shown, each of its
# pixels over one logical pixel.
QT_SCALE_FACTOR=2 start_app "$app" third
pid=$APP_PID
wait_clock_window "$pid"
read -r x y w h < <(geometry "$CLOCK_WIN")
((w == 360 && h == 84)) || fail "at scale factor 2 the clock window is ${w}x$h"
assert_skin "$x" "$y" 2
screenshot scaled
menu_choose "$pid" "$CLOCK_WIN" x
wait_exit "$pid" 10
((EXIT_CODE == 0)) || fail "the third run ended with code $EXIT_CODE"
[[ -z $(ini_value SkinDummy0) ]] || fail "the deleted skin came back: '$(ini_value SkinDummy0)'"
log "ok"
