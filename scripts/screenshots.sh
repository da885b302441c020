#!/usr/bin/env bash
# Screenshots of every window, tab, menu and box of the program on a virtual X server with a
# window manager, at scale factor 1 and 2, into build/screenshots/ (or $HORLANE_BUILD_DIR),
# for looking at by eye. Builds the program first.
# Usage: scripts/screenshots.sh [scale...]   (default: 1 2)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${HORLANE_BUILD_DIR:-build}

if [[ ${1:-} != --one ]]; then
  bash scripts/build.sh
  rm -rf "$BUILD_DIR/screenshots"
  for scale in "${@:-1 2}"; do
    for s in $scale; do bash "$0" --one "$s"; done
  done
  echo "Screenshots in $BUILD_DIR/screenshots/"
  exit 0
fi

S=$2
SHOTS=$(realpath -m "$BUILD_DIR/screenshots/scale$S")
mkdir -p "$SHOTS"
E2E_OUT_DIR=$SHOTS/.log source tests/e2e/lib.sh "$BUILD_DIR/horlane" resources/horlane.html
SCREEN_W=$((1024 * S))
SCREEN_H=$((768 * S))
export QT_SCALE_FACTOR=$S

# shot NAME WIN: WIN with the window manager's frame round it.
shot() {
  sleep 0.4 # let it paint
  import -window "$(frame "$2")" "$SHOTS/$1.png"
  log "$1"
}
# popup PID: the pop-up (menu, list) of PID that is open.
popup() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    _is_override "$w" && { echo "$w"; return 0; }
  done
  return 1
}
shot_popup() {
  wait_for 10 "a pop-up" popup "$2"
  sleep 0.4
  import -window "$(popup "$2")" "$SHOTS/$1.png"
  log "$1"
}
# click_at WIN TWIPS_X TWIPS_Y DX DY [BUTTON]: clicks inside WIN at a design place (twips from
# its inner top-left) moved by DX, DY logical pixels.
click_at() {
  local x y
  read -r x y _ _ < <(geometry "$1")
  move_pointer $((x + (($2 / 15) + $4) * S)) $((y + (($3 / 15) + $5) * S))
  xdotool click "${6:-1}"
}
# tab N: clicks the options window's tab N (0 基本設定 .. 3 地域時計) in the tab row.
TAB_X=(28 99 177 245)
tab() {
  xdotool windowfocus --sync "$OPTIONS"
  click_at "$OPTIONS" 0 0 "${TAB_X[$1]}" 10
}

# A sound server of our own with a silent output, so the sound page is enabled.
start_sound_server() {
  pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --log-level=error \
    -L "module-null-sink sink_name=shots" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/native" \
    >"$WORK/pulse.log" 2>&1 &
  PIDS+=($!)
  export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/native
  wait_for 20 "the sound server" pactl info
}

start_x
start_sound_server
start_wm openbox
start_tray
app=$WORK/app
install_app "$app"

# One setting that can't be read brings the welcome dialog; an alarm due this minute rings at
# once, one far ahead stays in the list.
while (($(date +%-S) > 50)); do sleep 1; done
{
  printf '[Position]\r\nTop=1500\r\nLeft=300\r\nHeight=630\r\nWidth=2700\r\n'
  printf '[BasicOption]\r\nchkTopMost=x\r\nUISet=\r\nSecShowSave=1\r\n'
  printf '[AlarmOption]\r\nAlarmNum=2\r\nAlarmTime1=%s\r\nAlarmMessage1=%s\r\n' \
    "$(date '+%Y/%-m/%-d %-H:%-M')" '会議の時間です'
  printf 'AlarmTime2=2099/12/31 23:59\r\nAlarmMessage2=%s\r\n' '年越し'
  printf '[SoundOption]\r\nSound=C:\\WINDOWS\\MEDIA\\Notify.wav\r\n'
  printf '[WorldOption]\r\nSummer=0\r\nWorldLabel=\r\nDateHour=0\r\nDateMinute=0\r\nDLS=True\r\n'
} | iconv -f UTF-8 -t CP932 >"$app/Horlane.ini" # the file's texts are Shift-JIS
start_app "$app" run
pid=$APP_PID

