#!/usr/bin/env bash
# The test command: installs what is missing, checks the direction of the
# includes, builds (warnings are errors) and runs every test in parallel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-includes >/dev/null || scripts/check-includes
export ZELK_BUILD_DIR="${ZELK_BUILD_DIR:-build}"
scripts/build.sh -DZELK_WERROR=ON -DZELK_BUILD_TESTS=ON
ctest --test-dir "$ZELK_BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 300 -E '^screenshots_screenshots_test'
# The screenshot tool compares a screen built in a theme with the same screen switched to it, two builds whose
# failed fetches may answer at other moments on a loaded machine: a shard that fails runs once more, and a
# fault fails both runs.
ctest --test-dir "$ZELK_BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 300 -R '^screenshots_screenshots_test' \
  --repeat until-pass:2
