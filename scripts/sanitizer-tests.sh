#!/usr/bin/env bash
# Builds the tests with one sanitizer and runs every test without the wine label there (the
# Windows programs under wine are not instrumented).
#   bash scripts/sanitizer-tests.sh asan|tsan [ctest arguments...]
# asan: AddressSanitizer and UBSan into build-asan (or $ZQ_ASAN_BUILD_DIR), -DZQ_ASAN=ON;
# tsan: ThreadSanitizer into build-tsan (or $ZQ_TSAN_BUILD_DIR), -DZQ_TSAN=ON. Without benchmarks.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
case "${1:-}" in
    asan) build="${ZQ_ASAN_BUILD_DIR:-$here/build-asan}" option=-DZQ_ASAN=ON ;;
    tsan) build="${ZQ_TSAN_BUILD_DIR:-$here/build-tsan}" option=-DZQ_TSAN=ON ;;
    *)
        echo "usage: $0 asan|tsan [ctest arguments...]" >&2
        exit 2
        ;;
esac
shift
bash "$here/scripts/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$option" \
        -DZQ_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --parallel "${ZQ_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
# The instrumented programs are slow; tests against a real window manager (x11) run one at a time
# after the others, so their waits for the window manager are not starved, and one of them that
# still misses a wait runs once more.
status=0
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -LE 'wine|x11' "$@" || status=$?
ctest --test-dir "$build" --output-on-failure -L x11 -LE wine --repeat until-pass:2 "$@" || status=$?
exit "$status"
