#!/bin/sh
# Run mode follows a change of the screen's size, as xrandr makes one: the saver runs full screen
# on a nested X server (Xephyr, started -resizeable inside the display the test is given), whose
# screen takes the size of its window on that display. The test resizes Xephyr's window twice
# (to 900 x 300, then to 480 x 360) and checks each time that the trace tells of the new screen
# size, that the saver's window covers the new screen, and that a screenshot of the nested
# screen shows the formation on black within the new size (cars at the new right part after
# the widening); then that the run ends by itself with exit code 0.
#
#   tests/sdl/resize.sh PATH/TO/zanto    (with DISPLAY set)
#
# Needs Xephyr (Debian's xserver-xephyr), xdotool, xwininfo, and ImageMagick's import and convert;
# exit code 2 (skipped) without them.
set -u

zanto=${1:?usage: resize.sh PATH/TO/zanto}
[ -n "${DISPLAY:-}" ] || { echo "resize.sh: no DISPLAY" >&2; exit 2; }
. "$(dirname "$0")/desktop.sh"
need_tools resize.sh Xephyr xdotool xwininfo import convert

make_work resize
name=resize.sh
. "$(dirname "$0")/saver.sh"
fail=0
problem() { echo "$name: $*" >&2; fail=1; }

# The pointer of the outer display away from where Xephyr's window will be, so that no move of
# it over that window reaches the saver.
xdotool mousemove 1270 710 2>/dev/null

# The server picks a free display number and writes it to the pipe.
mkfifo "$work/displayfd"
Xephyr -displayfd 3 -resizeable -screen 640x480 -nolisten tcp -noreset \
    3>"$work/displayfd" >"$work/xephyr.txt" 2>&1 &
server_pid=$!
track "$server_pid"
read -r number <"$work/displayfd" || { echo "resize.sh: Xephyr did not start" >&2; exit 2; }
nested=":$number"
outer_window=""
for _ in $(seq 50); do
    # Its title names the display it first tried, which is not always the one it took.
    outer_window=$(xdotool search --name "^Xephyr on " 2>/dev/null | head -n 1)
    [ -n "$outer_window" ] && break
    sleep 0.1
done
[ -n "$outer_window" ] || { echo "resize.sh: Xephyr's window was not found" >&2; exit 2; }

trace="$work/t.txt"
DISPLAY=$nested SDL_AUDIODRIVER=dummy "$zanto" --backend=sdl --root="$work/drive_c" --trace="$trace" \
    --run-for=12000 /s >"$work/out.txt" 2>&1 &
zanto_pid=$!
track "$zanto_pid"

# Waits until a screenshot of the nested screen has size $1 x $2 and lit pixels at x >= $3, and
# checks that it is mostly black; at most 40 tries a quarter of a second apart (a pass of the
# formation takes about two seconds).
await_formation() {
    for _ in $(seq 40); do
        sleep 0.25
        kill -0 "$zanto_pid" 2>/dev/null || return 1
        import -display "$nested" -window root "$work/frame.png" 2>/dev/null || continue
        [ "$(convert "$work/frame.png" -format '%w %h' info:)" = "$1 $2" ] || continue
        right=$(count_lit "$work/frame.png" "$(($1 - $3))x$2+$3+0")
        [ "$right" -gt 0 ] || continue
        all=$(count_lit "$work/frame.png")
        echo "resize.sh: ${1}x$2 screen: $all pixels lit, $right of them at x >= $3"
        [ $((all * 4)) -lt $(($1 * $2)) ] || { problem "the ${1}x$2 screen is not mostly black"; return 1; }
        return 0
    done
    return 1
}

# The saver's window on the nested display covers $1 x $2 at 0,0.
check_window() {
    geometry=$(xwininfo -display "$nested" -name ZANTO 2>/dev/null |
        sed -n 's/^ *Absolute upper-left X: *//p; s/^ *Absolute upper-left Y: *//p; s/^ *Width: *//p; s/^ *Height: *//p' |
        tr '\n' ' ')
    [ "$geometry" = "0 0 $1 $2 " ] || problem "the saver's window is at x y width height $geometry, not 0 0 $1 $2"
}

await_formation 640 480 0 || problem "no formation on the 640x480 screen: $(cat "$work/out.txt")"
check_window 640 480

for size in 900x300 480x360; do
    width=${size%x*}
    height=${size#*x}
    xdotool windowsize "$outer_window" "$width" "$height"
    await_trace " screen-resize $size\$" || problem "the trace tells of no screen-resize $size: $(grep screen-resize "$trace" 2>/dev/null)"
    check_window "$width" "$height"
    # After the widening, cars in the part that is new; after the narrowing, cars at all.
    from=0
    [ "$width" -gt 640 ] && from=640
    await_formation "$width" "$height" "$from" || problem "no formation on the ${size} screen"
done

wait "$zanto_pid"
status=$?
zanto_pid=""
[ "$status" -eq 0 ] || problem "zanto ended with $status: $(cat "$work/out.txt")"
[ "$fail" -eq 0 ] && echo "resize.sh: the screen followed both changes"
exit "$fail"
