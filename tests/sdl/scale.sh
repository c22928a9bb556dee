#!/bin/sh
# The sdl host at a pixel scale of 2: runs the saver full screen, takes a screenshot of the
# display, and checks that every pixel of the screen is a 2 x 2 block of one colour (scaled down
# by 2 and up again, the picture is unchanged) and that the cars are there.
#
# - `--scale=2` on the display the test runs under;
# - auto on a 1920 x 1080 display of its own whose X screen is 192 dpi by its physical size (and
#   nothing else tells the scale: no Xft.dpi, and RandR's outputs have no size), which makes 2
#   where the rows alone would make 1;
# - `--scale=2` on a display of its own without MIT-SHM, where SDL's window surface shows them.
#
#   tests/sdl/scale.sh PATH/TO/zanto      (with DISPLAY set, e.g. under xvfb-run -a)
#
# Needs ImageMagick's import, convert and compare, and Xvfb for the second part.
set -u

zanto=${1:?usage: scale.sh PATH/TO/zanto}
[ -n "${DISPLAY:-}" ] || { echo "scale.sh: no DISPLAY" >&2; exit 2; }
[ -x "$zanto" ] || { echo "scale.sh: $zanto is not a program" >&2; exit 2; }

. "$(dirname "$0")/desktop.sh"
make_work scale
name=scale.sh
. "$(dirname "$0")/saver.sh"
fail=0
problem() { echo "$name: $what: $*" >&2; failed=1; }

# Runs the saver with the options given, on $DISPLAY, and checks its screen for 2 x 2 blocks.
check_blocks() {
    what=$1
    shift
    failed=0
    if run_and_shoot 2500 0.8 "$@"; then
        size=$(convert "$shot" -format '%wx%h' info:)
        lit=$(count_lit "$shot")
        # Nearest-neighbour down to half and back: a picture of 2 x 2 blocks comes back the same.
        convert "$shot" -sample 50% -sample "$size!" "$work/blocks.png"
        differ=$(compare -metric AE "$shot" "$work/blocks.png" null: 2>&1)
        echo "scale.sh: $what: $size, $lit pixels lit, $differ not in 2 x 2 blocks"
        [ "$lit" -ge 400 ] || problem "too few lit pixels for the cars"
        [ "$differ" = "0" ] || problem "the screen is not made of 2 x 2 blocks"
    fi
    if [ "$failed" -ne 0 ]; then
        echo "--- zanto's output:" >&2
        cat "$work/out.txt" >&2
        fail=1
    fi
}

check_blocks "--scale=2" --scale=2

# Runs check_blocks $2 ... on an Xvfb of its own started with the arguments of $1.
on_own_display() {
    server=$1
    shift
    rm -f "$work/displayfd"
    mkfifo "$work/displayfd"
    # shellcheck disable=SC2086 # the server's arguments are words
    Xvfb -displayfd 3 -nolisten tcp $server 3>"$work/displayfd" >"$work/xvfb.txt" 2>&1 &
    server_pid=$!
    track "$server_pid"
    if read -r number <"$work/displayfd"; then
        DISPLAY=":$number" check_blocks "$@"
    else
        echo "scale.sh: Xvfb did not start: $(cat "$work/xvfb.txt")" >&2
        fail=1
    fi
    kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
}

if command -v Xvfb >/dev/null; then
    on_own_display "-dpi 192 -screen 0 1920x1080x24" "auto at 192 dpi"
    # A server without shared memory: the blocks go through SDL's window surface.
    on_own_display "-extension MIT-SHM -screen 0 1280x720x24" "--scale=2 without MIT-SHM" --scale=2
else
    echo "scale.sh: Xvfb is missing: auto at 192 dpi and the server without MIT-SHM not checked"
fi
exit "$fail"
