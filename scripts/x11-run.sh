#!/usr/bin/env bash
# Runs one test program on a private X server (Xvfb) with a window manager (openbox), where
# window activation and keyboard focus behave as on a user's desktop.
#   bash scripts/x11-run.sh <test executable> [arguments...]
# Exits with the test's code; 77 (skipped) when Xvfb or openbox is missing, except under
# CI=true, where a missing tool is a failure. scripts/setup.sh installs them.
set -u

if [ "${1:-}" = "--inside" ]; then
    # On the new display: the window manager first, then the test. ZQ_X11_RUN tells the test
    # support to run the Windows programs and the inspector on this display as well.
    shift
    export ZQ_X11_RUN=1
    unset WAYLAND_DISPLAY
    wmlog="$(mktemp)"
    openbox --sm-disable > "$wmlog" 2>&1 &
    wm=$!
    # The test needs the window manager up (activation, Alt+F4): on a machine whose every core
    # is busy its start can take many seconds, so wait for it as long as it lives, and fail
    # rather than run the test without it.
    up=""
    for _ in $(seq 1200); do
        # Bounded: one xprop was seen waiting for ever for the server's answer to its connection.
        if timeout 10 xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; then
            up=1
            break
        fi
        kill -0 "$wm" 2> /dev/null || break
        sleep 0.1
    done
    if [ -z "$up" ]; then
        echo "x11-run: the window manager (openbox) did not start; it said:" >&2
        cat "$wmlog" >&2
        rm -f "$wmlog"
        kill "$wm" 2> /dev/null
        exit 1
    fi
    rm -f "$wmlog"
    QT_QPA_PLATFORM=xcb "$@"
    rc=$?
    kill "$wm" 2> /dev/null
    wait "$wm" 2> /dev/null
    exit "$rc"
fi

if [ $# -lt 1 ]; then
    echo "usage: $0 <test executable> [arguments...]" >&2
    exit 2
fi

missing=""
for tool in Xvfb openbox xprop; do
    command -v "$tool" > /dev/null || missing="$missing $tool"
done
if [ -n "$missing" ]; then
    if [ "${CI:-}" = "true" ]; then
        echo "x11-run: missing:$missing (bash scripts/setup.sh installs them)" >&2
        exit 1
    fi
    echo "x11-run: skipped, missing:$missing (bash scripts/setup.sh installs them)" >&2
    exit 77
fi

# The server picks a free display itself and writes its number to descriptor 3 once it listens:
# no race with another server starting at the same moment for a number (xvfb-run -a lost it now
# and then, and was started again).
# -noreset, as the tests' own displays have it: the server stays as it is when its last client
# leaves, which the first xprop below can be before openbox has connected.
number="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3> "$number" > /dev/null 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null' EXIT
trap 'exit 143' TERM INT HUP
display=""
for _ in $(seq 300); do
    if [ "$(wc -l < "$number")" -ge 1 ]; then
        display="$(head -n 1 "$number")"
        break
    fi
    kill -0 "$server" 2> /dev/null || break
    sleep 0.1
done
rm -f "$number"
if [ -z "$display" ]; then
    echo "x11-run: Xvfb did not start" >&2
    exit 1
fi
DISPLAY=":$display" bash "${BASH_SOURCE[0]}" --inside "$@"
exit $?
