#!/usr/bin/env bash
# Builds the tests with one sanitizer (scripts/sanitizer-build.sh) and runs every test without the
# wine label there (the Windows programs under wine are not instrumented).
#   bash scripts/sanitizer-tests.sh asan|tsan [ctest arguments...]
# ZQ_BUILT=1 says the caller has just built the folder (CI builds it beside its first build and
# tests).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/sanitizerdir.sh"
sanitizer_dir "${1:-}"
shift
source "$here/scripts/stages.sh"
if [ "${ZQ_BUILT:-}" != 1 ]; then
    bash "$here/scripts/sanitizer-build.sh" "$sanitizer"
fi
export QT_QPA_PLATFORM=offscreen
# The instrumented programs are slow; tests against a real window manager (x11) run after the
# others, so that their waits for the window manager are not starved by them. Each has a display
# and a window manager of its own, so they run side by side.
status=0
stage_begin "$sanitizer tests"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -LE 'wine|x11' "$@" || status=$?
stage_begin "$sanitizer x11 tests"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -L x11 -LE wine "$@" \
    || status=$?
exit "$status"
