#!/usr/bin/env bash
# Configures and builds Horlane into build/ (or $HORLANE_BUILD_DIR): everything, or only the
# targets named (`bash scripts/build.sh horlane`: the program and what lies beside it).
#   --keep-config  a folder configured before is built as it is (ninja still reconfigures
#                  it when a CMakeLists.txt changed); only a new one is configured
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${HORLANE_BUILD_DIR:-build}
keep=0
if [[ ${1:-} == --keep-config ]]; then
  keep=1
  shift
fi
# HORLANE_CMAKE_ARGS: more options, e.g. -DHORLANE_SANITIZE=ON (scripts/test.sh). The run and
# the test command configure build/ with the same options, so neither rebuilds what the
# other built.
if ((!keep)) || [[ ! -f $BUILD_DIR/build.ninja ]]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${HORLANE_CMAKE_ARGS:-} >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${targets[@]}"
