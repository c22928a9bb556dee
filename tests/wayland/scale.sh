#!/bin/sh
# --scale=auto on sway with the wayland host follows the output's scale: with the first output
# at scale 2, run mode shows every Win16 pixel as an exact 2 x 2 block of the output's real
# pixels (a shot sampled down to half and up again is the same picture), the cars are drawn and
# no pixel of the desktop is left on either output. And sway counts none of the saver's
# surfaces as inhibiting idle: its later idle steps (screen off, a locker) still come.
#
#   tests/wayland/scale.sh PATH/TO/zanto PATH/TO/zanto_test_pointer
#
# Exit code 2 (skipped): a tool is missing or the compositor does not start.
set -u

me="scale.sh"
zanto=${1:?usage: scale.sh PATH/TO/zanto PATH/TO/zanto_test_pointer}
pointer=${2:?usage: scale.sh PATH/TO/zanto PATH/TO/zanto_test_pointer}
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-wayland-scale.XXXXXX") || exit 2
. "$(dirname "$0")/compositor.sh"
own_compositor sway
program=$(give_client "$zanto")
first=$(head -n 1 "$work/outputs.txt" | cut -d' ' -f1)
run_client swaymsg output "$first" scale 2 >/dev/null || { echo "$me: sway took no scale" >&2; exit 2; }
await_true sway_outputs 2

fail=0
problem() {
    fail=1
    echo "$me: $*" >&2
}
# Whether the shot of the first output shows the cars (lit pixels) in exact 2 x 2 blocks.
blocks_shown() {
    shoot "$first" "$work/shot.png" || return 1
    [ "$(count_lit "$work/shot.png")" -gt 100 ] || return 1
    convert "$work/shot.png" -sample 50% -sample 200% "$work/resampled.png"
    same_picture "$work/shot.png" "$work/resampled.png"
}

spawn_client "$work/zanto.out" "$program" --backend=wayland --root="$work/drive_c" --scale=auto --tick=10 \
    --run-for=20000 --trace="$work/trace.txt" /s
if ! await_for 15 blocks_shown; then
    problem "no cars in exact 2 x 2 blocks on $first at scale 2 (kept in $work/shot.png)"
    keep_folder=1
fi
run_client swaymsg -r -t get_tree >"$work/tree.json"
python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "zanto":
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
views = list(walk(json.load(open(sys.argv[1]))))
print(len(views), sum(1 for v in views if v.get("inhibit_idle")))' "$work/tree.json" >"$work/inhibit.txt"
read -r views inhibiting <"$work/inhibit.txt"
[ "$views" -ge 2 ] || problem "$views surfaces of the saver, not one on each output"
[ "$inhibiting" -eq 0 ] || problem "sway counts $inhibiting of the saver's surfaces as inhibiting idle"
while read -r name _; do
    shoot "$name" "$work/now-$name.png"
    left=$(count_desktop "$name" "$work/now-$name.png")
    [ "$left" -eq 0 ] || problem "$left pixels of the desktop left on $name"
done <"$work/outputs.txt"
[ -s "$work/zanto.out" ] && { echo "$me: the program said:" >&2; cat "$work/zanto.out" >&2; }
[ "$fail" -eq 0 ] && echo "$me: passed"
exit "$fail"
