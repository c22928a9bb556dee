#!/bin/sh
# Run mode on a Wayland compositor of the test's own (compositor.sh), with the wayland host:
# every output is covered (no pixel of the desktop left on any), cars are drawn on the screen's
# output (the one at the layout's origin, else the first) and every other output is all black,
# the saver runs on for 3 s with no input, and a key ends it, and so does the pointer's own motion in a second
# run. In a third, where the compositor moves surfaces itself (sway and mutter: the outputs
# trade places; sway: an output is added), that does not end the saver, and every output stays
# covered, an added one too. weston's headless backend has no seat: there the saver must run
# without one, and SIGTERM ends it.
#
#   tests/wayland/run_mode.sh sway|weston|weston-x11|mutter PATH/TO/zanto [PATH/TO/zanto_test_pointer]
#
# The screenshots of a failed check are kept in $ZANTO_SHOTS when that names a folder.
# Exit code 2 (skipped): a tool is missing.
set -u

me="run_mode.sh ${1:-}"
kind=${1:?usage: run_mode.sh sway|weston|weston-x11|mutter PATH/TO/zanto [PATH/TO/zanto_test_pointer]}
zanto=${2:?usage: run_mode.sh sway|weston|weston-x11|mutter PATH/TO/zanto [PATH/TO/zanto_test_pointer]}
pointer=${3:-}
[ -x "$zanto" ] || { echo "$me: $zanto is not a program" >&2; exit 2; }

# The sound device opens, on nothing.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-wayland.XXXXXX") || exit 2
. "$(dirname "$0")/compositor.sh"
own_compositor "$kind"
program=$(give_client "$zanto")
echo "$me: outputs (name width height x y):"
cat "$work/outputs.txt"

fail=0
# Reports a failed check, once however often it fails.
problem() {
    fail=1
    grep -qxF "$*" "$work/problems.txt" 2>/dev/null && return
    echo "$*" >>"$work/problems.txt"
    echo "$me: $*" >&2
}
keep_shot() { [ -d "${ZANTO_SHOTS:-}" ] && cp "$1" "$ZANTO_SHOTS/$kind-$2.png"; }

# Starts the saver; pid is its process, run names the run.
start() {
    run=$1
    spawn_client "$work/$1.out" "$program" --backend=wayland \
        --root="$work/drive_c" --run-for=30000 --trace="$work/$1.trace" /s
    pid=$spawned
}
# Whether no output shows the desktop; the last shot of each is $work/now-NAME.png, and the
# desktop pixels counted on each are in $work/left.txt.
covered() {
    : >"$work/left.txt"
    while read -r name _; do
        shoot "$name" "$work/now-$name.png" || return 1
        echo "$name $(count_desktop "$name" "$work/now-$name.png")" >>"$work/left.txt"
    done <"$work/outputs.txt"
    ! grep -qv ' 0$' "$work/left.txt"
}
# Whether the saver still runs, as it should before input ($1 names the input).
alive_before() {
    kill -0 "$pid" 2>/dev/null && return 0
    wait "$pid"
    problem "the saver had ended with $? before $1: $(cat "$work/$run.out")"
    return 1
}
# Checks that the saver ended within 3 s of what $1 names, with exit code 0.
ended_by() {
    if ! ends_within 3; then
        problem "$1 did not end the saver"
        kill "$pid" 2>/dev/null
        wait "$pid"
    elif [ "$status" != 0 ]; then
        problem "after $1 the saver ended with $status: $(cat "$work/$run.out")"
    else
        echo "$me: $1 ended the saver"
    fi
}

# The output that is the Win16 screen, in screen: the one whose rectangle holds the origin, else
# the first.
find_screen() {
    screen=$(awk '$4 <= 0 && $4 + $2 > 0 && $5 <= 0 && $5 + $3 > 0 { print $1; exit }' "$work/outputs.txt")
    [ -n "$screen" ] || screen=$(awk '{ print $1; exit }' "$work/outputs.txt")
    echo "$me: the screen's output: $screen"
}
# Whether the shots show cars on the screen's output and nothing but black on the others; the
# pixels lit on each are in $work/lit-now.txt.
cars_on_screen_only() {
    : >"$work/lit-now.txt"
    while read -r name _; do
        shoot "$name" "$work/now-$name.png" || return 1
        echo "$name $(count_lit "$work/now-$name.png")" >>"$work/lit-now.txt"
    done <"$work/outputs.txt"
    ! grep -qxF "$screen 0" "$work/lit-now.txt" && ! grep -v "^$screen " "$work/lit-now.txt" | grep -qv ' 0$'
}
find_screen

