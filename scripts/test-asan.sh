#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UBSan into build-asan (or $ZQ_ASAN_BUILD_DIR) and runs
# every test without the wine label there (the Windows programs under wine are not instrumented).
# Extra arguments go to ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/setup.sh"
build="${ZQ_ASAN_BUILD_DIR:-$here/build-asan}"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_ASAN=ON \
        -DZQ_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -LE wine "$@"
