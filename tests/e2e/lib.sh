# Shared helpers for the end-to-end tests, sourced by each test script.
# Usage: source lib.sh <horlane executable> <horlane.html>
# Each test gets its own X server, its own copies of the program, HOME and runtime folder,
# so tests never see each other's lock or settings, nor the developer's.
set -euo pipefail

for tool in Xvfb xdotool xwininfo xprop xdpyinfo import trayer; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 77; }
done

HORLANE_BIN=$(realpath "$1")
HORLANE_HTML=$(realpath "$2")
# A script run in several variants (under several window managers, say) names the one it
# runs in E2E_VARIANT before sourcing this.
TEST_NAME=$(basename "$0" .sh)${E2E_VARIANT:+_$E2E_VARIANT}
# ctest runs us in the build tree; screenshots and logs of the last run stay there.
OUT_DIR=${E2E_OUT_DIR:-$PWD/e2e-out}/$TEST_NAME
rm -rf "$OUT_DIR"
mkdir -p "$OUT_DIR"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/horlane-e2e.XXXXXX")

SCREEN_W=1024
SCREEN_H=768
POLL=0.05
# A wait's seconds are what an idle machine needs at the most; on a loaded one (CI, a build
# alongside) anything may take several times as long. Waits end as soon as their condition
# holds, so the longer deadline costs an idle run nothing.
WAIT_SCALE=${E2E_WAIT_SCALE:-3}
PIDS=() # everything we started, in start order; stopped in reverse

log() { echo "[$TEST_NAME] $*" >&2; }
fail() {
  log "FAIL: $*"
  exit 1
}

