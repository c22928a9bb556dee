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
name=large_profile.sh
. "$(dirname "$0")/saver.sh"

# The password "Secret", set through the settings dialog, and protection on.
set_password Secret
ini="$work/drive_c/windows/control.ini"
grep -q "PWProtected=1" "$ini" || { echo "large_profile.sh: protection is not on" >&2; exit 1; }
# 2 MB of other sections in front of the saver's.
seq 1 110000 | sed 's/.*/[Other&]\r\nkey=value\r/' >"$work/padding"
cat "$work/padding" "$ini" >"$work/control.ini" && mv "$work/control.ini" "$ini"
[ "$(wc -c <"$ini")" -gt 2097152 ] || { echo "large_profile.sh: the file is not past 2 MB" >&2; exit 1; }

fail=0
start_saver run || fail=1
xdotool key a
await_trace "dialog-open 2001" || fail=1
kill -0 "$pid" 2>/dev/null || { echo "large_profile.sh: a key ended the protected saver" >&2; fail=1; }
sleep 0.3
xdotool type Secret
xdotool key Return
ended || { echo "large_profile.sh: the password did not end the saver" >&2; fail=1; }
if [ "$fail" -ne 0 ]; then
    cat "$trace" "$out" >&2
    exit "$fail"
fi
