#!/bin/sh
# Run mode reads the X connection about once a frame: on a display of its own, once start-up is
# over (from 1.5 s to 4 s after the start), the saver's main thread wakes about once a refresh
# (each wake the end of a wait in poll()) and reads the connection (recvmsg) at most twice a
# wake, as strace counts them. The present sends its requests without Xlib's reads and takes the
# server's answer with one read on the next frame's wake; SDL pumps only when something came.
# The run ends by itself (--run-for) with exit code 0.
#
#   tests/sdl/reads.sh PATH/TO/zanto
#
# Needs Xvfb and strace. Exit code 2: something missing (skipped).
set -u

zanto=${1:?usage: reads.sh PATH/TO/zanto}
name=reads.sh
. "$(dirname "$0")/desktop.sh"
need_tools "$name" Xvfb strace

make_work reads
own_display "$name" 1280x720x24

# strace follows every thread and process; SDL would start a session bus of its own, which
# outlives the saver and which strace would wait for.
DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent SDL_AUDIODRIVER=dummy \
    strace -f --seccomp-bpf -tt -e trace=recvmsg,poll -o "$work/calls.txt" \
    "$zanto" --backend=sdl --root="$work/drive_c" --run-for=4500 /s >"$work/out.txt" 2>&1
status=$?
[ "$status" -eq 0 ] || { echo "$name: exit code $status: $(cat "$work/out.txt")" >&2; exit 1; }

# Lines "PID HH:MM:SS.UUUUUU call(...) = ...", the main thread's being the first's. A wait is a
# poll() with a timeout other than 0 that is not xcb's wait to write (POLLOUT).
counts=$(awk -v from=1.5 -v to=4.0 '
    function secs(t, a) { split(t, a, ":"); return a[1] * 3600 + a[2] * 60 + a[3] }
    NR == 1 { main = $1; start = secs($2) }
    $1 != main { next }
    { t = secs($2) - start }
    t < from || t >= to { next }
    $3 ~ /^recvmsg\(/ { reads++ }
    $3 ~ /^poll\(/ && $0 !~ /POLLOUT/ {
        call = $0; sub(/\) +=.*/, "", call); n = split(call, arg, ", ")
        if (arg[n] + 0 != 0) wakes++
    }
    END { print reads + 0, wakes + 0 }' "$work/calls.txt")
reads=${counts% *}
wakes=${counts#* }
echo "$name: $reads reads of the X connection in $wakes wakes"
fail=0
# About 150 refreshes at 60 Hz: far fewer wakes would mean that the saver was not animating.
[ "$wakes" -ge 100 ] || { echo "$name: only $wakes wakes in 2.5 s" >&2; fail=1; }
[ "$reads" -le $((2 * wakes)) ] || { echo "$name: more than 2 reads a wake" >&2; fail=1; }
exit "$fail"
