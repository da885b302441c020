#!/usr/bin/env bash
# Installs what the build and tests need, builds Horlane and runs every test; then builds
# it again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the tests on that
# build too (the packaging checks only once: they read files, not our code). The sanitizer
# build leaves out the benchmarks, which no test runs.
set -euo pipefail
cd "$(dirname "$0")/.."
# The unit and widget tests run side by side, two at a time (HORLANE_TEST_JOBS): each keeps
# its files in a folder of its own. The end-to-end tests run one at a time, as before: on a
# loaded two-core machine two of them at once ran past their deadlines.
JOBS=${HORLANE_TEST_JOBS:-2}
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${HORLANE_BUILD_DIR:-build}

# run_tests DIR TIMEOUT EXCLUDE [ctest options...]: the unit tests in parallel, then the
# end-to-end tests in order, neither with the labels matching EXCLUDE; both parts always
# run, and either failing fails the whole.
run_tests() {
  local dir=$1 timeout=$2 exclude=$3 rc=0
  shift 3
  ctest --test-dir "$dir" --output-on-failure --timeout "$timeout" -j "$JOBS" \
    --label-exclude "e2e${exclude:+|$exclude}" "$@" || rc=1
  ctest --test-dir "$dir" --output-on-failure --timeout "$timeout" --label-regex e2e \
    ${exclude:+--label-exclude "$exclude"} "$@" || rc=1
  return $rc
}

run_tests "$BUILD_DIR" 300 "" "$@"

SANITIZE_DIR=${HORLANE_SANITIZE_BUILD_DIR:-build-asan}
HORLANE_BUILD_DIR=$SANITIZE_DIR HORLANE_CMAKE_ARGS="-DHORLANE_SANITIZE=ON -DHORLANE_BENCHMARKS=OFF" \
  bash scripts/build.sh
source tests/sanitizers/env.sh
run_tests "$SANITIZE_DIR" 600 'install|format' "$@"
