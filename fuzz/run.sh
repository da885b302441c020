#!/usr/bin/env bash
# Builds the two libFuzzer targets with clang into build-fuzz/ and runs each on the committed
# seed corpus for SECONDS (default 600). Not part of the test command.
#   fuzz_profile   the profile file: reads and writes of any section, key and value
#   fuzz_settings  the whole settings load -> save -> load
# Usage: bash fuzz/run.sh [SECONDS] [TARGET...]
# The grown corpus stays in build-fuzz/fuzz-corpus/; a failing input is written to
# build-fuzz/fuzz-findings/TARGET/. Commit each one to fuzz/regressions/TARGET/, where
# tests/fuzz replays it in every test run.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-600}
shift || true
TARGETS=("$@")
((${#TARGETS[@]})) || TARGETS=(profile settings)
BUILD=${HORLANE_FUZZ_BUILD_DIR:-build-fuzz}

command -v clang++ >/dev/null || { echo "clang++ is missing: run scripts/install-deps.sh" >&2; exit 1; }
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DHORLANE_FUZZ=ON -DBUILD_TESTING=OFF -DHORLANE_PCH=OFF >/dev/null
cmake --build "$BUILD" --target "${TARGETS[@]/#/fuzz_}"

status=0
for target in "${TARGETS[@]}"; do
  corpus=$BUILD/fuzz-corpus/$target
  findings=$BUILD/fuzz-findings/$target
  mkdir -p "$corpus" "$findings"
  echo "== fuzz_$target for ${SECONDS_EACH}s"
  # Leaks are looked for by the sanitizer build of the tests; here they would only slow us.
  ASAN_OPTIONS=detect_leaks=0 "$BUILD/fuzz_$target" "$corpus" "fuzz/corpus/$target" \
    -dict=fuzz/horlane.dict -max_len=4096 -max_total_time="$SECONDS_EACH" \
    -artifact_prefix="$findings/" -print_final_stats=1 2>&1 | tee "$BUILD/fuzz-$target.log" |
    grep -E '^(#[0-9]+ +(INITED|DONE)|stat::|==[0-9]+==|SUMMARY|artifact_prefix|Test unit written)' ||
    true
  if ls "$findings"/* >/dev/null 2>&1; then
    echo "fuzz_$target found failing inputs: $(ls "$findings")"
    status=1
  fi
  echo "corpus: $(ls "$corpus" | wc -l) inputs"
done
exit $status
