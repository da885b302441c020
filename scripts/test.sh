#!/usr/bin/env bash
# Installs what the build and tests need, builds Horlane and runs every test; then builds
# it again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the tests on that
# build too (the packaging checks only once: they read files, not our code). The sanitizer
# build leaves out the benchmarks, which no test runs.
set -euo pipefail
cd "$(dirname "$0")/.."
# Tests run side by side, two at a time: each end-to-end test has an X server, a home and
# copies of the program of its own, and those that share a file hold a resource lock.
JOBS=${HORLANE_TEST_JOBS:-2}
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${HORLANE_BUILD_DIR:-build}
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 300 -j "$JOBS" "$@"

SANITIZE_DIR=${HORLANE_SANITIZE_BUILD_DIR:-build-asan}
HORLANE_BUILD_DIR=$SANITIZE_DIR HORLANE_CMAKE_ARGS="-DHORLANE_SANITIZE=ON -DHORLANE_BENCHMARKS=OFF" \
  bash scripts/build.sh
source tests/sanitizers/env.sh
ctest --test-dir "$SANITIZE_DIR" --output-on-failure --timeout 600 -j "$JOBS" \
  --label-exclude 'install|format' "$@"
