#!/usr/bin/env bash
# Alarms on a real X server with a real sound server: an alarm set through the options window
# fires at its minute, its sound comes out of the sound server (recorded from the null sink's
# monitor) and its box reads exactly; an alarm saved at exit fires after a restart; a song of
# 1 GiB as the alarm sound costs the program no more memory than the chime.
#
# The program's local time comes from TZ; an offset with seconds puts the test near the end
# of a minute, so the alarm's minute comes within seconds instead of up to a minute.
#
# The box is a real QMessageBox, read through the accessibility tree as a screen reader reads
# it (tests/e2e/read_box.py): its title, its text byte for byte (CR LF included) and its
# buttons. That needs a session bus of the test's own; the program is told to publish its
# widgets there. Without a notification area on that bus the icon stays out of the way.
source "$(dirname "$0")/lib.sh"
for tool in pulseaudio pactl parec dbus-daemon od; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 77; }
done
READ_BOX=$(dirname "$0")/read_box.py
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { echo "AT-SPI for Python is missing: run scripts/install-deps.sh" >&2; exit 77; }

TITLE=ひとことメッセージ

# start_sound_server: PulseAudio with one null sink, for this test alone.
start_sound_server() {
  pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --log-level=error \
    -L "module-null-sink sink_name=e2e" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/native" \
    >"$WORK/pulse.log" 2>&1 &
  PIDS+=($!)
  export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/native
  wait_for 20 "the sound server" pactl info
}

