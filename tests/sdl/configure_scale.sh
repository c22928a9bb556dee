#!/bin/sh
# Configure mode at a pixel scale, under a window manager (openbox, on a 1920 x 1080 display of
# its own). The settings dialog is 402 x 363 screen pixels, at 68,64 on the screen; its client
# area starts 4 pixels in and 23 down.
#
# - `zanto /c --scale=2` (the option over a Scale=3 setting): the settings window is 804 x 726
#   and its pixels are 2 x 2 blocks; a drag of the caption at a point that only the scaled
#   caption holds moves the window by the drag; the About box then opens 8,46 from the settings
#   (its place 4,23 from them, doubled) at 788 x 742 (394 x 371 doubled); a click on the sound
#   check box and one on OK, each at its doubled place, save the sound off to control.ini.
# - Auto, with the desktop's Xft.dpi at 192: the settings window is 804 x 726 again, and a click
#   on Cancel at its doubled place ends the dialog without saving.
# - Auto at 192 dpi under a Scale=1 setting: the settings window is 402 x 363.
#
#   tests/sdl/configure_scale.sh PATH/TO/zanto
#
# Needs Xvfb, openbox, xdotool, xwininfo, xprop, iconv and ImageMagick's import, convert and
# compare. Exit code 2: something missing (skipped).
set -u

zanto=${1:?usage: configure_scale.sh PATH/TO/zanto}
. "$(dirname "$0")/desktop.sh"
need_tools configure_scale.sh Xvfb openbox xdotool xwininfo xprop iconv import convert compare

make_work configure-scale

window_indent=' *'
own_display configure_scale.sh 1920x1080x24
own_window_manager

name=configure_scale.sh
. "$(dirname "$0")/settings.sh"
: >"$work/out.txt"

# W H of window $1.
size() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }
# A fresh drive C: in $work/$1, its control.ini the lines that follow (none: no file).
drive() {
    root="$work/$1"
    shift
    mkdir -p "$root/windows" || exit 2
    [ $# -gt 0 ] && printf '%s\r\n' "$@" >"$root/windows/control.ini"
    echo "$root"
}
# Clicks at screen point $2,$3 of the settings dialog $1 at scale $4 (the host pixel of the
# point's block).
click_at() {
    set -- "$1" "$2" "$3" "$4" $(place "$1")
    xdotool mousemove $(($5 + $4 * $2)) $(($6 + $4 * $3)) click 1
}
# The sound setting stored in control.ini of drive $1 (the key is CP932 there).
sound() { iconv -f CP932 -t UTF-8 "$1/windows/control.ini" 2>/dev/null | tr -d '\r' | sed -n 's/^サウンド=//p'; }

# --- --scale=2 over Scale=3 ---------------------------------------------------------------------
c=$(drive option '[ScreenSaver.Zanto]' 'Scale=3')
start_settings "$c" --scale=2
[ "$(size "$dialog")" = "804 726" ] || fail "at --scale=2 the settings window is $(size "$dialog"), not 804 726"

# Window $1 shows the dialog (light, not the black desktop) in 2 x 2 blocks; $2 names the shot.
in_blocks() {
    import -window "$1" "$work/$2.png" 2>"$work/import.txt" || fail "no screenshot: $(cat "$work/import.txt")"
    light=$(convert "$work/$2.png" -colorspace Gray -format '%[fx:mean>0.5]' info:)
    [ "$light" -eq 1 ] || fail "the settings window is dark ($2): the dialog is not drawn in it"
    # Nearest-neighbour down to half and back: a picture of 2 x 2 blocks comes back the same.
    convert "$work/$2.png" -sample 50% -sample '804x726!' "$work/$2-blocks.png"
    differ=$(compare -metric AE "$work/$2.png" "$work/$2-blocks.png" null: 2>&1)
    [ "$differ" = "0" ] || fail "$differ pixels of the settings window are not in 2 x 2 blocks ($2)"
}
in_blocks "$dialog" first

# Screen row 15 of the caption (rows 4 to 22) is host row 30: outside the caption unscaled.
drag_by_caption "$dialog" 300 30

type_into "$dialog" alt+a || fail "the settings window does not have the keyboard focus"
box=$(await "$about")
[ -n "$box" ] || fail "Alt+A opened no window titled $about"
sleep 0.3
set -- $(place "$box")
[ "$(($1 - x)) $(($2 - y))" = "8 46" ] || fail "the About box is $(($1 - x)),$(($2 - y)) from the settings, not 8,46"
[ "$(size "$box")" = "788 742" ] || fail "the About box is $(size "$box"), not 788 742"
type_into "$box" Escape || fail "the About box does not have the keyboard focus"
gone "$about" || fail "Esc left the About box open"

# The sound check box (client 16,202, 234 x 22) and OK (client 276,66, 90 x 22).
click_at "$dialog" 60 236 2
sleep 0.3
# What the click changed was drawn again in place: the check box's rectangle alone.
in_blocks "$dialog" toggled
compare -metric AE "$work/first.png" "$work/toggled.png" null: 2>/dev/null &&
    fail "the check box looks the same after the click"
click_at "$dialog" 325 100 2
settings_end "a click on OK at its doubled place"
[ "$(sound "$c")" = "0" ] ||
    fail "the sound saved is \"$(sound "$c")\", not 0: the click on the check box missed it ($(cat "$c/windows/control.ini" 2>&1))"
echo "configure_scale.sh: --scale=2: 804 x 726 in 2 x 2 blocks, the caption drags, the About box in place, the clicks reach their controls"

# --- auto at the desktop's 192 dpi --------------------------------------------------------------
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192')" || exit 2
c=$(drive auto)
start_settings "$c"
[ "$(size "$dialog")" = "804 726" ] || fail "at Xft.dpi 192 the settings window is $(size "$dialog"), not 804 726"
# Cancel (client 276,38, 90 x 22).
click_at "$dialog" 325 72 2
settings_end "a click on Cancel at its doubled place"
[ -z "$(sound "$c")" ] || fail "Cancel saved the settings"

c=$(drive setting '[ScreenSaver.Zanto]' 'Scale=1')
start_settings "$c"
[ "$(size "$dialog")" = "402 363" ] || fail "under Scale=1 the settings window is $(size "$dialog"), not 402 363"
type_into "$dialog" Escape || fail "the settings window does not have the keyboard focus"
settings_end "Esc"
echo "configure_scale.sh: auto follows the desktop's 192 dpi (Cancel at its doubled place), and Scale=1 over it"
