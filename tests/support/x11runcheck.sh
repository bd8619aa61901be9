#!/usr/bin/env bash
# Checks that scripts/x11-run.sh skips (77) when the window manager is not on PATH and fails
# under CI=true instead, so a machine without the tools never passes x11 tests silently.
set -u
runner="$1"
bin="$(mktemp -d)"
trap 'rm -rf "$bin"' EXIT
# Everything the runner may need except openbox.
for tool in Xvfb mktemp rm sleep; do
    path="$(command -v "$tool")" && ln -s "$path" "$bin/$tool"
done
env -u CI PATH="$bin" /bin/bash "$runner" /bin/true 2> /dev/null
skipped=$?
env CI=true PATH="$bin" /bin/bash "$runner" /bin/true 2> /dev/null
failed=$?
echo "without openbox: $skipped (want 77); under CI=true: $failed (want 1)"
[ "$skipped" -eq 77 ] && [ "$failed" -eq 1 ]
