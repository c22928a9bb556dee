#!/bin/sh
# Run mode on two monitors of different sizes, under a window manager: a nested X server
# (Xephyr, inside an Xvfb of the test's own) with two Xinerama heads side by side, 800 x 600 and
# 640 x 480, openbox on it, and a red desktop. While a protected saver runs, no red shows on
# either head (the first shows the formation on black, the second is black), cars show on the
# first; a key brings the unlock dialog, which shows whole on the first head and not at all on
# the second; the password ends the saver with exit code 0.
#
#   tests/sdl/heads.sh PATH/TO/zanto
#
# Needs Xvfb, Xephyr, openbox, xsetroot, xdotool and ImageMagick's import and convert. Exit
# code 2: something missing (skipped).
set -u

zanto=${1:?usage: heads.sh PATH/TO/zanto}
name=heads.sh
. "$(dirname "$0")/desktop.sh"
need_tools "$name" Xvfb Xephyr openbox xsetroot xdotool import convert

make_work heads

. "$(dirname "$0")/saver.sh"
own_display "$name" 1600x800x24
mkfifo "$work/nestedfd"
Xephyr -displayfd 3 -screen 800x600 -screen 640x480 +xinerama -nolisten tcp -noreset \
    3>"$work/nestedfd" >"$work/xephyr.txt" 2>&1 &
nested_pid=$!
track "$nested_pid"
read -r number <"$work/nestedfd" || { echo "$name: Xephyr did not start" >&2; exit 2; }
export DISPLAY=":$number"
own_window_manager
xsetroot -solid red

fail=0
problem() { echo "$name: $*" >&2; fail=1; }
# count FILE GEOMETRY COLOUR: the pixels of that part of the screenshot of that colour.
count() {
    convert "$1" -crop "$2" +repage -fill white -opaque "$3" -fill black +opaque white -colorspace Gray \
        -precision 12 -format '%[fx:round(mean*w*h)]' info:
}
first=800x600+0+0
second=640x480+800+0

xdotool mousemove --sync 400 300
set_password Secret
start_saver run || { problem "the saver did not start"; exit 1; }
cars=0
for _ in $(seq 8); do
    sleep 0.25
    import -window root "$work/run.png" 2>/dev/null || continue
    for head in $first $second; do
        n=$(count "$work/run.png" "$head" red)
        [ "$n" -eq 0 ] || problem "$n pixels of the desktop show on the head $head"
    done
    [ "$(count_lit "$work/run.png" "$second")" -eq 0 ] || problem "the second head is not black"
    [ "$(count_lit "$work/run.png" "$first")" -gt 0 ] && cars=1
done
[ "$cars" -eq 1 ] || problem "no cars were seen on the first head"

xdotool key a
await_trace "dialog-open 2001" || problem "a key did not bring the unlock dialog"
sleep 0.5
import -window root "$work/dialog.png"
# The dialog's face is light grey (#C0C0C0): all of it on the first head, none on the second.
face=$(count "$work/dialog.png" "$first" "#C0C0C0")
[ "$face" -gt 10000 ] || problem "the unlock dialog is not on the first head ($face pixels of its face)"
[ "$(count "$work/dialog.png" "$second" "#C0C0C0")" -eq 0 ] || problem "the unlock dialog reaches the second head"
xdotool type --delay 30 Secret
xdotool key Return
ended || problem "the password did not end the saver"
exit "$fail"
