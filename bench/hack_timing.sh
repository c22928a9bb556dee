#!/bin/sh
# How quickly the saver starts and ends in hack mode, as a screen locker sees it: the time from
# starting the program to its first frame in the window it was handed (the first animation
# step, which the trace tells), and from SIGTERM to the end of the process. Several runs; each
# line gives both in milliseconds.
#
#   bench/hack_timing.sh PATH/TO/zanto PATH/TO/zanto_test_window [RUNS]   (with DISPLAY set)
set -u
zanto=${1:?usage: hack_timing.sh PATH/TO/zanto PATH/TO/zanto_test_window [RUNS]}
maker=${2:?usage: hack_timing.sh PATH/TO/zanto PATH/TO/zanto_test_window [RUNS]}
runs=${3:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-timing.XXXXXX") || exit 2
"$maker" 640x480 >"$work/id.txt" &
maker_pid=$!
trap 'kill "$maker_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do window=$(head -n 1 "$work/id.txt" 2>/dev/null); [ -n "$window" ] && break; sleep 0.1; done
ms() { date +%s%3N; }
for run in $(seq "$runs"); do
    rm -f "$work/trace.txt"
    start=$(ms)
    XSCREENSAVER_WINDOW=$window "$zanto" --root="$work/drive_c" --trace="$work/trace.txt" -root 2>/dev/null &
    pid=$!
    while ! grep -q sound-start "$work/trace.txt" 2>/dev/null; do sleep 0.002; done
    first=$(ms)
    sleep 0.3
    term=$(ms)
    kill -TERM "$pid"
    wait "$pid"
    gone=$(ms)
    echo "run $run: first frame after $((first - start)) ms, exit $((gone - term)) ms after SIGTERM"
done
