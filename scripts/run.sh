#!/usr/bin/env bash
# Builds everything and starts the IDE.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/configure.sh"
build="${ZQ_BUILD_DIR:-$here/build}"
exec "$build/bin/zelqora" "$@"
