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
