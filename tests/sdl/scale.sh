#!/bin/sh
# The sdl host at a pixel scale of 2: runs the saver full screen with --scale=2, takes a
# screenshot of the display, and checks that every pixel of the screen is a 2 x 2 block of one
# colour (scaled down by 2 and up again, the picture is unchanged) and that the cars are there.
#
#   tests/sdl/scale.sh PATH/TO/zanto      (with DISPLAY set, e.g. under xvfb-run -a)
#
# Needs ImageMagick's import, convert and compare.
set -u

zanto=${1:?usage: scale.sh PATH/TO/zanto}
[ -n "${DISPLAY:-}" ] || { echo "scale.sh: no DISPLAY" >&2; exit 2; }
[ -x "$zanto" ] || { echo "scale.sh: $zanto is not a program" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-scale.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT INT TERM
shot="$work/screen.png"

SDL_AUDIODRIVER=dummy "$zanto" --backend=sdl --scale=2 --root="$work/drive_c" --run-for=2500 /s \
    >"$work/out.txt" 2>&1 &
pid=$!
sleep 0.8
import -window root "$shot" 2>"$work/import.txt"
shot_status=$?
wait "$pid"
status=$?

fail=0
if [ "$status" -ne 0 ]; then
    echo "scale.sh: zanto exited with $status" >&2
    fail=1
fi
if [ "$shot_status" -ne 0 ] || [ ! -s "$shot" ]; then
    echo "scale.sh: no screenshot: $(cat "$work/import.txt")" >&2
    fail=1
else
    size=$(convert "$shot" -format '%wx%h' info:)
    lit=$(convert "$shot" -fill white +opaque black -colorspace Gray -precision 12 \
          -format '%[fx:round(mean*w*h)]' info:)
    # Nearest-neighbour down to half and back: a picture of 2 x 2 blocks comes back the same.
    convert "$shot" -sample 50% -sample "$size!" "$work/blocks.png"
    differ=$(compare -metric AE "$shot" "$work/blocks.png" null: 2>&1)
    echo "scale.sh: $size, $lit pixels lit, $differ not in 2 x 2 blocks"
    if [ "$lit" -lt 400 ]; then
        echo "scale.sh: too few lit pixels for the cars" >&2
        fail=1
    fi
    if [ "$differ" != "0" ]; then
        echo "scale.sh: the screen is not made of 2 x 2 blocks" >&2
        fail=1
    fi
fi
if [ "$fail" -ne 0 ]; then
    echo "--- zanto's output:" >&2
    cat "$work/out.txt" >&2
fi
exit "$fail"
