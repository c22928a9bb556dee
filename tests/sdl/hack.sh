#!/bin/sh
# Hack mode on a real display, as a screen locker runs the saver: a window made by another
# program (zanto_test_window, white, 640 x 480) is handed over through XSCREENSAVER_WINDOW with
# -root. The test checks that the formation is drawn into that window on black, that a resize of
# the window is followed (no white left, cars in the new part), that keys and the pointer over
# the window do not end the saver, and that SIGTERM ends it within a second with exit code 0.
# The saver makes no window of its own there (not even an unmapped one). Then the -window-id
# form, a window that goes away (exit 2), a window id that names no window (exit 2), and -root
# without XSCREENSAVER_WINDOW, which draws on the screen's root window as every hack does.
#
#   tests/sdl/hack.sh PATH/TO/zanto PATH/TO/zanto_test_window    (with DISPLAY set)
#
# Needs ImageMagick's import and convert, and xdotool.
set -u

zanto=${1:?usage: hack.sh PATH/TO/zanto PATH/TO/zanto_test_window}
maker=${2:?usage: hack.sh PATH/TO/zanto PATH/TO/zanto_test_window}
[ -n "${DISPLAY:-}" ] || { echo "hack.sh: no DISPLAY" >&2; exit 2; }
. "$(dirname "$0")/desktop.sh"
need_tools hack.sh import convert xdotool

make_work hack
export SDL_AUDIODRIVER=dummy
fail=0
problem() { echo "hack.sh: $*" >&2; fail=1; }

# Starts a window maker; sets maker_pid and window.
make_window() {
    "$maker" "$@" >"$work/id.txt" &
    maker_pid=$!
    track "$maker_pid"
    window=""
    for _ in $(seq 50); do
        window=$(head -n 1 "$work/id.txt" 2>/dev/null)
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    echo "hack.sh: the window maker gave no window" >&2
    exit 2
}

# whites FILE: how many pixels are pure white (the window maker's background, never drawn over).
whites() {
    convert "$1" -fill black +opaque white -colorspace Gray -precision 12 -format '%[fx:round(mean*w*h)]' info:
}

# shoot NAME: a screenshot of the window into $work/NAME.png; prints "WIDTH HEIGHT".
shoot() {
    import -window "$window" "$work/$1.png" 2>/dev/null && convert "$work/$1.png" -format '%w %h' info:
}

# Waits until a screenshot of the window has size $1 x $2, no white, and lit pixels at x >= $3;
# at most 40 tries a quarter of a second apart (the formation passes every two seconds).
await_formation() {
    for _ in $(seq 40); do
        sleep 0.25
        size=$(shoot frame) || continue
        [ "$size" = "$1 $2" ] || continue
        [ "$(whites "$work/frame.png")" -eq 0 ] || continue
        right=$(count_lit "$work/frame.png" "$(($1 - $3))x$2+$3+0")
        [ "$right" -gt 0 ] || continue
        all=$(count_lit "$work/frame.png")
        echo "hack.sh: ${1}x$2 window: $all pixels lit, $right of them at x >= $3"
        [ $((all * 4)) -lt $(($1 * $2)) ] || { problem "the window is not mostly black"; return 1; }
        return 0
    done
    return 1
}

# Ends zanto with SIGTERM; checks that it ends within a second (ten tries) with exit code 0.
terminate() {
    kill -TERM "$zanto_pid"
    for _ in $(seq 10); do
        sleep 0.1
        kill -0 "$zanto_pid" 2>/dev/null || break
    done
    if kill -0 "$zanto_pid" 2>/dev/null; then
        problem "zanto still runs a second after SIGTERM"
        kill -KILL "$zanto_pid"
    fi
    wait "$zanto_pid"
    status=$?
    zanto_pid=""
    [ "$status" -eq 0 ] || problem "zanto ended with $status after SIGTERM: $(cat "$work/out.txt")"
}

# The windows on the screen, one a line.
toplevels() { xwininfo -root -children | grep '^ *0x' | sort; }

# --- -root with XSCREENSAVER_WINDOW, a resize, input, SIGTERM -----------------------------------
make_window 640x480 900x300
toplevels >"$work/before.txt"
XSCREENSAVER_WINDOW=$window "$zanto" --root="$work/drive_c" -root >"$work/out.txt" 2>&1 &
zanto_pid=$!
track "$zanto_pid"
await_formation 640 480 0 || problem "no formation on black in the window"
toplevels >"$work/during.txt"
cmp -s "$work/before.txt" "$work/during.txt" ||
    problem "the saver made windows of its own: $(diff "$work/before.txt" "$work/during.txt")"

# Keys and the pointer over the window: the locker's business, not the saver's.
xdotool mousemove --sync 100 100 mousemove --sync 400 300 click 1 key a key Escape 2>/dev/null
sleep 0.5
kill -0 "$zanto_pid" 2>/dev/null || problem "input over the window ended the saver: $(cat "$work/out.txt")"

kill -USR1 "$maker_pid"
await_formation 900 300 640 || problem "the resize to 900 x 300 was not followed"
[ -n "$zanto_pid" ] && terminate

# --- -window-id ID, as a settings program's preview passes it; then the window goes away --------
"$zanto" --root="$work/drive_c" -window-id "$window" >"$work/out.txt" 2>&1 &
zanto_pid=$!
track "$zanto_pid"
await_formation 900 300 0 || problem "no formation with -window-id"
kill -USR2 "$maker_pid"
status=""
for _ in $(seq 30); do
    sleep 0.1
    kill -0 "$zanto_pid" 2>/dev/null || { wait "$zanto_pid"; status=$?; break; }
done
if [ -z "$status" ]; then
    problem "zanto still runs three seconds after its window went away"
else
    zanto_pid=""
    [ "$status" -eq 2 ] || problem "a window that went away ended zanto with $status, not 2"
    grep -q "went away" "$work/out.txt" || problem "no word of the window going away: $(cat "$work/out.txt")"
fi
kill "$maker_pid" 2>/dev/null
wait "$maker_pid" 2>/dev/null
maker_pid=""

# --- no usable window ----------------------------------------------------------------------------
XSCREENSAVER_WINDOW=0x7ffffff "$zanto" --root="$work/drive_c" --root >"$work/out.txt" 2>&1
status=$?
[ "$status" -eq 2 ] || problem "a window id naming no window ended zanto with $status, not 2"
grep -q "no window" "$work/out.txt" || problem "no word of the missing window: $(cat "$work/out.txt")"

# --- -root alone: the root window ----------------------------------------------------------------
window=root
set -- $(xwininfo -root | sed -n 's/^ *Width: //p; s/^ *Height: //p')
(unset XSCREENSAVER_WINDOW; exec "$zanto" --root="$work/drive_c" -root) >"$work/out.txt" 2>&1 &
zanto_pid=$!
track "$zanto_pid"
await_formation "$1" "$2" 0 || problem "no formation on black on the root window: $(cat "$work/out.txt")"
[ -n "$zanto_pid" ] && terminate

exit "$fail"
