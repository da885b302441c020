# Sourced by the benchmarks after start_x. Map events on the root window arrive as xev
# lines, read as they come: no polling delay. Returns once xev listens.
coproc XEV { exec stdbuf -oL xev -root -event substructure; }
PIDS+=("$XEV_PID")
drain_events() { while read -r -t 0.05 _ <&"${XEV[0]}"; do :; done; }

# xev prints nothing until an event comes: it listens once it reports a window we map
# (again, should the first one come before it listened).
xev_ready() {
  local line probe
  xlogo -geometry 20x20 >/dev/null 2>&1 &
  probe=$!
  PIDS+=("$probe")
  while read -r -t 1 line <&"${XEV[0]}"; do
    [[ $line == MapNotify* ]] && break
  done
  kill "$probe"
  wait_exit "$probe" 10
  [[ $line == MapNotify* ]]
}
wait_for 20 "xev to listen" xev_ready
drain_events

# start_mapped NAME COMMAND...: starts COMMAND in $app and waits until one of its windows is
# mapped: APP_PID, APP_WIN, and START_MS from start to the map. The log is $WORK/NAME.log.
start_mapped() {
  local name=$1 t0 line win="" deadline
  shift
  drain_events
  t0=$EPOCHREALTIME
  (cd "$app" && exec "$@") >"$WORK/$name.log" 2>&1 &
  APP_PID=$!
  PIDS+=("$APP_PID")
  deadline=$((SECONDS + 120))
  # Under callgrind a start takes seconds without a single event.
  while ((SECONDS < deadline)); do
    read -r -t 1 line <&"${XEV[0]}" || continue
    # "event 0x..., window 0x..., override NO" follows each "MapNotify event" line.
    if [[ $line == "event "*", window "*", override NO" ]]; then
      START_MS=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.1f", (b - a) * 1000}')
      win=${line#*window }
      win=${win%%,*}
      break
    fi
  done
  [[ -n $win ]] || fail "$name mapped no window (log: $(tail -3 "$WORK/$name.log"))"
  APP_WIN=$win
}
