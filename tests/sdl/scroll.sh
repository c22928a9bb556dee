#!/bin/sh
# The mouse wheel on a real display: in configure mode's Open dialog, two notches towards the
# user over the file list scroll it (the picture of the list changes and the dialog stays open),
# and two notches away bring it back to the very picture it had.
#
#   tests/sdl/scroll.sh PATH/TO/zanto      (with DISPLAY set, e.g. under xvfb-run -a)
#
# Needs xdotool, xwininfo and ImageMagick. Exit code 2: something missing (skipped).
set -u

zanto=${1:?usage: scroll.sh PATH/TO/zanto}
[ -n "${DISPLAY:-}" ] || { echo "scroll.sh: no DISPLAY" >&2; exit 2; }
. "$(dirname "$0")/desktop.sh"
need_tools scroll.sh xdotool xwininfo import convert

make_work scroll
name=scroll.sh
. "$(dirname "$0")/settings.sh"

# The pixels of window $1, as a digest.
picture() {
    sleep 0.4  # the frame after the last input
    import -window "$1" "$work/shot.png" 2>/dev/null || fail "no screenshot"
    convert "$work/shot.png" rgb:- | md5sum | cut -d' ' -f1
}

mkdir -p "$work/drive_c/windows/zanto" || exit 2
(cd "$work/drive_c/windows/zanto" && seq -f "f%02g.znd" 0 39 | xargs touch) || exit 2

start_settings "$work/drive_c"
focused "$dialog" || fail "the settings window does not have the keyboard focus"
xdotool key alt+l
picker=$(await "$open_title")
[ -n "$picker" ] || fail "Alt+L opened no window titled $open_title"
focused "$picker" || fail "the Open dialog does not have the keyboard focus"

# The file list takes the dialog's left column from 64 to 194 pixels below its caption: a point
# 80 across and 130 down the window lies on it, whatever the frame's width.
xdotool mousemove --window "$picker" 80 130
before=$(picture "$picker")
xdotool click 5 click 5
scrolled=$(picture "$picker")
[ "$scrolled" != "$before" ] || fail "the wheel towards the user did not scroll the file list"
windows | grep -qF " $open_title" || fail "the wheel closed the Open dialog"
xdotool click 4 click 4
back=$(picture "$picker")
[ "$back" = "$before" ] || fail "as many notches away from the user did not bring the list back"

xdotool key Escape
focused "$dialog" || fail "Esc in the Open dialog did not give the settings the keyboard back"
xdotool key Escape
settings_end "Esc in the settings"
echo "scroll.sh: the wheel scrolled the Open dialog's file list and back"