# A run with no input: covered as soon as it shows, then for 3 s on every shot, with cars on the
# screen's output and nothing but black on the others.
start run
await_for 5 covered || {
    problem "the saver never covered every output; desktop pixels left: $(tr '\n' ' ' <"$work/left.txt")"
    while read -r name _; do keep_shot "$work/now-$name.png" "uncovered-$name"; done <"$work/outputs.txt"
}
: >"$work/lit.txt"
shots=0
end=$(($(date +%s) + 3))
while [ "$(date +%s)" -lt "$end" ]; do
    kill -0 "$pid" 2>/dev/null || break
    covered || problem "desktop pixels showed while the saver ran: $(tr '\n' ' ' <"$work/left.txt")"
    # On the outputs covered: the screen's mostly black, the others all black, and which show cars.
    while read -r name w h _; do
        grep -qx "$name 0" "$work/left.txt" || continue
        lit=$(count_lit "$work/now-$name.png")
        [ $((lit * 2)) -lt $((w * h)) ] || problem "output $name is not mostly black ($lit of $((w * h)) pixels lit)"
        [ "$name" = "$screen" ] || [ "$lit" -eq 0 ] || {
            problem "output $name, not the screen's, is not all black"
            keep_shot "$work/now-$name.png" "lit-$name"
        }
        [ "$lit" -gt 0 ] && echo "$name" >>"$work/lit.txt"
    done <"$work/outputs.txt"
    shots=$((shots + 1))
done
echo "$me: $shots shots in 3 s; cars seen on: $(sort -u "$work/lit.txt" | tr '\n' ' ')"
grep -qxF "$screen" "$work/lit.txt" || problem "no cars were drawn on the screen's output $screen in 3 s"
kill -0 "$pid" 2>/dev/null || problem "the saver ended by itself within 3 s: $(cat "$work/run.out")"

if ! has_seat; then
    # Nothing but a signal ends it.
    alive_before "SIGTERM" && kill "$pid" && ended_by "SIGTERM"
else
    alive_before "a key" && { press_key || problem "the key could not be given"; } && ended_by "a key"
    kill "$pid" 2>/dev/null
    # A second run, for the pointer.
    start run2
    await_for 5 covered || problem "the second run never covered every output"
    sleep 0.3
    # A hand on the mouse: motion events in a row (the saver measures from the first).
    alive_before "pointer motion" &&
        { { move_pointer 10 0 && sleep 0.1 && move_pointer 10 5 && sleep 0.1 && move_pointer 10 5; } ||
            problem "the pointer could not be moved"; } && ended_by "pointer motion"
fi
# A third run: the compositor moves every surface under the still pointer (sway and mutter: the
# outputs trade places; sway: then adds an output, which is covered too). It comes last, as
# mutter makes a new remote desktop session then, with no devices.
if [ "$kind" = sway ] || [ "$kind" = mutter ]; then
    kill "$pid" 2>/dev/null
    start run3
    await_for 5 covered || problem "the third run never covered every output"
    "${kind}_swap_outputs" || problem "$kind did not move its outputs"
    sleep 1
    kill -0 "$pid" 2>/dev/null || problem "the outputs' move ended the saver"
    await_for 5 covered || problem "desktop pixels left after the outputs' move: $(tr '\n' ' ' <"$work/left.txt")"
fi
if [ "$kind" = sway ]; then
    # The output now at the origin is the screen.
    await_true sway_outputs 2 || problem "sway gave no outputs after their move"
    find_screen
    await_for 10 cars_on_screen_only ||
        problem "after the outputs' move, not cars on $screen alone; pixels lit: $(tr '\n' ' ' <"$work/lit-now.txt")"
fi
if [ "$kind" = sway ]; then
    sway_add_output || problem "sway added no output"
    sleep 1
    kill -0 "$pid" 2>/dev/null || problem "an added output ended the saver"
    await_for 5 covered || {
        problem "desktop pixels left after an output was added: $(tr '\n' ' ' <"$work/left.txt")"
        while read -r name _; do keep_shot "$work/now-$name.png" "added-$name"; done <"$work/outputs.txt"
    }
fi
exit "$fail"
