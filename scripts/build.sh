#!/usr/bin/env bash
# Configures and builds into ./build (or $ZELK_BUILD_DIR). Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${ZELK_BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ "$#" -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
cmake --build "$BUILD_DIR" -- -k 0 | grep -v '^\[' || true
test "${PIPESTATUS[0]}" -eq 0
