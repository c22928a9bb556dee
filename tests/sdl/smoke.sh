#!/bin/sh
# Smoke test of the sdl host on a real display: runs the saver full screen for three seconds,
# takes a screenshot of the display halfway, and checks that the screen is mostly black with
# some lit pixels (the cars), and that the program ends by itself with exit code 0.
#
#   tests/sdl/smoke.sh PATH/TO/zanto      (with DISPLAY set, e.g. under xvfb-run -a)
#
# Needs ImageMagick's import and convert.
set -u

zanto=${1:?usage: smoke.sh PATH/TO/zanto}
[ -n "${DISPLAY:-}" ] || { echo "smoke.sh: no DISPLAY" >&2; exit 2; }
[ -x "$zanto" ] || { echo "smoke.sh: $zanto is not a program" >&2; exit 2; }

. "$(dirname "$0")/desktop.sh"
make_work smoke
shot="$work/screen.png"

# A drive C: of its own, so the run neither reads nor changes the user's settings.
SDL_AUDIODRIVER=dummy "$zanto" --backend=sdl --root="$work/drive_c" --run-for=3000 /s \
    >"$work/out.txt" 2>&1 &
pid=$!
track "$pid"
sleep 1.5
import -window root "$shot" 2>"$work/import.txt"
shot_status=$?
wait "$pid"
status=$?

fail=0
if [ "$status" -ne 0 ]; then
    echo "smoke.sh: zanto exited with $status" >&2
    fail=1
fi
if [ "$shot_status" -ne 0 ] || [ ! -s "$shot" ]; then
    echo "smoke.sh: no screenshot: $(cat "$work/import.txt")" >&2
    fail=1
else
    # Every pixel that is not pure black counts as lit.
    size=$(convert "$shot" -format '%w %h' info:)
    total=$(( ${size% *} * ${size#* } ))
    lit=$(convert "$shot" -fill white +opaque black -colorspace Gray -precision 12 \
          -format '%[fx:round(mean*w*h)]' info:)
    echo "smoke.sh: $lit of $total pixels lit"
    if [ "$lit" -eq 0 ]; then
        echo "smoke.sh: the screen is all black (no cars drawn)" >&2
        fail=1
    elif [ $((lit * 2)) -ge "$total" ]; then
        echo "smoke.sh: the screen is not mostly black" >&2
        fail=1
    fi
fi
if [ "$fail" -ne 0 ]; then
    echo "--- zanto's output:" >&2
    cat "$work/out.txt" >&2
fi
exit "$fail"