wait_for 15 "the alarm box" dialogs "$pid" ひとことメッセージ
box=$(dialogs "$pid" ひとことメッセージ)
shot alarm-box "$box"
xdotool windowfocus --sync "$box" key Return
wait_for 10 "the alarm box to close" is_gone "$box"
wait_for 15 "the welcome dialog" dialogs "$pid" Horlane
welcome=$(dialogs "$pid" Horlane)
shot welcome "$welcome"
xdotool windowfocus --sync "$welcome" key Return
wait_clock_window "$pid"
shot clock "$CLOCK_WIN"

click_on "$CLOCK_WIN" 3
shot_popup menu "$pid"
xdotool key Escape

menu_choose "$pid" "$CLOCK_WIN" o
wait_for 10 "the options window" dialogs "$pid" 各種設定
OPTIONS=$(dialogs "$pid" 各種設定)
shot options-3-world "$OPTIONS"
tab 0
shot options-0-basic "$OPTIONS"
tab 1
shot options-1-alarm "$OPTIONS"
# The alarm far ahead, chosen in the list, and 削除 asks.
click_at "$OPTIONS" 240 2160 40 24
xdotool key alt+d
wait_for 10 "the question" new_window "$pid" "$CLOCK_WIN" "$OPTIONS"
question=$(new_window "$pid" "$CLOCK_WIN" "$OPTIONS")
shot alarm-delete-question "$question"
xdotool windowfocus --sync "$question" key Escape
wait_for 10 "the question to close" is_gone "$question"
tab 2
shot options-2-sound "$OPTIONS"
# The sound path's context menu, then the file dialog of "...".
click_at "$OPTIONS" 240 1200 40 9 3
shot_popup textbox-menu "$pid"
xdotool key Escape
click_at "$OPTIONS" 2400 1200 8 8
wait_for 10 "the file dialog" new_window "$pid" "$CLOCK_WIN" "$OPTIONS"
chooser=$(new_window "$pid" "$CLOCK_WIN" "$OPTIONS")
shot file-dialog "$chooser"
xdotool windowfocus --sync "$chooser" key Escape
wait_for 10 "the file dialog to close" is_gone "$chooser"
# Cancelling emptied the path: put the default back.
xdotool windowfocus --sync "$OPTIONS"
click_at "$OPTIONS" 3720 1080 30 12

tab 0
# The skin wizard's three pages.
click_at "$OPTIONS" 240 2880 70 12
wait_for 10 "the skin wizard" dialogs "$pid" スキン追加ウィザード
wizard=$(dialogs "$pid" スキン追加ウィザード)
shot wizard-1-welcome "$wizard"
xdotool windowfocus --sync "$wizard" key alt+n
shot wizard-2-add "$wizard"
# A button pressed by its key clicks a moment later.
xdotool windowfocus --sync "$wizard" key alt+b
sleep 0.4
xdotool key alt+e
sleep 0.4
xdotool key alt+n
shot wizard-3-delete "$wizard"
xdotool windowfocus --sync "$wizard" key Escape
wait_for 10 "the wizard to close" is_gone "$wizard"

# A world zone from the list: the clock grows.
tab 3
click_at "$OPTIONS" 240 840 140 10
shot_popup zone-list "$pid"
xdotool key Escape
# Keys pick an entry the way a user does: Tokyo is the 51st after なし.
xdotool windowfocus --sync "$OPTIONS"
for _ in $(seq 52); do xdotool key Down; done
shot options-3-world-zone "$OPTIONS"
shot clock-zone "$CLOCK_WIN"

xdotool windowfocus --sync "$OPTIONS" key alt+x
press_in "$CLOCK_WIN" ctrl+x
wait_exit "$pid" 15
