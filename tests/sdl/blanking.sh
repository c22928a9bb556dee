#!/bin/sh
# Run mode leaves the X server's own blanking alone: on a display of its own whose screen saver
# starts after one idle second and tiles the screen with the root's colour (red), the screen
# turns red while the saver runs without input, the saver runs on under it, and a key then
# wakes the screen and ends the saver.
#
#   tests/sdl/blanking.sh PATH/TO/zanto
#
# Needs Xvfb, xset, xsetroot, xdotool and ImageMagick's import and convert. Exit code 2:
# something missing (skipped).
set -u

zanto=${1:?usage: blanking.sh PATH/TO/zanto}
name=blanking.sh
. "$(dirname "$0")/desktop.sh"
need_tools "$name" Xvfb xset xsetroot xdotool import convert

make_work blanking

. "$(dirname "$0")/saver.sh"
own_display "$name" 800x600x24
# The server forgets its settings when its last client goes: a client of the test's own stays.
xdotool sleep 600 &
keeper=$!
track "$keeper"
sleep 0.2
xsetroot -solid red
xset s 1 1 s noblank s expose

fail=0
problem() { echo "$name: $*" >&2; fail=1; }
# The red pixels of the screen.
red() {
    import -window root "$work/root.png" 2>/dev/null || { echo 0; return; }
    convert "$work/root.png" -fill white -opaque red -fill black +opaque white -colorspace Gray -precision 12 \
        -format '%[fx:round(mean*w*h)]' info:
}

start_saver run || problem "the saver did not start"
sleep 3
n=$(red)
[ "$n" -gt 400000 ] || problem "the server's blanking did not start while the saver ran: $n of 480000 pixels red"
kill -0 "$pid" 2>/dev/null || problem "the saver ended under the server's blanking"
xdotool key a
ended || problem "a key did not end the saver"
exit "$fail"
