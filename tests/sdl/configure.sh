#!/bin/sh
# Configure mode on a real display: `zanto /c` shows the settings dialog as a window of its own
# on the desktop, titled with the dialog's caption and showing the dialog; Alt+A opens the About
# box as a second window above it, owned by it; Esc closes the About box. Alt+L opens the Open
# dialog over a formation folder of 20,000 files, more than the layer has far-pointer selectors,
# and a name typed there is picked. Esc in the settings ends the program with exit code 1
# (cancelled).
#
#   tests/sdl/configure.sh PATH/TO/zanto      (with DISPLAY set, e.g. under xvfb-run -a)
#
# Needs xdotool, xwininfo, xprop and ImageMagick. Exit code 2: something missing (skipped).
set -u

zanto=${1:?usage: configure.sh PATH/TO/zanto}
[ -n "${DISPLAY:-}" ] || { echo "configure.sh: no DISPLAY" >&2; exit 2; }
. "$(dirname "$0")/desktop.sh"
need_tools configure.sh xdotool xwininfo xprop import convert

make_work configure
name=configure.sh
. "$(dirname "$0")/settings.sh"

mkdir -p "$work/drive_c/windows/zanto" || exit 2
(cd "$work/drive_c/windows/zanto" && seq -f "f%05g.znd" 0 19999 | xargs touch) || exit 2

start_settings "$work/drive_c"
[ "$(windows | wc -l)" -eq 1 ] || fail "more windows than the settings dialog"

# The window shows the dialog: a light dialog face, not the black desktop, with text on it.
import -window "$dialog" "$work/dialog.png" 2>"$work/import.txt" || fail "no screenshot: $(cat "$work/import.txt")"
light=$(convert "$work/dialog.png" -colorspace Gray -format '%[fx:mean>0.5]' info:)
colours=$(convert "$work/dialog.png" -format '%k' info:)
[ "$light" -eq 1 ] || fail "the settings window is dark: the dialog is not drawn in it"
[ "$colours" -ge 3 ] || fail "the settings window is plain ($colours colours): no dialog in it"

type_into "$dialog" alt+a || fail "the settings window does not have the keyboard focus"
box=$(await "$about")
[ -n "$box" ] || fail "Alt+A opened no window titled $about"
[ "$(windows | head -n 1 | cut -d' ' -f1)" = "$box" ] || fail "the About box is not above the settings"
xprop -id "$box" WM_TRANSIENT_FOR | grep -q "$dialog\$" || fail "the About box is not kept above its owner"

type_into "$box" Escape || fail "the About box does not have the keyboard focus"
gone "$about" || fail "Esc left the About box open"
windows | grep -qF " $settings" || fail "closing the About box closed the settings too"

type_into "$dialog" alt+l || fail "the settings window did not get the keyboard focus back"
picker=$(await "$open_title")
[ -n "$picker" ] || fail "Alt+L opened no window titled $open_title"
type_text_into "$picker" f12345.znd || fail "the Open dialog does not have the keyboard focus"
xdotool key Return
# A name that is there is picked and the dialog closes; one that is not would keep it open.
gone "$open_title" || fail "Enter on a file of the folder left the Open dialog open"
kill -0 "$pid" 2>/dev/null || fail "the program ended under the Open dialog"

type_into "$dialog" Escape || fail "the settings window did not get the keyboard focus back"
settings_end "Esc in the settings"
echo "configure.sh: the settings, the About box and the Open dialog came and went as windows of their own"
