#!/bin/sh
# The password gate on a real display with a control.ini of more than 2 MB (the saver's sections
# behind 2 MB of other programs'): a key opens the unlock dialog and the password ends the saver,
# as with a small file.
#
#   tests/sdl/large_profile.sh PATH/TO/zanto      (with DISPLAY set, e.g. under xvfb-run -a)
#
# Needs xdotool. Exit code 2: no display or tools (skipped).
set -u

zanto=${1:?usage: large_profile.sh PATH/TO/zanto}
[ -n "${DISPLAY:-}" ] || { echo "large_profile.sh: no DISPLAY" >&2; exit 2; }
. "$(dirname "$0")/desktop.sh"
need_tools large_profile.sh xdotool

make_work large-profile

# The password "Secret", set through the settings dialog, and protection on.
cat >"$work/set.txt" <<'SCRIPT'
100 key alt+R
200 key shift+TAB
300 key SPACE
400 type Secret
500 key TAB
600 type Secret
700 key RETURN
800 key RETURN
SCRIPT
"$zanto" --backend=headless --script="$work/set.txt" --root="$work/drive_c" /c >"$work/set.out" 2>&1
[ $? -eq 1 ] || { echo "large_profile.sh: could not set the password" >&2; cat "$work/set.out" >&2; exit 1; }
ini="$work/drive_c/windows/control.ini"
grep -q "PWProtected=1" "$ini" || { echo "large_profile.sh: protection is not on" >&2; exit 1; }
# 2 MB of other sections in front of the saver's.
seq 1 110000 | sed 's/.*/[Other&]\r\nkey=value\r/' >"$work/padding"
cat "$work/padding" "$ini" >"$work/control.ini" && mv "$work/control.ini" "$ini"
[ "$(wc -c <"$ini")" -gt 2097152 ] || { echo "large_profile.sh: the file is not past 2 MB" >&2; exit 1; }

SDL_AUDIODRIVER=dummy "$zanto" --backend=sdl --root="$work/drive_c" --run-for=30000 \
    --trace="$work/trace.txt" /s >"$work/run.out" 2>&1 &
pid=$!
track "$pid"
waitfor() {  # waits up to 5 s for a trace line
    for _ in $(seq 50); do
        grep -q "$1" "$work/trace.txt" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "large_profile.sh: no \"$1\" in the trace" >&2
    return 1
}
fail=0
waitfor sound-start || fail=1
xdotool key a
waitfor "dialog-open 2001" || fail=1
kill -0 "$pid" 2>/dev/null || { echo "large_profile.sh: a key ended the protected saver" >&2; fail=1; }
sleep 0.3
xdotool type Secret
xdotool key Return
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "large_profile.sh: the password did not end the saver" >&2
    kill "$pid"
    fail=1
fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "large_profile.sh: exit code $status" >&2; fail=1; }
if [ "$fail" -ne 0 ]; then
    cat "$work/trace.txt" "$work/run.out" >&2
    exit "$fail"
fi
