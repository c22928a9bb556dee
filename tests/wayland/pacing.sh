#!/bin/sh
# The wayland host's pacing on sway (compositor.sh, outputs of 60 Hz): run mode wakes its main
# thread about once a frame, at the default 10 ms tick and at --tick=1, and at --tick=1 every
# step is still taken (the passes are as long as the headless host's at the screen's size).
#
#   tests/wayland/pacing.sh PATH/TO/zanto PATH/TO/zanto_test_pointer
#
# The wakes are the main thread's voluntary context switches (it sleeps only in its waits) over
# 3 s once the run has settled; the bound, 90 a second (1.5 a frame), is well above the 60 to 65
# of one wake a frame and well below what a wake for each tick or for each of the compositor's
# events gives (about 150 at --tick=1 when the frames' steps were taken on two or three wakes).
# Exit code 2 (skipped): a tool is missing.
set -u

me="pacing.sh"
zanto=${1:?usage: pacing.sh PATH/TO/zanto PATH/TO/zanto_test_pointer}
pointer=${2:?usage: pacing.sh PATH/TO/zanto PATH/TO/zanto_test_pointer}
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-wayland-pacing.XXXXXX") || exit 2
. "$(dirname "$0")/compositor.sh"
own_compositor sway
program=$(give_client "$zanto")
# The screen is the output at the origin.
read -r _ width height _ <"$work/outputs.txt"

fail=0
problem() {
    fail=1
    echo "$me: $*" >&2
}
# The main thread's voluntary context switches so far.
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status"; }
# The mean time between the passes' starts in a trace, in ms.
pass_ms() {
    awk '$2 == "sound-start" { if (n++ == 0) first = $1; last = $1 }
         END { if (n > 2) printf "%d\n", (last - first) / (n - 1) + 0.5; else print 0 }' "$1"
}

for tick in 10 1; do
    spawn_client "$work/zanto-$tick.out" "$program" --backend=wayland --root="$work/drive_c" --tick=$tick \
        --run-for=8000 --trace="$work/trace-$tick.txt" /s
    pid=$spawned
    sleep 3
    before=$(switches "$pid")
    sleep 3
    after=$(switches "$pid")
    if [ -z "$before" ] || [ -z "$after" ]; then
        problem "the saver ended early at --tick=$tick"
        cat "$work/zanto-$tick.out" >&2
        continue
    fi
    wakes=$(((after - before) / 3))
    echo "$me: --tick=$tick: the main thread woke $wakes times a second"
    [ "$wakes" -le 90 ] || problem "--tick=$tick: the main thread woke $wakes times a second, more than 1.5 a frame"
    for _ in $(seq 50); do running "$pid" || break; sleep 0.1; done
done

# Every step at --tick=1: the passes as long as the headless host's, within a refresh or so.
"$zanto" --backend=headless --screen="${width}x${height}" --root="$work/headless_c" --tick=1 --run-for=3000 \
    --trace="$work/headless.txt" /s
want=$(pass_ms "$work/headless.txt")
got=$(pass_ms "$work/trace-1.txt")
echo "$me: --tick=1: a pass every $got ms on sway, every $want ms headless (0: fewer than three passes)"
if [ "$want" -eq 0 ] || [ "$got" -lt $((want * 95 / 100)) ] || [ "$got" -gt $((want * 105 / 100)) ]; then
    problem "--tick=1: a pass every $got ms on sway against $want ms headless: steps were dropped or added"
fi
[ "$fail" -eq 0 ] && echo "$me: passed"
exit "$fail"
