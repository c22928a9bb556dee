#!/bin/sh
# Another client cannot end or uncover a protected saver, under a window manager (openbox, on a
# display of its own): with a password set and another program's white window mapped after the
# saver started,
#
# - `xdotool windowclose` destroys the saver's window: the saver runs on, with a window made
#   again at once, above the white one;
# - `xdotool windowunmap` unmaps it: it is mapped again, above the white one;
# - then a move still brings the unlock dialog, and the password unlocks (exit code 0).
#
#   tests/sdl/other_clients.sh PATH/TO/zanto PATH/TO/zanto_test_window
#
# Needs Xvfb, openbox, xdotool, xwininfo and ImageMagick's import and convert. Exit code 2:
# something missing (skipped).
set -u

zanto=${1:?usage: other_clients.sh PATH/TO/zanto PATH/TO/zanto_test_window}
test_window=${2:?usage: other_clients.sh PATH/TO/zanto PATH/TO/zanto_test_window}
name=other_clients.sh
. "$(dirname "$0")/desktop.sh"
need_tools "$name" Xvfb openbox xdotool xwininfo import convert

make_work clients

window_indent=' *'
. "$(dirname "$0")/saver.sh"
own_display "$name" 1024x768x24
own_window_manager

fail=0
problem() { echo "$name: $*" >&2; fail=1; }

# The saver's window, if one is viewable.
saver_window() {
    for id in $(xdotool search --onlyvisible --name '^ZANTO$' 2>/dev/null); do
        echo "$id"
        return
    done
}
# The pixels of the white window's place on the screen that are not black.
lit_over_white() {
    import -window root "$work/root.png" 2>/dev/null || { echo 0; return; }
    count_lit "$work/root.png" "$white_geometry"
}
# Checks that the saver runs and shows above the white window, $1 seconds after $2 was done.
still_covers() {
    sleep "$1"
    kill -0 "$pid" 2>/dev/null || { problem "$2 ended the saver: $(cat "$out")"; return; }
    [ -n "$(saver_window)" ] || problem "after $2 the saver has no window on the screen"
    # The formation may cross the place (a strip 25 pixels high); the white window is 60000.
    n=$(lit_over_white)
    [ "$n" -lt 20000 ] || problem "after $2, $n pixels of the white window show"
}

xdotool mousemove --sync 500 400
set_password Secret
start_saver run || { problem "the saver did not start"; exit 1; }
"$test_window" 300x200 >"$work/white.txt" &
white_pid=$!
track "$white_pid"
sleep 1
white=$(head -n 1 "$work/white.txt")
[ -n "$white" ] || { problem "the white window did not come"; exit 1; }
white_geometry=$(xwininfo -id "$white" |
    sed -n 's/^ *-geometry \([0-9]*x[0-9]*\)[+-].*/\1/p')+$(xwininfo -id "$white" |
    sed -n 's/^ *Absolute upper-left X: *\([0-9]*\)/\1/p')+$(xwininfo -id "$white" |
    sed -n 's/^ *Absolute upper-left Y: *\([0-9]*\)/\1/p')
still_covers 0 "mapping another window"

xdotool windowclose "$(saver_window)"
still_covers 1 "windowclose"
xdotool windowunmap "$(saver_window)"
still_covers 1 "windowunmap"

xdotool mousemove 520 420 sleep 0.2 mousemove 540 440
await_trace "dialog-open 2001" || problem "a move did not bring the unlock dialog"
sleep 0.3
xdotool type --delay 30 Secret
xdotool key Return
ended || problem "the password typed did not unlock"
exit "$fail"
