#!/bin/sh
# The desktop's idle steps go on while the saver runs, on sway with swayidle and the README's
# recipe: after one idle second swayidle starts `zanto /s` (in the background, as the recipe
# has it, so that swayidle goes on counting), and its next step, after five idle seconds, fires
# while the saver is on every output and still running: nothing the saver does counts as
# activity or inhibits idle. A key then ends the saver (exit code 0).
#
#   tests/wayland/idle.sh PATH/TO/zanto PATH/TO/zanto_test_pointer
#
# Exit code 2 (skipped): a tool is missing.
set -u

me=idle.sh
zanto=${1:?usage: idle.sh PATH/TO/zanto PATH/TO/zanto_test_pointer}
pointer=${2:?usage: idle.sh PATH/TO/zanto PATH/TO/zanto_test_pointer}
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-wayland-idle.XXXXXX") || exit 2
. "$(dirname "$0")/compositor.sh"
need swayidle
own_compositor sway
program=$(give_client "$zanto")

fail=0
problem() {
    fail=1
    echo "$me: $*" >&2
}

# The recipe's first step runs the saver and notes its process; the next one notes the saver's
# trace as it was when the step fired.
saver="$program --backend=wayland --root=$work/drive_c --trace=$work/trace.txt /s"
spawn_client "$work/swayidle.txt" swayidle -w \
    timeout 1 "$saver >$work/zanto.out 2>&1 & echo \$! >$work/zanto.pid" \
    timeout 5 "cp $work/trace.txt $work/at-idle.txt"
swayidle=$spawned
await_true [ -s "$work/zanto.pid" ] || {
    problem "swayidle did not start the saver: $(cat "$work/swayidle.txt")"
    exit 1
}
pid=$(cat "$work/zanto.pid")
own_process "$pid"
if ! await_for 10 [ -e "$work/at-idle.txt" ]; then
    problem "the idle step after the saver's did not fire within 10 s"
    running "$pid" || problem "the saver ended: $(cat "$work/zanto.out")"
elif ! grep -q 'window-create "WindowsScreenSaverClass"' "$work/at-idle.txt"; then
    problem "the idle step fired before the saver was shown"
elif grep -q '^[0-9]* exit' "$work/at-idle.txt" || ! running "$pid"; then
    problem "the saver had ended when the idle step fired: $(cat "$work/zanto.out")"
fi

# Still running, and taking input: a key ends it. (swayidle goes first: after the key it would
# start the saver again.)
kill "$swayidle"
if running "$pid"; then
    press_key
    await_true sh -c "! kill -0 $pid 2>/dev/null" || problem "a key did not end the saver"
    await_true grep -q '^[0-9]* exit 0$' "$work/trace.txt" ||
        problem "the saver did not end with exit code 0: $(tail -n 1 "$work/trace.txt")"
fi
[ -s "$work/zanto.out" ] && { echo "$me: the program said:" >&2; cat "$work/zanto.out" >&2; }
[ "$fail" -eq 0 ] && echo "$me: passed"
exit "$fail"
