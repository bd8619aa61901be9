#!/usr/bin/env bash
# Builds the tests with one sanitizer and runs every test without the wine label there (the
# Windows programs under wine are not instrumented).
#   bash scripts/sanitizer-tests.sh asan|tsan [ctest arguments...]
# asan: AddressSanitizer and UBSan into build-asan (or $ZQ_ASAN_BUILD_DIR), -DZQ_ASAN=ON;
# tsan: ThreadSanitizer into build-tsan (or $ZQ_TSAN_BUILD_DIR), -DZQ_TSAN=ON. Without benchmarks,
# with the folder libraries shared (-DZQ_SHARED_LIBS=ON).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitizer="${1:-}"
case "$sanitizer" in
    asan) build="${ZQ_ASAN_BUILD_DIR:-$here/build-asan}" option=-DZQ_ASAN=ON ;;
    tsan) build="${ZQ_TSAN_BUILD_DIR:-$here/build-tsan}" option=-DZQ_TSAN=ON ;;
    *)
        echo "usage: $0 asan|tsan [ctest arguments...]" >&2
        exit 2
        ;;
esac
shift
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
export QT_QPA_PLATFORM=offscreen
# The instrumented programs are slow; tests against a real window manager (x11) run one at a time
# after the others, so their waits for the window manager are not starved.
status=0
stage_begin "$sanitizer tests"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -LE 'wine|x11' "$@" || status=$?
stage_begin "$sanitizer x11 tests"
ctest --test-dir "$build" --output-on-failure -L x11 -LE wine "$@" || status=$?
exit "$status"
