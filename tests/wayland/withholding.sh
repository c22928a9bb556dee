#!/bin/sh
# A compositor that never configures the saver's surfaces (zanto_test_withholding) is an error,
# not an invisible run: in run mode and in configure mode the program ends within a few seconds
# of its 5 s wait with exit code 2 and one line on stderr that says so.
#
#   tests/wayland/withholding.sh PATH/TO/zanto PATH/TO/zanto_test_withholding
#
# Exit code 2 (skipped): the compositor does not start.
set -u

me=withholding.sh
zanto=${1:?usage: withholding.sh PATH/TO/zanto PATH/TO/zanto_test_withholding}
compositor=${2:?usage: withholding.sh PATH/TO/zanto PATH/TO/zanto_test_withholding}
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-wayland-withholding.XXXXXX") || exit 2
mkdir -m 700 "$work/run"
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

XDG_RUNTIME_DIR="$work/run" "$compositor" wayland-test >"$work/compositor.txt" 2>&1 &
server=$!
for _ in $(seq 50); do
    grep -qx ready "$work/compositor.txt" && break
    sleep 0.1
done
grep -qx ready "$work/compositor.txt" || { echo "$me: no compositor: $(cat "$work/compositor.txt")" >&2; exit 2; }

# Both runs at once, each ended by force after 15 s.
runs=""
for mode in /s /c; do
    name=$(echo "$mode" | tr -d /)
    (
        env -i PATH=/usr/bin:/bin HOME="$work" XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY=wayland-test \
            SDL_AUDIODRIVER=dummy ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} \
            timeout -s KILL 15 "$zanto" --backend=wayland --root="$work/drive_c-$name" "$mode" \
            >"$work/out-$name.txt" 2>"$work/err-$name.txt"
        echo $? >"$work/status-$name.txt"
    ) &
    runs="$runs $!"
done
wait $runs

fail=0
for name in s c; do
    status=$(cat "$work/status-$name.txt")
    lines=$(wc -l <"$work/err-$name.txt")
    if [ "$status" -ne 2 ]; then
        echo "$me: /$name ended with $status, not 2 (137: it hung): $(cat "$work/err-$name.txt")" >&2
        fail=1
    elif [ "$lines" -ne 1 ] || ! grep -q 'never configured' "$work/err-$name.txt"; then
        echo "$me: /$name said $lines lines, not one that the surface was never configured:" >&2
        cat "$work/err-$name.txt" >&2
        fail=1
    else
        echo "$me: /$name: $(cat "$work/err-$name.txt")"
    fi
done
exit "$fail"
