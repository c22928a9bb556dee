#!/bin/sh
# Run mode's mouse test counts the pointer's own motion, on the display's coordinates: under a
# window manager (openbox, on a display of its own), the saver's window moved under the pointer
# (as a compositor may place it) and then a move of the pointer by a pixel leave the saver
# running, and so does the window moved back; then a real pointer move ends it.
#
#   tests/sdl/still_pointer.sh PATH/TO/zanto
#
# Needs Xvfb, openbox and xdotool. Exit code 2: something missing (skipped).
set -u

zanto=${1:?usage: still_pointer.sh PATH/TO/zanto}
name=still_pointer.sh
. "$(dirname "$0")/desktop.sh"
need_tools "$name" Xvfb openbox xdotool

make_work still

. "$(dirname "$0")/saver.sh"
own_display "$name" 1024x768x24
own_window_manager

fail=0
problem() { echo "$name: $*" >&2; fail=1; }

xdotool mousemove --sync 500 400
start_saver run || { problem "the saver did not start"; exit 1; }
# A first move of one pixel: the saver takes the pointer's place (its first mouse test).
xdotool mousemove --sync 501 400
sleep 0.3
saver=$(xdotool search --onlyvisible --name '^ZANTO$' | head -n 1)
[ -n "$saver" ] || { problem "no window of the saver"; exit 1; }
# The window moves by 40, 30; the pointer then moves one pixel (two in all from where the saver
# first saw it): it moved 2 pixels on the display, though 48 and 31 in the window.
xdotool windowmove --sync "$saver" 40 30
runs_after 0.5 || problem "the window moved under a still pointer ended the saver"
xdotool mousemove --sync 502 400
runs_after 1 || problem "a move of one pixel in a window that moved ended the saver"
xdotool windowmove --sync "$saver" 0 0
xdotool mousemove --sync 503 400
runs_after 1 || problem "a move of one pixel in the window moved back ended the saver"
xdotool mousemove 520 420 sleep 0.2 mousemove 540 440
ended || problem "a pointer move did not end the saver"
exit "$fail"
