#!/usr/bin/env bash
# Start time of the IDE against its floor: bench/bench_mainwindow_start (which starts bin/zelqora
# and a bare QMainWindow the same way, alternately, and prints ours, the floor and their ratio)
# under xvfb-run with openbox, on a display of its own.
#   bash bench/ide_start.sh [build folder] [benchmark options]
set -eu
build="${1:-build}"
shift || true
bench="$(cd "$build" && pwd)/bench/bench_mainwindow_start"
[ -x "$bench" ] || { echo "ide_start: $bench missing (build the target bench_mainwindow_start)" >&2; exit 2; }
[ -x "$(cd "$build" && pwd)/bin/zelqora" ] || { echo "ide_start: bin/zelqora missing (build the target zelqora)" >&2; exit 2; }
for tool in xvfb-run openbox xprop; do
    command -v "$tool" > /dev/null || { echo "ide_start: missing $tool" >&2; exit 77; }
done

inner="$(mktemp)"
trap 'rm -f "$inner"' EXIT
cat > "$inner" <<'INNER'
set -u
bench="$1"
shift
openbox --sm-disable > /dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.1
done
"$bench" "$@"
code=$?
kill "$wm" 2> /dev/null
exit $code
INNER
xvfb-run -a -s "-screen 0 1600x1200x24" bash "$inner" "$bench" "$@"
