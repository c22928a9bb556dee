#!/bin/sh
# Run mode on a display of two monitors: an X server of its own with two 800 x 600 screens
# joined by Xinerama. The test takes screenshots of the root window while the saver runs and
# checks that each monitor (each Xinerama head) is black but for the cars, and that cars were
# seen on each of them, then that the run ends by itself with exit code 0.
#
#   tests/sdl/monitors.sh PATH/TO/zanto
#
# Needs Xvfb, xdpyinfo, and ImageMagick's import and convert.
#
# Xvfb (21.1) puts every one of its screens at 0,0, so under it the two heads lie on each other
# and the test shows only that run mode covers every head the server reports; on a server with
# the heads side by side it shows the formation crossing both. How the window spans displays
# that SDL reports apart is tested in test_sdl (SpanOfDisplays).
set -u

zanto=${1:?usage: monitors.sh PATH/TO/zanto}
. "$(dirname "$0")/desktop.sh"
need_tools monitors.sh Xvfb xdpyinfo import convert

make_work monitors

# The server picks a free display number and writes it to the pipe.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 -screen 1 800x600x24 +xinerama \
    3>"$work/displayfd" >"$work/xvfb.txt" 2>&1 &
server_pid=$!
track "$server_pid"
read -r number <"$work/displayfd" || { echo "monitors.sh: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$number"

# The heads, as "WIDTH HEIGHT X Y" lines.
xdpyinfo -ext XINERAMA | sed -n 's/^ *head #[0-9]*: \([0-9]*\)x\([0-9]*\) @ \([0-9-]*\),\([0-9-]*\).*/\1 \2 \3 \4/p' \
    >"$work/heads.txt"
heads=$(wc -l <"$work/heads.txt")
[ "$heads" -ge 2 ] || { echo "monitors.sh: the server shows $heads Xinerama heads, not 2" >&2; exit 2; }
echo "monitors.sh: heads (width height x y):"
cat "$work/heads.txt"

SDL_AUDIODRIVER=dummy "$zanto" --backend=sdl --root="$work/drive_c" --run-for=6000 /s >"$work/out.txt" 2>&1 &
zanto_pid=$!
track "$zanto_pid"

fail=0
problem() { echo "monitors.sh: $*" >&2; fail=1; }

: >"$work/seen.txt"
shots=0
for _ in $(seq 20); do
    sleep 0.25
    kill -0 "$zanto_pid" 2>/dev/null || break
    import -window root "$work/root.png" 2>/dev/null || continue
    shots=$((shots + 1))
    i=0
    while read -r w h x y; do
        i=$((i + 1))
        n=$(count_lit "$work/root.png" "${w}x${h}+${x}+${y}")
        [ $((n * 2)) -lt $((w * h)) ] || problem "head $i is not mostly black ($n of $((w * h)) pixels lit)"
        [ "$n" -gt 0 ] && echo "$i" >>"$work/seen.txt"
    done <"$work/heads.txt"
done
[ "$shots" -gt 0 ] || problem "no screenshot of the root window"
i=0
while read -r _; do
    i=$((i + 1))
    grep -qx "$i" "$work/seen.txt" || problem "no cars were seen on head $i"
done <"$work/heads.txt"

wait "$zanto_pid"
status=$?
zanto_pid=""
[ "$status" -eq 0 ] || problem "zanto ended with $status: $(cat "$work/out.txt")"
exit "$fail"
