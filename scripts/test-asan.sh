#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UBSan into build-asan (or $ZQ_ASAN_BUILD_DIR) and runs
# every test without the wine label there. Extra arguments go to ctest.
exec bash "$(dirname "${BASH_SOURCE[0]}")/sanitizer-tests.sh" asan "$@"
