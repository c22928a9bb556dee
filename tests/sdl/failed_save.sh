#!/bin/sh
# Configure mode on a real display, where control.ini cannot be written (a folder stands in its
# place, which stops root too): Enter on the settings (OK) brings up a message box, a window of
# its own above the settings, that says the settings were not saved; only after it is closed
# does the settings dialog end (exit code 1), and stderr names the file and the reason.
#
#   tests/sdl/failed_save.sh PATH/TO/zanto      (with DISPLAY set, e.g. under xvfb-run -a)
#
# Needs xdotool, xwininfo and xprop. Exit code 2: something missing (skipped).
set -u

zanto=${1:?usage: failed_save.sh PATH/TO/zanto}
[ -n "${DISPLAY:-}" ] || { echo "failed_save.sh: no DISPLAY" >&2; exit 2; }
. "$(dirname "$0")/desktop.sh"
need_tools failed_save.sh xdotool xwininfo xprop

make_work failed-save
name=failed_save.sh
. "$(dirname "$0")/settings.sh"
error="エラー"

mkdir -p "$work/drive_c/windows/control.ini" || exit 2

start_settings "$work/drive_c" --trace="$work/trace.txt"
type_into "$dialog" Return || fail "the settings window does not have the keyboard focus"
box=$(await "$error")
[ -n "$box" ] || fail "OK on settings that cannot be saved showed no window titled $error"
xprop -id "$box" WM_TRANSIENT_FOR | grep -q "$dialog\$" || fail "the box is not kept above the settings"
grep -q "message-box .*CONTROL.INI: フォルダーです" "$work/trace.txt" ||
    fail "the box does not say why, in Japanese: $(cat "$work/trace.txt")"
windows | grep -qF " $settings" || fail "the settings closed before the user read the box"
kill -0 "$pid" 2>/dev/null || fail "the program ended under the box"

type_into "$box" Return || fail "the box does not have the keyboard focus"
settings_end "closing the box"
grep -q "control.ini: Is a directory" "$work/out.txt" || fail "stderr does not name the file and the reason"
[ -d "$work/drive_c/windows/control.ini" ] || fail "the folder in control.ini's place was touched"
echo "failed_save.sh: the failed save was told in a box of its own before the settings closed"
