#!/usr/bin/env bash
# Start time of the IDE: bin/zelqora started under xvfb-run (with openbox) until xdotool finds its
# window viewable (asked every 10 ms); the median of five cold starts, in seconds. Goal: under 1 s.
#   bash bench/ide_start.sh [build folder]
set -eu
build="${1:-build}"
exe="$(cd "$build" && pwd)/bin/zelqora"
[ -x "$exe" ] || { echo "ide_start: $exe missing (build the target zelqora)" >&2; exit 2; }
for tool in xvfb-run openbox xdotool; do
    command -v "$tool" > /dev/null || { echo "ide_start: missing $tool" >&2; exit 77; }
done

inner="$(mktemp)"
cat > "$inner" <<'INNER'
set -u
exe="$1"
openbox --sm-disable > /dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.1
done
times=()
for run in 1 2 3 4 5; do
    home="$(mktemp -d)"
    start=$(date +%s.%N)
    HOME="$home" DA_ZOR_SKIP_CHANGELOG_WELCOME=1 QT_QPA_PLATFORM=xcb "$exe" > /dev/null 2>&1 &
    ide=$!
    # The plus signs of the title are escaped: xdotool takes the name as a regular expression.
    # Asked every 10 ms: "search --sync" looks twice a second, so its times came in steps of
    # half a second.
    until xdotool search --onlyvisible --name '^Z\+\+ Zelqora 全中文可视化开发环境$' \
        > /dev/null 2>&1; do
        kill -0 "$ide" 2> /dev/null || { echo "ide_start: zelqora ended before its window showed" >&2; exit 1; }
        sleep 0.01
    done
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
    kill "$ide" 2> /dev/null
    wait "$ide" 2> /dev/null
    rm -rf "$home"
    echo "run $run: ${times[-1]} s"
done
kill "$wm" 2> /dev/null
printf '%s\n' "${times[@]}" | sort -n | sed -n 3p | sed 's/^/median: /; s/$/ s/'
INNER
xvfb-run -a -s "-screen 0 1600x1200x24" bash "$inner" "$exe"
rm -f "$inner"
