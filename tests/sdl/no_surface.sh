#!/bin/sh
# A window that never gets a surface to draw into is an error, not an invisible run: on a
# Wayland compositor (sway, headless, on a socket of its own), SDL's Wayland driver gives the
# sdl host's window no surface, and run mode then ends at once with exit code 2 and one line on
# stderr that says so, long before its --run-for.
#
#   tests/sdl/no_surface.sh PATH/TO/zanto
#
# sway refuses to run as root: as root, it and the program run as the user nobody (setpriv).
# Needs sway. Exit code 2: something missing (skipped).
set -u

zanto=${1:?usage: no_surface.sh PATH/TO/zanto}
name=no_surface.sh
command -v sway >/dev/null || { echo "$name: sway is missing" >&2; exit 2; }
as_user=""
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || { echo "$name: setpriv is missing" >&2; exit 2; }
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi

. "$(dirname "$0")/desktop.sh"
make_work surface
mkdir -m 700 "$work/run" "$work/c"
# The program runs from the test's folder: as nobody it may not reach a build in a folder only
# root may enter (CI's clone is one).
cp "$zanto" "$work/zanto" || exit 2
zanto=$work/zanto
[ -z "$as_user" ] || chown -R 65534:65534 "$work"
chmod 755 "$work"
printf 'output HEADLESS-1 resolution 800x600\n' >"$work/sway.cfg"

env -u DISPLAY XDG_RUNTIME_DIR="$work/run" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    $as_user sway -c "$work/sway.cfg" >"$work/sway.txt" 2>&1 &
sway_pid=$!
track "$sway_pid"
for _ in $(seq 50); do
    socket=$(cd "$work/run" && ls wayland-* 2>/dev/null | grep -v lock | head -n 1)
    [ -n "$socket" ] && break
    sleep 0.1
done
[ -n "$socket" ] || { echo "$name: sway did not start" >&2; cat "$work/sway.txt" >&2; exit 2; }

start=$(date +%s)
env -u DISPLAY XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy \
    $as_user timeout 30 "$zanto" --backend=sdl --root="$work/c" --run-for=6000 /s >"$work/out.txt" 2>"$work/err.txt"
status=$?
took=$(($(date +%s) - start))
fail=0
[ "$status" -eq 2 ] || { echo "$name: exit code $status, not 2" >&2; fail=1; }
[ "$took" -lt 4 ] || { echo "$name: it ran $took s before it ended" >&2; fail=1; }
lines=$(wc -l <"$work/err.txt")
[ "$lines" -eq 1 ] && grep -q "^zanto: the window has no surface to draw into" "$work/err.txt" ||
    { echo "$name: stderr is not the one line:" >&2; cat "$work/err.txt" >&2; fail=1; }
exit "$fail"
