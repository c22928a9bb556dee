#!/bin/sh
# The sdl host on a real display ends the saver on real input: a key press, a mouse movement of
# more than three pixels, the keys the platform's keyboard did not have (the Windows key, a
# media key, laptop keys that SDL has no key for), the side buttons, the wheel and the sideways
# wheel. Each run must end by itself well before its --run-for.
#
# The pointer stays where the user left it when the saver starts, and a click leaves it one
# pixel right of and one above where it was pressed (the saver's cursor nudge).
#
#   tests/sdl/input.sh PATH/TO/zanto      (with DISPLAY set, e.g. under xvfb-run -a)
#
# Needs xdotool. Exit code 2: no display or no xdotool (the test is skipped).
set -u

zanto=${1:?usage: input.sh PATH/TO/zanto}
[ -n "${DISPLAY:-}" ] || { echo "input.sh: no DISPLAY" >&2; exit 2; }
. "$(dirname "$0")/desktop.sh"
need_tools input.sh xdotool

make_work input
name=input.sh
. "$(dirname "$0")/saver.sh"
# An X server with no client left resets itself, and puts the pointer back in the middle of the
# screen: a client of the test's own stays connected throughout.
xdotool sleep 600 &
keeper=$!
track "$keeper"
sleep 0.2

# The pointer as "X Y".
pointer() { xdotool getmouselocation | sed 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/'; }

# Runs the saver (run $1), does the rest of the arguments with xdotool once it is up, and checks
# that it ended by itself.
try() {
    what=$1
    shift
    start_saver "$what" || return 1
    sleep 0.3
    xdotool "$@"
    ended || { echo "input.sh: $what did not end the saver" >&2; cat "$trace" >&2; return 1; }
    echo "input.sh: $what ended the saver"
}

fail=0
xdotool mousemove --sync 300 200
try key key a || fail=1
[ "$(pointer)" = "300 200" ] || { echo "input.sh: the pointer moved from 300 200 to $(pointer) over a run" >&2; fail=1; }
try mouse mousemove 200 200 sleep 0.3 mousemove 210 210 || fail=1
try windows-key key super || fail=1
try media-key key XF86AudioPlay || fail=1
try side-button click 8 || fail=1
try wheel click 5 || fail=1
# The sideways wheel (a touchpad's sideways scroll) and laptop keys that SDL has no key for.
try wheel-left click 6 || fail=1
try wheel-right click 7 || fail=1
for key in XF86WLAN XF86TouchpadToggle XF86RFKill XF86Battery XF86Bluetooth; do
    try "$key" key "$key" || fail=1
done
# A click where the pointer rests (a move there first would end the saver by itself).
xdotool mousemove --sync 500 400
try click click 1 || fail=1
[ "$(pointer)" = "501 399" ] || { echo "input.sh: a click at 500 400 left the pointer at $(pointer), not 501 399" >&2; fail=1; }
exit "$fail"
