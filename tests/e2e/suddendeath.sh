#!/usr/bin/env bash
# Sudden death while saving: the program is told to stop (TERM, which saves) and then killed
# (KILL) at random moments, SUDDEN_DEATH_ROUNDS times (200 unless set; on a machine so loaded
# that they would not fit in SUDDEN_DEATH_SECONDS, 150 unless set, as many as fit there, and
# never fewer than 40). Horlane.ini must
# always be the old file or the new one whole, never a mix, empty or missing; a temporary
# file a killed save leaves behind is gone after the next save that completes.
# One X server serves every round, and each file is complete, so no welcome dialog waits.
source "$(dirname "$0")/lib.sh"

ROUNDS=${SUDDEN_DEATH_ROUNDS:-200}
BUDGET_MS=$((${SUDDEN_DEATH_SECONDS:-150} * 1000))
MIN_ROUNDS=$((ROUNDS < 40 ? ROUNDS : 40))
start_x
app=$WORK/app
install_app "$app"
ini=$app/Horlane.ini
old=$WORK/old.ini
new=$WORK/new.ini

# prepare ROUND: the file the round starts from (old) and the one its save writes (new).
# The window's place changes every round; the old file spells its top as "<n>.0", which
# reads as n and is written back as "<n>", so the two always differ.
prepare() {
  local top=$((($1 % 37 + 3) * 150)) left=$((($1 % 41 + 3) * 150))
  expected_ini "$top" "$left" >"$new"
  sed "s/^Top=$top\r\$/Top=$top.0\r/" "$new" >"$old"
  cmp -s "$old" "$new" && fail "round $1: the old and the new file are alike"
  cp "$old" "$ini"
}

leftovers() { find "$app" -maxdepth 1 -name 'Horlane.ini.*' -printf '%f '; }
ms() { echo $(($(date +%s%N) / 1000000)); }
sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }
# spin_us N: waits N microseconds without starting a process, so a short wait stays short.
spin_us() {
  local until=$((${EPOCHREALTIME/./} + $1))
  while ((${EPOCHREALTIME/./} < until)); do :; done
}

# wait_end PID: waits for our child PID to end, to the millisecond; its exit code in EXIT_CODE.
wait_end() {
  EXIT_CODE=0
  { wait "$1"; } 2>/dev/null || EXIT_CODE=$? # no "Killed" line from the shell
  local keep=() p
  for p in "${PIDS[@]}"; do [[ $p == "$1" ]] || keep+=("$p"); done
  PIDS=("${keep[@]}")
}

# One undisturbed round measures how long the program takes to start and how long a save
# and the end take once it runs, so the random moments cover both on this machine and build.
prepare 0
t0=$(ms)
start_app "$app" calibrate
wait_clock_window "$APP_PID"
t1=$(ms)
kill -TERM "$APP_PID"
wait_end "$APP_PID"
t2=$(ms)
((EXIT_CODE == 0)) || fail "TERM ended the program with code $EXIT_CODE"
cmp -s "$ini" "$new" || fail "the undisturbed save did not write the new file"
START_MS=$((t1 - t0))
SAVE_MS=$((t2 - t1))
log "start to the clock window about ${START_MS} ms, TERM to the end ${SAVE_MS} ms"

kept_old=0 got_new=0 killed=0 ended=0 term_first=0 killed_leftovers=0
rounds_start=$(ms)
for ((round = 1; round <= ROUNDS; round++)); do
  if ((round > MIN_ROUNDS && $(ms) - rounds_start > BUDGET_MS)); then
    log "time budget spent after $((round - 1)) rounds"
    break
  fi
  prepare "$round"
  before=$(leftovers)
  start_app "$app" "round"
  pid=$APP_PID
  # Half the rounds stop a running clock and aim the KILL at the save, which comes first
  # after the TERM is seen: every other one at its first third, where writing and
  # renaming happen. The other half send the TERM anywhere in start-up (acted on once it
  # ends) and the KILL anywhere up to well after the end.
  if ((round % 4 < 2)); then
    wait_clock_window "$pid"
    kill -TERM "$pid"
    if ((round % 4 == 0)); then
      spin_us $((RANDOM * 1000 * SAVE_MS / 3 / 32768))
    else
      spin_us $((RANDOM * 2000 * SAVE_MS / 32768))
    fi
  else
    sleep_ms $((RANDOM % (START_MS + 1)))
    kill -TERM "$pid" 2>/dev/null || true
    spin_us $((RANDOM * 2000 * SAVE_MS / 32768))
  fi
  kill -KILL "$pid" 2>/dev/null || true
  wait_end "$pid"

  case $EXIT_CODE in
  0) ended=$((ended + 1)) ;;            # saved and ended before the KILL
  137) killed=$((killed + 1)) ;;        # KILL came first
  143) term_first=$((term_first + 1)) ;; # TERM before its handler: ends, saving nothing
  *) fail "round $round: the program ended with code $EXIT_CODE" ;;
  esac
  [[ -e $ini ]] || fail "round $round: Horlane.ini is missing"
  [[ -s $ini ]] || fail "round $round: Horlane.ini is empty"
  if cmp -s "$ini" "$old"; then
    kept_old=$((kept_old + 1))
  elif cmp -s "$ini" "$new"; then
    got_new=$((got_new + 1))
  else
    cp "$ini" "$OUT_DIR/round-$round.ini"
    fail "round $round: Horlane.ini is neither the old nor the new file (kept in $OUT_DIR)"
  fi
  ((EXIT_CODE == 0)) && ! cmp -s "$ini" "$new" && fail "round $round: ended without saving"
  after=$(leftovers)
  if [[ -n $after ]]; then
    # A save that completed clears them; a TERM before its handler saves nothing.
    ((EXIT_CODE != 0)) || fail "round $round saved and ended, and left: $after"
    [[ $after != "$before" ]] && killed_leftovers=$((killed_leftovers + 1))
  fi
done
log "$((round - 1)) rounds: old file kept $kept_old, new file $got_new; saved and ended $ended," \
  "killed $killed, ended by TERM before its handler $term_first;" \
  "rounds that left a temporary file $killed_leftovers"
((got_new > 0 && kept_old > 0)) || fail "the random moments never fell both before and after a save"

# The next save that completes clears what killed saves left.
prepare $((round + 1))
start_app "$app" last
wait_clock_window "$APP_PID"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 20
((EXIT_CODE == 0)) || fail "the last TERM ended the program with code $EXIT_CODE"
cmp -s "$ini" "$new" || fail "the last save did not write the new file"
[[ -z $(leftovers) ]] || fail "temporary files stay after a completed save: $(leftovers)"
log "ok"
