#!/usr/bin/env bash
# What an alarm sound costs in resident memory (VmRSS of /proc/PID/status): the sound module,
# driven by tests/bench/sound_player.cpp as the program drives it, plays the chime, a
# ten-minute song (a 100 MB WAV, 44.1 kHz stereo) and a WAV that claims 1 GiB of samples
# (a sparse file), each in a process of its own, through a PulseAudio server with a null
# sink that the benchmark starts. For each: before (module loaded, nothing played), during
# (the highest reading in the first seconds of the sound) and after (the sound ended: the
# long ones stopped by the chime, as the next alarm would, and that played out), with the
# differences and ratios against the chime in the same run. Medians of the runs.
# Not a ctest test: run it by hand.
# Usage: sound_memory_bench.sh <build dir> [runs]
# e.g.   bash tests/bench/sound_memory_bench.sh build 3
# HORLANE_SOUND_MODULE=<module without suffix> measures another build of the module.
set -euo pipefail
BUILD=$(realpath "${1:?usage: $0 <build dir> [runs]}")
RUNS=${2:-3}
PLAYER=$BUILD/tests/bench_sound_player
MODULE=${HORLANE_SOUND_MODULE:-$BUILD/horlane-sound}
CHIME=$(realpath "$(dirname "$0")/../../resources/horlane-chime.wav")
DURING_S=${DURING_S:-6}
for tool in pulseaudio pactl python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 77; }
done
[[ -x $PLAYER ]] || { echo "build bench_sound_player first" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/horlane-sound-bench.XXXXXX")
SERVER=
cleanup() {
  [[ -n $SERVER ]] && kill "$SERVER" 2>/dev/null && wait "$SERVER" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
log() { echo "[sound bench] $*" >&2; }

export HOME=$WORK XDG_RUNTIME_DIR=$WORK
pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --log-level=error \
  -L "module-null-sink sink_name=bench" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$WORK/native" >"$WORK/pulse.log" 2>&1 &
SERVER=$!
export PULSE_SERVER=unix:$WORK/native
for ((i = 0; i < 200; i++)); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null || { log "the sound server did not start"; exit 1; }

log "making the sounds"
# A song: ten minutes of a tone that rises and falls, all of it written out.
python3 - "$WORK/song.wav" <<'PY'
import math, struct, sys
rate, seconds = 44100, 600
second = bytearray()
for i in range(rate):
    v = int(9000 * math.sin(2 * math.pi * (330 + 110 * math.sin(i / rate * math.pi)) * i / rate))
    second += struct.pack('<hh', v, v)
data = len(second) * seconds
with open(sys.argv[1], 'wb') as f:
    f.write(b'RIFF' + struct.pack('<I', 36 + data) + b'WAVE')
    f.write(b'fmt ' + struct.pack('<IHHIIHH', 16, 1, 2, rate, rate * 4, 4, 16))
    f.write(b'data' + struct.pack('<I', data))
    for _ in range(seconds):
        f.write(second)
PY
# 1 GiB of samples claimed and held, in a sparse file: silence that costs no disk.
python3 - "$WORK/sparse.wav" <<'PY'
import struct, sys
rate, data = 44100, 1 << 30
with open(sys.argv[1], 'wb') as f:
    f.write(b'RIFF' + struct.pack('<I', 36 + data) + b'WAVE')
    f.write(b'fmt ' + struct.pack('<IHHIIHH', 16, 1, 2, rate, rate * 4, 4, 16))
    f.write(b'data' + struct.pack('<I', data))
    f.truncate(44 + data)
PY
ls -ls "$WORK"/*.wav >&2
declare -A FILE=([chime]=$CHIME [song]=$WORK/song.wav [sparse]=$WORK/sparse.wav)
KINDS=(chime song sparse)

rss_kb() { awk '$1 == "VmRSS:" {print $2}' "/proc/$1/status"; }
playing() { pactl list short sink-inputs | grep -c . || true; }
# ask LINE: sends a command to the player and waits for its answer.
ask() {
  local answer
  echo "$1" >&"${P[1]}"
  read -r -t 30 answer <&"${P[0]}" || { log "the player did not answer '$1'"; exit 1; }
}
# wait_quiet: until nothing plays on the sound server, then a second more.
wait_quiet() {
  local i
  for ((i = 0; i < 600; i++)); do (($(playing) == 0)) && break; sleep 0.1; done
  (($(playing) == 0)) || { log "a sound went on playing"; exit 1; }
  sleep 1
}

# one_run KIND: BEFORE, DURING and AFTER in kB.
one_run() {
  local kind=$1 ready pid t rss
  coproc P { exec "$PLAYER" "$MODULE" "$CHIME" 2>>"$WORK/player.log"; }
  pid=$P_PID
  read -r -t 60 ready <&"${P[0]}" || { log "the player did not start"; exit 1; }
  [[ $ready == "ready 1" ]] || { log "no sound device: $ready"; exit 1; }
  sleep 1
  BEFORE=$(rss_kb "$pid")
  ask "play ${FILE[$kind]}"
  DURING=$BEFORE
  # The chime is sampled until it has played; the long ones for their first seconds.
  for ((t = 0; t < DURING_S * 10; t++)); do
    sleep 0.1
    rss=$(rss_kb "$pid")
    ((rss > DURING)) && DURING=$rss
    [[ $kind == chime ]] && ((t > 5)) && (($(playing) == 0)) && break
  done
  [[ $kind != chime ]] && ask "play $CHIME"
  wait_quiet
  AFTER=$(rss_kb "$pid")
  ask quit
  for ((t = 0; t < 100; t++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { log "the player did not end; killed"; kill -KILL "$pid"; }
  wait "$pid" 2>/dev/null || true
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
declare -A before during after
for ((r = 1; r <= RUNS; r++)); do
  for kind in "${KINDS[@]}"; do
    one_run "$kind"
    log "run $r $kind: before $BEFORE kB, during $DURING kB, after $AFTER kB"
    before[$kind]+="$BEFORE " during[$kind]+="$DURING " after[$kind]+="$AFTER "
  done
done

m() { tr ' ' '\n' <<<"$1" | grep . | median; }
chime_during=$(m "${during[chime]}")
chime_after=$(m "${after[chime]}")
echo "module: $MODULE.so"
printf '%-7s %10s %10s %10s %14s %7s %13s   (kB, medians of %d runs)\n' \
  sound before during after "during-chime" ratio "after-chime" "$RUNS"
for kind in "${KINDS[@]}"; do
  b=$(m "${before[$kind]}") d=$(m "${during[$kind]}") a=$(m "${after[$kind]}")
  awk -v k="$kind" -v b="$b" -v d="$d" -v a="$a" -v cd="$chime_during" -v ca="$chime_after" \
    'BEGIN {printf "%-7s %10d %10d %10d %+14d %7.2f %+13d\n", k, b, d, a, d - cd, d / cd, a - ca}'
done
