#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer into build-tsan (or $ZQ_TSAN_BUILD_DIR) and runs every test
# without the wine label there. Extra arguments go to ctest. Not part of CI, whose time goes to the
# normal and the AddressSanitizer runs.
exec bash "$(dirname "${BASH_SOURCE[0]}")/sanitizer-tests.sh" tsan "$@"
