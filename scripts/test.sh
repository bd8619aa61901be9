#!/usr/bin/env bash
# Builds everything and runs every test. Extra arguments go to ctest (for example: -L compiler).
# At the end: ctest's summed test time per label, then the wall time of each stage.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/stages.sh"
bash "$here/scripts/configure.sh"
build="${ZQ_BUILD_DIR:-$here/build}"
export QT_QPA_PLATFORM=offscreen
stage_begin "tests"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@"
