#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into ./build (or $ZQ_BUILD_DIR)
# with $ZQ_JOBS jobs (all cores when unset), and tells the wall time of each stage at the end.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/stages.sh"
stage_begin "setup (packages)"
bash "$here/scripts/setup.sh"
build="${ZQ_BUILD_DIR:-$here/build}"
stage_begin "configure and build"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --parallel "${ZQ_JOBS:-$(nproc)}"
