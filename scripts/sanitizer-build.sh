#!/usr/bin/env bash
# Builds the tests with one sanitizer, without running them (scripts/sanitizer-tests.sh runs them).
#   bash scripts/sanitizer-build.sh asan|tsan
# asan: AddressSanitizer and UBSan into build-asan (or $ZQ_ASAN_BUILD_DIR), -DZQ_ASAN=ON;
# tsan: ThreadSanitizer into build-tsan (or $ZQ_TSAN_BUILD_DIR), -DZQ_TSAN=ON. Without benchmarks,
# with the folder libraries shared (-DZQ_SHARED_LIBS=ON).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/sanitizerdir.sh"
sanitizer_dir "${1:-}"
source "$here/scripts/stages.sh"
stage_begin "$sanitizer setup (packages)"
bash "$here/scripts/setup.sh"
stage_begin "$sanitizer configure and build"
# The folder libraries are shared here (ZQ_SHARED_LIBS): statically, every instrumented test
# program carried its own copy of them, and their links were most of the build. A folder
# configured before that is configured again.
if [ ! -f "$build/build.ninja" ] || ! grep -q '^ZQ_SHARED_LIBS:BOOL=ON$' "$build/CMakeCache.txt"; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$option" \
        -DZQ_SHARED_LIBS=ON -DZQ_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --parallel "${ZQ_JOBS:-$(nproc)}"
