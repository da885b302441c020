#!/usr/bin/env bash
# Configures and builds Horlane into build/ (or $HORLANE_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${HORLANE_BUILD_DIR:-build}
# HORLANE_CMAKE_ARGS: more options, e.g. -DHORLANE_SANITIZE=ON (scripts/test.sh).
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${HORLANE_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
