#!/bin/sh
# The unlock dialog on a real display: with a password set (by configure mode, headless), a key
# opens the dialog over the running formation, a wrong password brings the notice and the saver
# runs on, and the right one in other letter case ends it with exit code 0. The password has the
# 20 characters the fields take, more than their width shows at once. Screenshots of the dialog
# and the notice are kept in $ZANTO_SHOTS when that names a folder.
#
#   tests/sdl/unlock.sh PATH/TO/zanto      (with DISPLAY set, e.g. under xvfb-run -a)
#
# Needs xdotool and ImageMagick's import. Exit code 2: no display or tools (skipped).
set -u

zanto=${1:?usage: unlock.sh PATH/TO/zanto}
[ -n "${DISPLAY:-}" ] || { echo "unlock.sh: no DISPLAY" >&2; exit 2; }
. "$(dirname "$0")/desktop.sh"
need_tools unlock.sh xdotool import

make_work unlock
name=unlock.sh
. "$(dirname "$0")/saver.sh"
shots=${ZANTO_SHOTS:-$work}

# A first password of 20 characters, "Secret-Password-2024", set through the settings dialog,
# and protection on.
set_password Secret-Password-2024
# The entry holds all 20 characters, scrambled: 20 bytes after the key "パスワード=" (CP932).
key=$(printf '\203\160\203\130\203\217\201\133\203\150=')
stored=$(LC_ALL=C grep -aF "$key" "$work/drive_c/windows/control.ini" | LC_ALL=C cut -d= -f2 |
    LC_ALL=C tr -d '\r\n' | wc -c)
[ "$stored" -eq 20 ] || { echo "unlock.sh: the stored password has $stored bytes, not 20" >&2; exit 1; }

fail=0
start_saver run || fail=1
xdotool key a
await_trace "dialog-open 2001" || fail=1
sleep 0.3
xdotool type guess
xdotool key Return
await_trace "dialog-open 2002" || fail=1
sleep 0.3
import -window root "$shots/notice.png"
xdotool key Return
await_trace "dialog-end 2001 0" || fail=1
kill -0 "$pid" 2>/dev/null || { echo "unlock.sh: a wrong password ended the saver" >&2; fail=1; }
xdotool key a
sleep 0.5
xdotool type sECRET-pASSWORD-2024
sleep 0.2
import -window root "$shots/unlock.png"
xdotool key Return
ended || { echo "unlock.sh: the right password did not end the saver" >&2; fail=1; }
if [ "$fail" -ne 0 ]; then
    cat "$trace" "$out" >&2
    exit "$fail"
fi

# The run's time ends while the unlock dialog is up: the windows go, the dialog ends with 0, no
# dialog opens again during the teardown and the exit code is 0.
saver_run_for=2500
start_saver end || fail=1
xdotool key a
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "unlock.sh: ending under the dialog: exit code $status" >&2; fail=1; }
opened=$(grep -c "dialog-open 2001" "$trace")
[ "$opened" -eq 1 ] || { echo "unlock.sh: the dialog opened $opened times" >&2; fail=1; }
grep -q "dialog-end 2001 0" "$trace" || { echo "unlock.sh: the dialog did not end with 0" >&2; fail=1; }
grep -q 'window-destroy "WindowsScreenSaverClass"' "$trace" ||
    { echo "unlock.sh: the saver window was not destroyed" >&2; fail=1; }
if [ "$fail" -ne 0 ]; then
    cat "$trace" "$out" >&2
else
    echo "unlock.sh: a wrong password kept the saver, the right one ended it, and the end of the run under the dialog ended it"
fi
exit "$fail"
