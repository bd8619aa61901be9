#!/usr/bin/env bash
# Builds everything and runs every test. Extra arguments go to ctest (for example: -L compiler).
# At the end: ctest's summed test time per label, then the wall time of each stage.
# ZQ_BUILT=1 says the caller has just built the folder (CI does, to start its sanitizer build
# beside these tests).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/stages.sh"
if [ "${ZQ_BUILT:-}" != 1 ]; then
    bash "$here/scripts/configure.sh"
fi
build="${ZQ_BUILD_DIR:-$here/build}"
export QT_QPA_PLATFORM=offscreen
stage_begin "tests"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@"