# start_recording NAME / stop_recording: the sink's monitor as raw 16-bit mono samples.
start_recording() {
  REC=$WORK/$1.raw
  # The program's local time, in ms, when the recording starts: its samples are timed from it.
  REC_AT_MS=$(($(date -u +%s%3N) + OFFSET * 1000))
  parec -d e2e.monitor --raw --format=s16le --channels=1 --rate=22050 --latency-msec=20 >"$REC" 2>"$WORK/parec.log" &
  REC_PID=$!
  PIDS+=("$REC_PID")
}
stop_recording() {
  kill "$REC_PID"
  wait_exit "$REC_PID" 10
}
# assert_sound_at_box WHAT MINUTE: the recording is silent until the alarm's minute (less 2 s for
# the recorder's own start, which shifts its samples earlier) and loud after it. Timed from the
# minute, not from when the box was seen: a loaded machine sees the box late.
assert_sound_at_box() {
  local levels before after cut
  cut=$(((($2 * 1000 - REC_AT_MS - 2000) * 22050) / 1000))
  ((cut > 0)) || fail "$1: the recording started too late to tell when the sound began"
  levels=$(od -An -v -td2 -w2 "$REC" | awk -v cut="$cut" '
    {v = $1 < 0 ? -$1 : $1; if (NR <= cut) {if (v > a) a = v} else if (v > b) b = v}
    END {print a + 0, b + 0}')
  read -r before after <<<"$levels"
  log "$1: sound level $before before the alarm's minute, $after from it (of 32767)"
  ((before < 300)) || fail "$1: sound came out before the alarm's minute"
  ((after > 3000)) || fail "$1: no sound came out of the sound server"
}

# use_local_time EPOCH: TZ for the program so that its local time is now EPOCH (seconds).
# One reading of the clock for both: read twice, a second could turn between the readings and
# the test's idea of the local time would lag the program's by a second.
use_local_time() {
  OFFSET=$(($1 - $(date -u +%s)))
  local d=$OFFSET sign=-
  ((d < 0)) && { sign=+; d=$((-d)); }
  export TZ=$(printf 'HLN%s%d:%02d:%02d' "$sign" $((d / 3600)) $((d / 60 % 60)) $((d % 60)))
}
local_now() { echo $(($(date -u +%s) + OFFSET)); }

# wait_alarm PID: waits for the alarm box; its id in BOX, the local time it came in BOX_AT.
wait_alarm() {
  wait_for 70 "the alarm box" dialogs "$1" "$TITLE"
  BOX_AT=$(local_now)
  BOX=$(dialogs "$1" "$TITLE")
}

# start_session_bus: a session bus for this test, on which the accessibility bus starts.
start_session_bus() {
  dbus-daemon --session --nofork --print-address=3 3>"$WORK/bus" >"$WORK/dbus.log" 2>&1 &
  PIDS+=($!)
  wait_for 10 "the session bus" test -s "$WORK/bus"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus")
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# assert_box TIME MESSAGE: the alarm box reads exactly as it should (once the accessibility
# tree has caught up with the new window).
assert_box() {
  local deadline=$((SECONDS + 10))
  until BOX_READ=$(/usr/bin/python3 "$READ_BOX" "$TITLE" "【$1】"$'\r\n\r\n'"$2" OK); do
    ((SECONDS < deadline)) || fail "$BOX_READ"
    sleep 0.2
  done
}

# close_box_and_exit [OPTIONS]: OK on the alarm box (BOX), the options window closed if it is
# open (it lies over the clock; closing only hides it), then 終了 from the clock's menu; waits
# for the program (pid) to end.
close_box_and_exit() {
  press_in "$BOX" Return
  wait_for 10 "the alarm box to close" is_gone "$BOX"
  if (($#)); then
    press_in "$1" alt+x
    wait_for 10 "the options window to close" is_gone "$1"
  fi
  menu_choose "$pid" "$CLOCK_WIN" x
  wait_exit "$pid" 10
}

# rss_kb PID: the process's resident memory in kB.
rss_kb() { awk '$1 == "VmRSS:" {print $2}' "/proc/$1/status"; }

# alarm_text EPOCH: the time text Apply writes for the local minute EPOCH.
alarm_text() { TZ=UTC date -d "@$1" '+%Y/%-m/%-d %-H:%-M'; }

start_session_bus
start_x
start_sound_server
app=$WORK/app
install_app "$app"
expected_ini "$CENTRE_TOP" "$CENTRE_LEFT" >"$app/Horlane.ini"

# The program starts at the 38th second of a minute; setting the alarms takes a few seconds,
# and the first one comes at the next minute. Both alarm minutes must lie in the same hour
# (the minute field stops at 59).
now=$(date -u +%s)
start=$(((now / 60 + 2) * 60 + 38))
(((start / 60) % 60 >= 58)) && start=$((start + 300))
use_local_time "$start"
minute=$(((start / 60) * 60))
log "local time $(alarm_text "$start") (TZ=$TZ)"

start_app "$app" first
pid=$APP_PID
wait_clock_window "$pid"
# Sound costs nothing until it is needed.
grep -q libQt6Multimedia "/proc/$pid/maps" && fail "the multimedia libraries were loaded at start"
menu_choose "$pid" "$CLOCK_WIN" o
wait_for 10 "the options window" dialogs "$pid" 各種設定
options=$(dialogs "$pid" 各種設定)
wait_for 10 "the options window drawn" is_painted "$options"
# It opens on the world clock tab, the focus on the tab row; two tabs on is the alarm tab.
# Clear puts the present moment into the fields. From the tab row, Tab goes along the alarm
# tab: year, month, day, hour, minute, Apply, Clear, message (and the close button last).
# A button's letter clicks it a moment later (the button is seen pressed first), so the keys
# after it wait for that.
press_in "$options" ctrl+Tab ctrl+Tab alt+c
sleep 0.5
press_in "$options" Tab Tab Tab Tab Tab Up Tab Tab Tab
xdotool type --delay 20 "wake up"
press_in "$options" alt+s
sleep 0.5
# A second alarm a minute later, kept for the next start: back to the minute, one up.
press_in "$options" shift+Tab shift+Tab shift+Tab Up Tab Tab Tab
xdotool type --delay 20 "after restart"
press_in "$options" alt+s
sleep 0.5
screenshot options
(($(local_now) < minute + 57)) || fail "setting the alarms took until $(alarm_text "$(local_now)")"
dialogs "$pid" "$TITLE" >/dev/null && fail "an alarm box came before its minute"

start_recording first
wait_alarm "$pid"
sleep 1
stop_recording
screenshot alarm-box
# A loaded machine sees the box late; a watcher a minute late is what this catches.
((BOX_AT >= minute + 60 && BOX_AT <= minute + 60 + 2 * WAIT_SCALE)) ||
  fail "the alarm came at $(alarm_text "$BOX_AT"):$((BOX_AT % 60)), not at the start of its minute"
assert_sound_at_box "first alarm" $((minute + 60))
grep -q libQt6Multimedia "/proc/$pid/maps" || fail "the sound module was never loaded"
assert_box "$(alarm_text $((minute + 60)))" "wake up"

close_box_and_exit "$options"
grep -q $'^AlarmNum=1\r$' "$app/Horlane.ini" || fail "the file keeps $(grep -a AlarmNum "$app/Horlane.ini")"
grep -qF "AlarmTime1=$(alarm_text $((minute + 120)))"$'\r' "$app/Horlane.ini" ||
  fail "the second alarm was not saved: $(grep -a AlarmTime1 "$app/Horlane.ini")"

# The next start, eight seconds before the saved alarm's minute: no Apply, it fires.
use_local_time $((minute + 112))
start_app "$app" second
pid=$APP_PID
wait_clock_window "$pid"
chime_before=$(rss_kb "$pid")
start_recording second
wait_alarm "$pid"
sleep 1
chime_during=$(rss_kb "$pid")
stop_recording
((BOX_AT >= minute + 120 && BOX_AT <= minute + 120 + 2 * WAIT_SCALE)) || fail "the saved alarm came at $BOX_AT"
assert_sound_at_box "saved alarm" $((minute + 120))
assert_box "$(alarm_text $((minute + 120)))" "after restart"
close_box_and_exit
grep -q $'^AlarmNum=0\r$' "$app/Horlane.ini" || fail "the fired alarm is still saved"

# A message far too long for the screen: the box stays on the screen, its text whole.
long=$(printf 'wake up now %.0s' {1..1700})
long=${long% }
sed -i "s/^AlarmNum=0\r\$/AlarmNum=1\r\nAlarmTime1=$(alarm_text $((minute + 180)) | sed 's:/:\\/:g')\r\nAlarmMessage1=$long\r/" \
  "$app/Horlane.ini"
grep -q $'^AlarmNum=1\r$' "$app/Horlane.ini" || fail "could not write the long alarm"
use_local_time $((minute + 176))
start_app "$app" third
pid=$APP_PID
wait_clock_window "$pid"
wait_alarm "$pid"
screenshot long-box
read -r bx by bw bh <<<"$(geometry "$BOX")"
log "the long message's box: $bw x $bh at $bx,$by on a screen of ${SCREEN_W}x$SCREEN_H"
((bx >= 0 && by >= 0 && bx + bw <= SCREEN_W && by + bh <= SCREEN_H)) ||
  fail "the long message's box ($bw x $bh at $bx,$by) leaves the screen"
assert_box "$(alarm_text $((minute + 180)))" "$long"
close_box_and_exit
grep -q $'^AlarmNum=0\r$' "$app/Horlane.ini" || fail "the long alarm is still saved"

# A song as the alarm sound, claiming 1 GiB (a tone, then silence held by a sparse file): it is
# heard from the alarm's minute, and read as it plays it costs what the chime cost above.
song=$WORK/song.wav
python3 - "$song" <<'PY'
import math, struct, sys
rate, data = 22050, 1 << 30
tone = b''.join(struct.pack('<h', int(13000 * math.sin(2 * math.pi * 440 * i / rate)))
                for i in range(3 * rate))
with open(sys.argv[1], 'wb') as f:
    f.write(b'RIFF' + struct.pack('<I', 36 + data) + b'WAVE')
    f.write(b'fmt ' + struct.pack('<IHHIIHH', 16, 1, 1, rate, rate * 2, 2, 16))
    f.write(b'data' + struct.pack('<I', data) + tone)
    f.truncate(44 + data)
PY
sed -i -e "s|^AlarmNum=0\r\$|AlarmNum=1\r\nAlarmTime1=$(alarm_text $((minute + 240)))\r\nAlarmMessage1=song\r|" \
  -e "s|^Sound=.*|Sound=$song\r|" "$app/Horlane.ini"
grep -q $'^AlarmNum=1\r$' "$app/Horlane.ini" || fail "could not write the song's alarm"
use_local_time $((minute + 230))
start_app "$app" song
pid=$APP_PID
wait_clock_window "$pid"
song_before=$(rss_kb "$pid")
start_recording song
wait_alarm "$pid"
sleep 1
song_during=$(rss_kb "$pid")
stop_recording
assert_sound_at_box "song" $((minute + 240))
assert_box "$(alarm_text $((minute + 240)))" "song"
log "resident memory: $chime_before kB before the chime's alarm, $chime_during kB a second after; $song_before kB before the song's, $song_during kB a second after"
# The sanitizer build keeps freed memory in quarantine for a while: more may stay resident
# there, and a whole gigabyte still shows.
allowance=$((5 * 1024))
ldd "$HORLANE_BIN" | grep -q libasan && allowance=$((64 * 1024))
(((song_during - song_before) - (chime_during - chime_before) < allowance)) ||
  fail "the song's alarm took $((song_during - song_before)) kB, the chime's $((chime_during - chime_before)) kB"
close_box_and_exit
grep -qF "Sound=$song"$'\r' "$app/Horlane.ini" || fail "the song's path was not kept"
sed -i 's|^Sound=.*|Sound=C:\\WINDOWS\\MEDIA\\Notify.wav\r|' "$app/Horlane.ini"

# A saved alarm far ahead keeps the watcher on from start, so it has looked at the present
# minute before the user applies an alarm for it; that alarm rings at once all the same.
sed -i 's|^AlarmNum=0\r$|AlarmNum=1\r\nAlarmTime1=2099/1/1 0:0\r\nAlarmMessage1=far off\r|' "$app/Horlane.ini"
fourth=$((minute + 3600))
use_local_time $((fourth + 3))
start_app "$app" fourth
pid=$APP_PID
wait_clock_window "$pid"
menu_choose "$pid" "$CLOCK_WIN" o
wait_for 10 "the options window" dialogs "$pid" 各種設定
options=$(dialogs "$pid" 各種設定)
wait_for 10 "the options window drawn" is_painted "$options"
press_in "$options" ctrl+Tab ctrl+Tab alt+c
sleep 0.5
press_in "$options" Tab Tab Tab Tab Tab Tab Tab Tab
xdotool type --delay 20 "right now"
press_in "$options" alt+s
applied=$(local_now)
((applied < fourth + 50)) || fail "applying took until $(alarm_text "$applied")"
# It comes at once; the wait only allows for a loaded machine.
wait_for 10 "the alarm box for the present minute" dialogs "$pid" "$TITLE"
BOX=$(dialogs "$pid" "$TITLE")
assert_box "$(alarm_text "$fourth")" "right now"
close_box_and_exit "$options"
grep -q $'^AlarmNum=1\r$' "$app/Horlane.ini" || fail "the file keeps $(grep -a AlarmNum "$app/Horlane.ini")"
grep -qF $'AlarmTime1=2099/1/1 0:0\r' "$app/Horlane.ini" || fail "the far alarm was not kept"
log "ok"
