#!/bin/sh
# Smoke test of the sdl host on a real display: runs the saver full screen for three seconds,
# takes a screenshot of the display halfway, and checks that the screen is mostly black with
# some lit pixels (the cars), and that the program ends by itself with exit code 0 and has
# written its --snapshot of the screen as the run ended: its size, with cars in it.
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
name=smoke.sh
. "$(dirname "$0")/saver.sh"
fail=0
problem() { echo "$name: $*" >&2; fail=1; }

# A drive C: of the test's own, so the run neither reads nor changes the user's settings.
# Every pixel that is not pure black counts as lit: some must be, far from all.
mostly_black() {
    size=$(convert "$1" -format '%w %h' info:)
    total=$(( ${size% *} * ${size#* } ))
    lit=$(count_lit "$1")
    echo "smoke.sh: $2: $lit of $total pixels lit"
    if [ "$lit" -eq 0 ]; then
        problem "$2 is all black (no cars drawn)"
    elif [ $((lit * 2)) -ge "$total" ]; then
        problem "$2 is not mostly black"
    fi
}
if run_and_shoot 3000 1.5 --snapshot="$work/snapshot.png"; then
    mostly_black "$shot" "the screen"
    if [ ! -s "$work/snapshot.png" ]; then
        problem "no snapshot written"
    else
        [ "$(convert "$work/snapshot.png" -format '%w %h' info:)" = "$size" ] ||
            problem "the snapshot is not the screen's size ($size)"
        mostly_black "$work/snapshot.png" "the snapshot"
    fi
fi
if [ "$fail" -ne 0 ]; then
    echo "--- zanto's output:" >&2
    cat "$work/out.txt" >&2
fi
exit "$fail"
