#!/bin/sh
# Configure mode on sway (compositor.sh), with the wayland host: the settings dialog comes as a
# window of its own, drawn (its pixels cover part of the desktop) and whole on one output; a
# drag of its caption with the pointer moves it by as much as the pointer moved; Escape closes
# it and the program ends with exit code 1 (cancelled).
#
#   tests/wayland/configure.sh PATH/TO/zanto PATH/TO/zanto_test_pointer
#
# Exit code 2 (skipped): a tool is missing.
set -u

me=configure.sh
zanto=${1:?usage: configure.sh PATH/TO/zanto PATH/TO/zanto_test_pointer}
pointer=${2:?usage: configure.sh PATH/TO/zanto PATH/TO/zanto_test_pointer}
[ -x "$zanto" ] || { echo "$me: $zanto is not a program" >&2; exit 2; }
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-wayland.XXXXXX") || exit 2
. "$(dirname "$0")/compositor.sh"
own_compositor sway
program=$(give_client "$zanto")

fail=0
problem() { echo "$me: $*" >&2; fail=1; }

spawn_client "$work/run.out" "$program" --backend=wayland --root="$work/drive_c" --trace="$work/trace.txt" /c
pid=$spawned
title='ＺＡＮＴＯの設定'
await_true sway_window "$title" >/dev/null || {
    problem "no window titled $title: $(cat "$work/run.out")"
    exit 1
}
read -r x y w h <<EOF
$(sway_window "$title")
EOF
echo "$me: the dialog is ${w} x $h at $x,$y"

# Whole on one output, and drawn there.
on=""
while read -r name ow oh ox oy; do
    [ "$x" -ge "$ox" ] && [ $((x + w)) -le $((ox + ow)) ] && [ "$y" -ge "$oy" ] && [ $((y + h)) -le $((oy + oh)) ] && on=$name
done <"$work/outputs.txt"
if [ -z "$on" ]; then
    problem "the dialog lies across outputs"
else
    await_true shoot "$on" "$work/dialog.png"
    drawn=$(($(awk -v n="$on" '$1 == n { print $2 * $3 }' "$work/outputs.txt") - $(count_desktop "$on" "$work/dialog.png")))
    # The frame and the face of a 402 x 363 dialog cover most of its box.
    [ "$drawn" -ge $((w * h / 2)) ] || problem "the dialog drew $drawn pixels, not most of its $((w * h))"
fi

# A drag of the caption, in steps, in the space of the whole layout.
set -- $(awk 'BEGIN { w = 0; h = 0 } { if ($2 + $4 > w) w = $2 + $4; if ($3 + $5 > h) h = $3 + $5 } END { print w, h }' \
    "$work/outputs.txt")
space="$1 $2"
cx=$((x + w / 2))
cy=$((y + 10))
sway_pointer to $cx $cy $space
sleep 0.2
sway_pointer press 272
for step in 1 2 3 4 5; do
    sway_pointer to $((cx + step * 20)) $((cy + step * 12)) $space
    sleep 0.05
done
sway_pointer release 272
sleep 0.3
read -r nx ny _ <<EOF
$(sway_window "$title")
EOF
[ "$nx" = $((x + 100)) ] && [ "$ny" = $((y + 60)) ] ||
    problem "a drag of the caption by 100,60 left the dialog at $nx,$ny, not $((x + 100)),$((y + 60))"

run_client wtype -s 300 -k Escape
if ! ends_within 3; then
    problem "Escape did not close the dialog"
else
    [ "$status" -eq 1 ] || problem "the program ended with $status, not 1: $(cat "$work/run.out")"
fi
exit "$fail"
