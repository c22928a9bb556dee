#!/bin/sh
# Run mode holds the keyboard and the pointer whoever has the focus, under a window manager
# (openbox, on a display of its own). After the saver starts, another client's window (xev,
# which prints every event it gets) is mapped and given the focus, as a program started later
# would be:
#
# - with a password set, a pointer move brings the unlock dialog, the password typed unlocks
#   and the saver ends with exit code 0;
# - without one, a key ends the saver;
# - and in both, no key and no button reached the other window.
#
#   tests/sdl/focus.sh PATH/TO/zanto
#
# Needs Xvfb, openbox, xdotool, xwininfo and xev. Exit code 2: something missing (skipped).
set -u

zanto=${1:?usage: focus.sh PATH/TO/zanto}
name=focus.sh
. "$(dirname "$0")/desktop.sh"
need_tools "$name" Xvfb openbox xdotool xwininfo xev

make_work focus

window_indent=' *'
. "$(dirname "$0")/saver.sh"
own_display "$name" 1024x768x24
own_window_manager

fail=0
problem() { echo "$name: $*" >&2; fail=1; }

# Maps xev's window ("thief") and gives it the focus; its events go to $work/$1.
steal_focus() {
    xev -name thief -geometry 300x200+100+100 >"$work/$1" 2>&1 &
    thief_pid=$!
    track "$thief_pid"
    thief=$(await thief)
    [ -n "$thief" ] || { problem "the other window did not come"; return; }
    xdotool windowfocus "$thief" 2>/dev/null
    sleep 0.5
}
# Checks that no key or button press reached the other window, and closes it. (The release of
# the key that ended the saver goes to the focused window once the saver let the keyboard go.)
nothing_stolen() {
    kill "$thief_pid" 2>/dev/null
    wait "$thief_pid" 2>/dev/null
    thief_pid=""
    if grep -qE '^(KeyPress|ButtonPress) event' "$work/$1"; then
        problem "$2: input reached the other window:"
        grep -E '^(KeyPress|ButtonPress) event' -A 3 "$work/$1" >&2
    fi
}

xdotool mousemove --sync 500 400

# Without a password: a key ends the saver.
start_saver open || problem "the saver did not start"
steal_focus open.xev
xdotool key a
ended || problem "without a password, a key did not end the saver after the focus moved"
nothing_stolen open.xev "without a password"

# With one: a move brings the unlock dialog, and the password typed there unlocks.
set_password Secret
start_saver locked || problem "the saver did not start"
steal_focus locked.xev
xdotool mousemove 520 420 sleep 0.2 mousemove 540 440
await_trace "dialog-open 2001" || problem "a move did not bring the unlock dialog"
sleep 0.3
xdotool type --delay 30 Secret
xdotool key Return
ended || problem "the password typed did not unlock: $(cat "$trace")"
nothing_stolen locked.xev "with a password"
exit "$fail"