_cleanup() {
  local rc=$? i
  trap - EXIT INT TERM
  if ((rc != 0)) && declare -F on_failure >/dev/null; then
    on_failure || true
  elif ((rc != 0)) && [[ -n ${DISPLAY:-} ]]; then
    import -window root "$OUT_DIR/failure.png" 2>/dev/null || true
    xwininfo -root -tree >"$OUT_DIR/failure-windows.txt" 2>&1 || true
  fi
  if ((rc != 0)); then
    for i in "${PIDS[@]}"; do
      if is_running "$i"; then
        log "at the failure, $i ($(cat "/proc/$i/comm")) ran, waiting in $(cat "/proc/$i/wchan")"
      else
        log "at the failure, $i had ended"
      fi
    done
  fi
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
    # One that ended is no longer ours: its number may be another process's by now.
    is_running "${PIDS[i]}" || continue
    kill "${PIDS[i]}" 2>/dev/null || true
    _ended "${PIDS[i]}" 40 || kill -KILL "${PIDS[i]}" 2>/dev/null || true
  done
  # In the sanitizer build a report in any of the program's logs fails the test, whatever
  # the test saw on the screen.
  local reports
  reports=$(grep -lE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$WORK"/*.log \
    2>/dev/null || true)
  if [[ -n $reports ]]; then
    log "FAIL: sanitizer reports in: $(basename -a $reports | tr '\n' ' ')(kept in $OUT_DIR)"
    rc=1
  fi
  cp "$WORK"/*.log "$OUT_DIR"/ 2>/dev/null || true
  rm -rf "$WORK"
  exit "$rc"
}
trap _cleanup EXIT
trap 'exit 130' INT TERM

# _ended PID TRIES: true once PID has ended (a zombie counts as ended).
_ended() {
  local pid=$1 tries=$2
  while ((tries-- > 0)); do
    is_running "$pid" || return 0
    sleep "$POLL"
  done
  return 1
}

# is_running PID: our child PID has not ended. The shell reaps a child as soon as it ends, and
# process numbers come round again quickly (within minutes on a busy machine with a pid_max of
# 32768), so only a process whose parent is this shell counts.
is_running() {
  local stat state ppid
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  # The fields after the command name, which may hold spaces and brackets.
  read -r state ppid _ <<<"${stat##*) }"
  [[ $state != Z && $ppid == "$$" ]]
}

# wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds, for SECONDS times
# WAIT_SCALE at the most.
wait_for() {
  local secs=$(($1 * WAIT_SCALE)) what=$2
  shift 2
  local deadline=$((SECONDS + secs))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "timed out after ${secs}s waiting for $what"
    sleep "$POLL"
  done
}

# The program's environment: no session bus (so the icon uses the XEmbed notification
# area), no session manager, no desktop theme.
export HOME=$WORK/home
export XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/no-bus
export QT_QPA_PLATFORM=xcb
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset SESSION_MANAGER XDG_CURRENT_DESKTOP DESKTOP_SESSION XDG_CONFIG_HOME QT_QPA_PLATFORMTHEME \
  WAYLAND_DISPLAY

# start_x: a private X server on a free display, without a window manager; sets DISPLAY.
start_x() {
  local dfile=$WORK/display
  : >"$dfile"
  Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -noreset \
    3>"$dfile" >"$WORK/xvfb.log" 2>&1 &
  PIDS+=($!)
  # Xvfb writes the display number once it accepts clients.
  wait_for 20 "the X server" grep -q '^[0-9][0-9]*$' "$dfile"
  export DISPLAY=:$(head -n1 "$dfile")
  wait_for 10 "the X server to answer" xdpyinfo
  ROOT_WIN=$(xwininfo -root | awk '/Window id:/ {print $4}')
}

# start_tray: a notification area at the bottom right of the screen.
start_tray() {
  trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 32 \
    >"$WORK/trayer.log" 2>&1 &
  PIDS+=($!)
  wait_for 10 "the notification area" xdotool search --onlyvisible --classname '^panel$'
}

# install_app DIR: a private copy of the program with its help file, and the sound module
# and chime the build put beside it.
install_app() {
  local f
  mkdir -p "$1"
  cp "$HORLANE_BIN" "$1/horlane"
  cp "$HORLANE_HTML" "$1/horlane.html"
  for f in horlane-sound.so horlane-chime.wav; do
    if [[ -e $(dirname "$HORLANE_BIN")/$f ]]; then cp "$(dirname "$HORLANE_BIN")/$f" "$1/"; fi
  done
}

# start_app DIR NAME [PROGRAM]: starts DIR/PROGRAM (horlane); its pid in APP_PID, its
# output in NAME.log.
start_app() {
  (cd "$1" && exec "./${3:-horlane}") >"$WORK/$2.log" 2>&1 &
  APP_PID=$!
  PIDS+=("$APP_PID")
}

# wait_exit PID SECONDS: waits for our child PID to end; its exit code in EXIT_CODE.
wait_exit() {
  _ended "$1" $(($2 * WAIT_SCALE * 20)) || fail "process $1 still runs after $(($2 * WAIT_SCALE))s"
  EXIT_CODE=0
  wait "$1" || EXIT_CODE=$?
  local keep=() p
  for p in "${PIDS[@]}"; do [[ $p == "$1" ]] || keep+=("$p"); done
  PIDS=("${keep[@]}")
}

# Windows ------------------------------------------------------------------------------

_parent() { xwininfo -children -id "$1" | awk '/Parent window id:/ {print $4}'; }
# A top-level window sits on the root, or in the frame a window manager put around it (a
# managed window carries WM_STATE).
_is_toplevel() {
  [[ $(($(_parent "$1"))) == $((ROOT_WIN)) ]] || xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state'
}
_is_override() { xwininfo -id "$1" | grep -q 'Override Redirect State: yes'; }
_on_root() { [[ $(($(_parent "$1"))) == $((ROOT_WIN)) ]]; }
_is_tooltip() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_TOOLTIP'; }
# Frameless: Motif hints that ask for decorations (flag 2) and give none.
_is_frameless() {
  local hints
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS) || return 1
  [[ $hints =~ =\ *(0x[0-9a-f]+),\ *0x[0-9a-f]+,\ *(0x[0-9a-f]+) ]] || return 1
  (((BASH_REMATCH[1] & 2) && BASH_REMATCH[2] == 0))
}

# top_windows PID: the mapped top-level windows of PID, pop-up menus left out.
top_windows() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    _is_toplevel "$w" && ! _is_override "$w" && echo "$w"
  done
  return 0
}

# popup_open PID: true while a pop-up of PID (a menu, a drop-down list) is mapped: an
# override-redirect window on the root. Neither the icon in the notification area (also
# override-redirect, but inside the panel) nor a tooltip counts: either may be up well before
# the menu, and a key sent then is lost.
popup_open() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    _is_override "$w" && _on_root "$w" && ! _is_tooltip "$w" && return 0
  done
  return 1
}

window_name() { xdotool getwindowname "$1"; }
is_mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
is_gone() { ! is_mapped "$1"; } # unmapped or destroyed

# clock_window PID: the clock window of PID (its one frameless top-level window), if mapped.
clock_window() {
  local w found=()
  for w in $(top_windows "$1"); do
    _is_frameless "$w" && found+=("$w")
  done
  ((${#found[@]} == 1)) && echo "${found[0]}"
}

# dialogs PID TITLE: the mapped framed top-level windows of PID titled TITLE; fails if none.
dialogs() {
  local w found=1
  for w in $(top_windows "$1"); do
    if ! _is_frameless "$w" && [[ $(window_name "$w") == "$2" ]]; then
      echo "$w"
      found=0
    fi
  done
  return $found
}

# wait_clock_window PID: waits for the clock window; its id in CLOCK_WIN.
wait_clock_window() {
  wait_for 15 "the clock window of $1" _clock_or_ended "$1"
  if ! CLOCK_WIN=$(clock_window "$1"); then
    wait_exit "$1" 1
    fail "the program ($1) ended with code $EXIT_CODE before showing its clock window"
  fi
}
_clock_or_ended() { clock_window "$1" || ! is_running "$1"; }

# new_window PID KNOWN...: prints a mapped top-level window of PID that is not among KNOWN.
new_window() {
  local pid=$1 w k
  shift
  for w in $(top_windows "$pid"); do
    for k in "$@"; do [[ $w == "$k" ]] && continue 2; done
    echo "$w"
    return 0
  done
  return 1
}

# start_saved_clock TOP LEFT [NAME]: the common start. Installs the program in $WORK/app (APP)
# with a Horlane.ini that restores cleanly at TOP, LEFT (twips), starts it (log NAME.log,
# pid in APP_PID) and waits for its clock window (CLOCK_WIN).
start_saved_clock() {
  APP=$WORK/app
  install_app "$APP"
  expected_ini "$1" "$2" >"$APP/Horlane.ini"
  start_app "$APP" "${3:-app}"
  wait_clock_window "$APP_PID"
}

# geometry WIN: "X Y WIDTH HEIGHT" of WIN on the screen.
geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

# has_geometry WIN "X Y WIDTH HEIGHT"
has_geometry() { [[ $(geometry "$1") == "$2" ]]; }
assert_geometry() { has_geometry "$@" || fail "window $1 is at '$(geometry "$1")', expected '$2'"; }

# tray_icon PID: the icon window of PID embedded in the notification area.
tray_icon() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    _is_toplevel "$w" || { echo "$w"; return 0; }
  done
  return 1
}

# move_pointer X Y (xdotool's --sync waits forever when the pointer is there already)
move_pointer() {
  xdotool mousemove "$1" "$2"
  wait_for 5 "the pointer at $1,$2" pointer_at "$1" "$2"
}

# drag_left X Y: a left-button drag from X,Y by (+100,+50) in small steps, as a hand would.
drag_left() {
  local gx=$1 gy=$2 step
  move_pointer "$gx" "$gy"
  xdotool mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    move_pointer $((gx + step * 10)) $((gy + step * 5))
  done
  xdotool mouseup 1
}
pointer_at() { [[ $(xdotool getmouselocation) == "x:$1 y:$2 "* ]]; }

# click_on WIN BUTTON: clicks the middle of WIN.
click_on() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  move_pointer $((x + w / 2)) $((y + h / 2))
  xdotool click "$2"
}

# press_in WIN KEY...: gives WIN the keyboard focus and presses the keys.
press_in() {
  local win=$1
  shift
  xdotool windowfocus --sync "$win" key "$@"
}

# open_menu PID WIN: opens the menu with the right button on WIN and waits for it. A click
# can be lost on a loaded machine (sent as the window is mapped or moved); when no menu came
# after a few seconds, it clicks once more. Should the first menu come meanwhile, the second
# press lands on its corner, which holds no item.
open_menu() {
  local deadline=$((SECONDS + 5))
  click_on "$2" 3
  until popup_open "$1"; do
    if ((SECONDS >= deadline)); then
      log "no menu 5s after the right click on $2: clicking again"
      click_on "$2" 3
      break
    fi
    sleep "$POLL"
  done
  wait_for 10 "the menu of $1" popup_open "$1"
}

# menu_choose PID WIN KEY: opens the menu of WIN, presses KEY and waits for the menu to close.
menu_choose() {
  open_menu "$1" "$2"
  xdotool key "$3"
  wait_for 10 "the menu of $1 to take the key $3" eval "! popup_open $1"
}

screenshot() { import -window root "$OUT_DIR/$1.png"; }

# is_painted WIN: WIN's pixels are not all of one colour, so the program has drawn it
# (and so runs its event loop).
is_painted() {
  local spread
  spread=$(import -window "$1" png:- | convert png:- -format '%[fx:standard_deviation]' info:)
  [[ $spread != 0 ]]
}

# The settings file ---------------------------------------------------------------------

# expected_ini TOP LEFT: the file the program writes with default settings and the
# window at TOP/LEFT (twips).
expected_ini() {
  local i
  printf '[Position]\r\nTop=%d\r\nLeft=%d\r\nHeight=630\r\nWidth=2700\r\n' "$1" "$2"
  printf '[BasicOption]\r\nchkTopMost=0\r\nUISet=\r\nSecShowSave=0\r\n'
  for i in 0 1 2 3 4 5 6 7 8 9; do
    printf 'SkinDummy%d=\r\nSkinDummy%d=\r\n' "$i" $((i + 10))
  done
  printf '[AlarmOption]\r\nAlarmNum=0\r\n'
  printf '[SoundOption]\r\nSound=C:\\WINDOWS\\MEDIA\\Notify.wav\r\n'
  printf '[WorldOption]\r\nSummer=0\r\nWorldLabel=\r\nDateHour=0\r\nDateMinute=0\r\nDLS=True\r\n'
}

# Where a default first run places the window: centred, in twips (15 per pixel).
CENTRE_TOP=$(((SCREEN_H * 15 - 630) / 2))
CENTRE_LEFT=$(((SCREEN_W * 15 - 2700) / 2))

# assert_file_bytes FILE TOP LEFT: FILE is exactly the default file at TOP/LEFT.
assert_file_bytes() {
  [[ -f $1 ]] || fail "$1 was not written"
  if ! cmp -s <(expected_ini "$2" "$3") "$1"; then
    diff <(expected_ini "$2" "$3" | od -c) <(od -c "$1") >&2 || true
    fail "$1 differs from the expected bytes (diff above: < expected, > written)"
  fi
}

# assert_sections FILE: FILE has the five sections, in order, with CRLF line ends.
assert_sections() {
  local got
  got=$(grep -a '^\[' "$1" | tr '\r\n' '| ')
  [[ $got == "[Position]| [BasicOption]| [AlarmOption]| [SoundOption]| [WorldOption]| " ]] ||
    fail "$1 has the sections: $got"
}

# file_stamp FILE: changes whenever FILE is written (inode, size, time to the nanosecond).
file_stamp() { stat -c '%i %s %y' "$1"; }

# Desktops ------------------------------------------------------------------------------

# start_bus: a private session bus that starts no services of its own; its address in
# BUS_ADDRESS. The program's environment keeps D-Bus off unless a test hands this over.
start_bus() {
  local afile=$WORK/bus-address
  cat >"$WORK/bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=BUS_PATH</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  sed -i "s|BUS_PATH|$WORK/bus|" "$WORK/bus.conf"
  : >"$afile"
  dbus-daemon --config-file="$WORK/bus.conf" --nofork --print-address=3 3>"$afile" \
    >"$WORK/dbus.log" 2>&1 &
  PIDS+=($!)
  wait_for 10 "the session bus" grep -q '^unix:' "$afile"
  BUS_ADDRESS=$(head -n1 "$afile")
}

# start_wm openbox|kwin: a window manager on our display, waited for until it manages it.
# KWin gets a bus of its own and no compositing (no GPU here, and none is needed).
start_wm() {
  local name
  case $1 in
  openbox)
    openbox --sm-disable >"$WORK/wm.log" 2>&1 &
    name=Openbox
    ;;
  kwin)
    start_bus
    DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS KWIN_COMPOSE=N kwin_x11 --replace >"$WORK/wm.log" 2>&1 &
    name=KWin
    ;;
  *) fail "no window manager called $1" ;;
  esac
  PIDS+=($!)
  wait_for 30 "$name to manage the display" wm_is "$name"
}

# wm_is NAME: the window manager that announced itself on the root window is NAME.
wm_is() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '/window id/ {print $NF}')
  [[ -n $check && $(xprop -id "$check" _NET_WM_NAME) == *"= \"$1\"" ]]
}

# has_state WIN ATOM: the window's _NET_WM_STATE holds ATOM (_NET_WM_STATE_ABOVE, ...).
has_state() { xprop -id "$1" _NET_WM_STATE | grep -Eq "[ =,]$2(,|$)"; }
lacks_state() { ! has_state "$@"; }

# frame WIN: the window the window manager stacks for WIN (its child of the root).
frame() {
  local w=$1 p
  while p=$(_parent "$w") && (($(printf '%d' "$p") != $((ROOT_WIN)))); do w=$p; done
  printf '%d\n' "$w"
}

# stacked_above A B: on the screen, A's frame lies above B's (xwininfo lists the root's
# children from the top down).
stacked_above() {
  local fa fb i=0 ia=-1 ib=-1 w
  fa=$(frame "$1") fb=$(frame "$2")
  for w in $(xwininfo -root -children | awk '/^ +0x[0-9a-f]+ / {print $1}'); do
    (($(printf '%d' "$w") == fa)) && ia=$i
    (($(printf '%d' "$w") == fb)) && ib=$i
    i=$((i + 1))
  done
  ((ia >= 0 && ib >= 0 && ia < ib))
}
