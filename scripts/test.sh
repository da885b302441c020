#!/usr/bin/env bash
# Installs what the build and tests need, builds Horlane and runs every test; then builds
# everything again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the tests
# on that build too (the packaging checks only once: they read files, not our code).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${HORLANE_BUILD_DIR:-build}
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 300 "$@"

SANITIZE_DIR=${HORLANE_SANITIZE_BUILD_DIR:-build-asan}
HORLANE_BUILD_DIR=$SANITIZE_DIR HORLANE_CMAKE_ARGS=-DHORLANE_SANITIZE=ON bash scripts/build.sh
source tests/sanitizers/env.sh
ctest --test-dir "$SANITIZE_DIR" --output-on-failure --timeout 600 --label-exclude 'install|format' "$@"
