#!/bin/sh
# Run mode follows the monitors that come and go while the screen keeps its size: on an X
# server of its own (Xvfb, 1600 x 600, one monitor at first, a red desktop), the test splits the
# screen into two RandR monitors while the saver runs (xrandr --setmonitor; the right one
# primary), then deletes the right one, then the left one. After each change it checks the
# windows of the saver (one over each monitor: the saver's over the primary, a black one over
# the other), that the screen took the primary's size (the trace), and on screenshots that the
# black monitor has no lit pixel while the cars run on the primary. Once the primary has moved,
# a window of another client takes the focus under the still pointer, which must not end the
# saver; at the end a move of the pointer ends it, with exit code 0.
#
#   tests/sdl/monitor_changes.sh PATH/TO/zanto PATH/TO/zanto_test_window [openbox]
#
# With openbox, under that window manager (which gives a new window the focus, as SDL does
# where there is none). Needs Xvfb, xrandr, xsetroot, xwininfo, xdotool and ImageMagick's
# import and convert (and openbox). Exit code 2: something missing (skipped).
set -u

usage="usage: monitor_changes.sh PATH/TO/zanto PATH/TO/zanto_test_window [openbox]"
zanto=${1:?$usage}
test_window=${2:?$usage}
wm=${3:-}
name=monitor_changes.sh
. "$(dirname "$0")/desktop.sh"
need_tools "$name" Xvfb xrandr xsetroot xwininfo xdotool import convert $wm

make_work monitor_changes

. "$(dirname "$0")/saver.sh"
# -noreset: the server would forget its monitors when its last client goes.
own_display "$name" 1600x600x24 -noreset
[ "$wm" = openbox ] && own_window_manager
xsetroot -solid red
[ "$(xrandr --listmonitors | sed -n 's/^Monitors: //p')" = 1 ] ||
    { echo "$name: the server starts with other monitors than one: $(xrandr --listmonitors)" >&2; exit 2; }

fail=0
problem() { echo "$name: $*" >&2; fail=1; }
left=800x600+0+0
right=800x600+800+0
# Defines monitor $1 over GEOMETRY $2 with the outputs $3 (none, or the screen's), as a
# 96-dpi monitor.
set_monitor() {
    xrandr --setmonitor "$1" "${2%%x*}/212x600/159+${2#*+}" "$3" >/dev/null 2>"$work/xrandr.txt" ||
        { echo "$name: no monitor $1: $(cat "$work/xrandr.txt")" >&2; exit 2; }
}

# The places of the saver's windows (all titled ZANTO) on the display, as WxH+X+Y, sorted, on
# one line.
places() {
    xwininfo -root -tree |
        sed -n 's/^ *0x[0-9a-f]* "ZANTO": ([^)]*)  \([0-9]*x[0-9]*\)[+-][0-9]*[+-][0-9]*  \([+-][0-9]*[+-][0-9]*\)$/\1\2/p' |
        sort | tr '\n' ' '
}
# Waits up to 5 s for the saver's windows to lie at the places $1 ... (sorted).
await_places() {
    wanted=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
    for _ in $(seq 50); do
        [ "$(places)" = "$wanted" ] && return 0
        sleep 0.1
    done
    problem "the saver's windows lie at $(places)and not at $wanted"
    return 1
}
# Screenshots for up to 10 s, until the cars showed in part $1 of the screen: part $2 (if
# given) must have no lit pixel in any of them.
await_cars() {
    for _ in $(seq 40); do
        sleep 0.25
        kill -0 "$pid" 2>/dev/null || { problem "the saver ended early: $(cat "$out")"; return 1; }
        import -window root "$work/root.png" 2>/dev/null || continue
        if [ -n "${2:-}" ]; then
            n=$(count_lit "$work/root.png" "$2")
            [ "$n" -eq 0 ] || { problem "$n pixels lit on the black monitor $2"; return 1; }
        fi
        [ "$(count_lit "$work/root.png" "$1")" -gt 0 ] && return 0
    done
    problem "no cars were seen on $1"
    return 1
}

start_saver run || { problem "the saver did not start: $(cat "$out")"; exit 1; }
await_places 1600x600+0+0
await_cars "$right"

# Split in two, the right one primary: the saver moves there, the left one goes black.
set_monitor left "$left" screen
set_monitor '*right' "$right" none
await_places "$left" "$right"
await_trace " screen-resize 800x600\$" || problem "the screen did not take the primary's size"
# Ten screenshots over more than a pass of the formation: the left one black in each.
await_cars "$right" "$left"
lit=0
for _ in $(seq 10); do
    sleep 0.25
    import -window root "$work/root.png" 2>/dev/null || continue
    n=$(count_lit "$work/root.png" "$left")
    [ "$n" -eq 0 ] || problem "$n pixels lit on the black monitor $left"
    [ "$(count_lit "$work/root.png" "$right")" -gt 0 ] && lit=$((lit + 1))
done
echo "$name: cars on the primary in $lit of 10 screenshots, the other black in each"

# Another client's window takes the focus: the pointer has not moved, and the saver runs on.
"$test_window" 300x200 >"$work/other.txt" &
other=$!
track "$other"
for _ in $(seq 50); do
    [ -s "$work/other.txt" ] && break
    sleep 0.1
done
xdotool windowfocus "$(cat "$work/other.txt")" 2>/dev/null
sleep 1
kill -0 "$pid" 2>/dev/null || problem "the saver ended when another window took the focus: $(tail -n 3 "$trace")"
kill "$other"
wait "$other" 2>/dev/null

# The primary goes: the saver moves to the one left, of the same size, and no black window
# stays.
xrandr --delmonitor right
await_places "$left"
await_cars "$left"

# The last one defined goes: the screen's own monitor, all of it, is back, and the cars reach
# its right half.
xrandr --delmonitor left
await_places 1600x600+0+0
await_trace " screen-resize 1600x600\$" || problem "the screen did not take the whole screen's size"
await_cars "$right"

xdotool mousemove_relative 20 0
ended || problem "a move of the pointer did not end the saver"
[ "$fail" -eq 0 ] && echo "$name: the saver followed every change of the monitors"
exit "$fail"
