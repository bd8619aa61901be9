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
# The folder libraries are shared in this build folder (ZQ_SHARED_LIBS): some 290 test programs
# each linked its own copy of every object it reaches, a tenth of the build's work. A folder
# configured before that is configured again.
if [ ! -f "$build/build.ninja" ] || ! grep -q '^ZQ_SHARED_LIBS:BOOL=ON$' "$build/CMakeCache.txt"; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_SHARED_LIBS=ON >/dev/null
fi
cmake --build "$build" --parallel "${ZQ_JOBS:-$(nproc)}"
