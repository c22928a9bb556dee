#!/bin/sh
# The sdl host and its X display: a display that is named but cannot be reached is an error
# (exit 2, one line naming it, no headless run and no snapshot); a normal start says nothing on
# stderr but, without a sound device, one line that tells so; and when the X server goes away
# under a running saver (killed, or the saver's connection killed with XKillClient), the
# program ends within a second.
#
#   tests/sdl/display.sh PATH/TO/zanto
#
# Needs Xvfb, xdotool and xkill. Exit code 2: something missing (skipped).
set -u

zanto=${1:?usage: display.sh PATH/TO/zanto}
. "$(dirname "$0")/desktop.sh"
need_tools display.sh Xvfb xdotool xkill

make_work display
fail=0
problem() { echo "display.sh: $*" >&2; fail=1; }
# In a sanitizer build, the leak checker's list of the suppressions it used is no output of ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# Starts an X server of its own; sets server_pid and DISPLAY.
start_server() {
    rm -f "$work/displayfd"
    mkfifo "$work/displayfd"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>"$work/displayfd" >"$work/xvfb.txt" 2>&1 &
    server_pid=$!
    track "$server_pid"
    read -r number <"$work/displayfd" || { echo "display.sh: Xvfb did not start" >&2; exit 2; }
    export DISPLAY=":$number"
}

# Runs the saver in the background on $DISPLAY with its stderr in $work/$1.err; sets zanto_pid
# and waits for its first animation step.
start_saver() {
    env -u SDL_AUDIODRIVER -u XDG_RUNTIME_DIR "$zanto" --backend=sdl --root="$work/drive_c" \
        --run-for=20000 --trace="$work/$1.txt" /s >/dev/null 2>"$work/$1.err" &
    zanto_pid=$!
    track "$zanto_pid" KILL
    for _ in $(seq 50); do
        grep -q sound-start "$work/$1.txt" 2>/dev/null && return 0
        sleep 0.1
    done
    problem "$1: the saver did not start: $(cat "$work/$1.err")"
    return 1
}

# Whether the saver ends within a second; its exit code in `status`.
ends_soon() {
    for _ in $(seq 10); do
        sleep 0.1
        if ! kill -0 "$zanto_pid" 2>/dev/null; then
            wait "$zanto_pid"
            status=$?
            zanto_pid=""
            return 0
        fi
    done
    return 1
}

# --- a display named but not there ---------------------------------------------------------------
number=50
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
mkdir "$work/cwd"
(cd "$work/cwd" && DISPLAY=":$number" "$zanto" --root="$work/drive_c" --run-for=200 /s) >/dev/null 2>"$work/gone.err"
status=$?
[ "$status" -eq 2 ] || problem "an unreachable display ended zanto with $status, not 2"
[ "$(wc -l <"$work/gone.err")" -eq 1 ] || problem "not one line for an unreachable display: $(cat "$work/gone.err")"
grep -q ":$number" "$work/gone.err" || problem "the line does not name the display :$number: $(cat "$work/gone.err")"
[ -e "$work/cwd/zanto.png" ] && problem "an unreachable display ran headless and wrote zanto.png"

# --- a quiet start, then the server killed -------------------------------------------------------
start_server
if start_saver quiet; then
    sleep 0.5
    lines=$(grep -cv "^zanto: no sound device" "$work/quiet.err")
    [ "$lines" -eq 0 ] || problem "a normal start wrote to stderr: $(cat "$work/quiet.err")"
    [ "$(wc -l <"$work/quiet.err")" -le 1 ] || problem "more than one line about sound: $(cat "$work/quiet.err")"
    kill -TERM "$server_pid"
    wait "$server_pid" 2>/dev/null
    server_pid=""
    if ends_soon; then
        [ "$status" -eq 2 ] || problem "a vanished X server ended zanto with $status, not 2"
        grep -q "X display went away" "$work/quiet.err" || problem "no word of the X display: $(cat "$work/quiet.err")"
    else
        problem "zanto still runs a second after its X server went away"
    fi
fi

# --- the saver's connection killed ---------------------------------------------------------------
start_server
xdotool sleep 600 &
keeper=$!
track "$keeper"
if start_saver killed; then
    window=$(xdotool search --pid "$zanto_pid" 2>/dev/null | head -n 1)
    if [ -z "$window" ]; then
        problem "no window of the saver to kill the client of"
    else
        xkill -id "$window" >/dev/null 2>&1
        ends_soon || problem "zanto still runs a second after XKillClient"
    fi
fi
kill "$keeper" 2>/dev/null
exit "$fail"
