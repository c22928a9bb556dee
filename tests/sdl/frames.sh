#!/bin/sh
# Configure mode under a window manager (openbox, on a display of its own): each dialog is a
# window with its own frame only, and the pop-ups work as on the platform.
#
# - The settings dialog has no frame of the window manager's (_MOTIF_WM_HINTS asks for no
#   decorations, _NET_FRAME_EXTENTS is 0): one title bar, the dialog's own.
# - A drag of its caption moves the window; a click on its system-menu box opens the system menu
#   (a window of its own above the dialog), Esc closes it; Alt+Space opens it again, and a click
#   on its Close item ends the dialog (exit code 1).
# - In the Open dialog the drop-down list of file types opens on a click and on F4 and stays
#   open; a click on its second entry (*.dat) chooses it: the file list then shows the .dat file,
#   which a click and Enter pick, and OK in the settings stores it in control.ini.
#
#   tests/sdl/frames.sh PATH/TO/zanto
#
# Needs Xvfb, openbox, xdotool, xwininfo and xprop. Exit code 2: something missing (skipped).
set -u

zanto=${1:?usage: frames.sh PATH/TO/zanto}
. "$(dirname "$0")/desktop.sh"
need_tools frames.sh Xvfb openbox xdotool xwininfo xprop

make_work frames

window_indent=' *'
own_display frames.sh 1024x768x24
own_window_manager

name=frames.sh
. "$(dirname "$0")/settings.sh"

# openbox puts each top-level window in a frame of its own.
# How many windows are titled exactly "ZANTO": the pop-ups (their caption is empty).
popups() { windows | grep -c ' ZANTO$'; }
# Waits up to two seconds for $1 pop-ups.
await_popups() {
    for _ in $(seq 20); do
        [ "$(popups)" -eq "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

mkdir -p "$work/drive_c/windows/zanto" || exit 2
: >"$work/drive_c/windows/zanto/a.znd"
: >"$work/drive_c/windows/zanto/b.dat"

# --- one frame, the caption drags, the system menu -----------------------------------------------
start_settings "$work/drive_c"
xprop -id "$dialog" _MOTIF_WM_HINTS | grep -q '= 0x2, 0x0,' || fail "the window manager decorates the dialog: $(xprop -id "$dialog" _MOTIF_WM_HINTS)"
xprop -id "$dialog" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0' || fail "the dialog has a frame of the window manager's: $(xprop -id "$dialog" _NET_FRAME_EXTENTS)"
xprop -id "$dialog" _NET_WM_ICON | grep -q 'Icon (64 x 64)' ||
    fail "the dialog does not show the program's 64 x 64 icon: $(xprop -id "$dialog" _NET_WM_ICON | head -n 3)"

# The caption bar runs from 4 pixels in (the dialog frame) for 19; its left 19 pixels are the box.
drag_by_caption "$dialog" 150 12

[ "$(popups)" -eq 0 ] || fail "a pop-up before the system menu was opened"
xdotool mousemove $((x + 12)) $((y + 12)) click 1
await_popups 1 || fail "a click on the system-menu box opened no menu"
type_into "$dialog" Escape || fail "the dialog lost the keyboard to its menu"
await_popups 0 || fail "Esc left the system menu open"
kill -0 "$pid" 2>/dev/null || fail "Esc in the system menu ended the dialog"

# Move, the system menu's first item, by the keyboard: 8 pixels an arrow key, Enter ends it;
# Escape puts the dialog back.
type_into "$dialog" alt+space || fail "the dialog does not have the keyboard"
await_popups 1 || fail "Alt+Space opened no menu"
xdotool key Return Right Right Down Return
sleep 0.5
set -- $(place "$dialog")
[ "$1 $2" = "$((x + 16)) $((y + 8))" ] || fail "Move with Right, Right, Down left the dialog at $1,$2 (from $x,$y)"
x=$1 y=$2
type_into "$dialog" alt+space || fail "the dialog lost the keyboard after Move"
await_popups 1 || fail "Alt+Space opened no menu after Move"
xdotool key Return Left Up Escape
sleep 0.5
set -- $(place "$dialog")
[ "$1 $2" = "$x $y" ] || fail "Escape did not put the dialog back: at $1,$2, not $x,$y"

type_into "$dialog" alt+space || fail "the dialog does not have the keyboard"
await_popups 1 || fail "Alt+Space opened no menu"
menu=$(windows | grep ' ZANTO$' | head -n 1 | cut -d' ' -f1)
set -- $(place "$menu")
# Items: 移動 (20 pixels), a separator (8), then クローズ; one pixel of border above them.
xdotool mousemove $(($1 + 30)) $(($2 + 1 + 20 + 8 + 10)) click 1
settings_end "Close in the system menu"
echo "frames.sh: one title bar; the caption drags the dialog; the system menu opens by click and Alt+Space and closes it"

# --- the Open dialog's drop-down list of file types ----------------------------------------------
start_settings "$work/drive_c"
type_into "$dialog" alt+l || fail "the settings dialog does not have the keyboard"
picker=$(await "$open_title")
[ -n "$picker" ] || fail "Alt+L opened no window titled $open_title"
sleep 0.5
# Both are dialogs to the window manager; the Open dialog is transient for the settings and,
# while they wait for it, modal.
for w in "$dialog" "$picker"; do
    xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DIALOG$' ||
        fail "window $w is no dialog to the window manager: $(xprop -id "$w" _NET_WM_WINDOW_TYPE)"
done
[ "$(xprop -id "$picker" WM_TRANSIENT_FOR | sed 's/.*# //')" = "$(printf '0x%x' "$dialog")" ] ||
    fail "the Open dialog is not transient for the settings: $(xprop -id "$picker" WM_TRANSIENT_FOR)"
xprop -id "$picker" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL ||
    fail "the Open dialog is not modal: $(xprop -id "$picker" _NET_WM_STATE)"
set -- $(place "$picker")
# The client area starts 4 pixels in and 23 down; the combo box is at 12,228 in it, 180 wide and
# 22 high, and its list drops below it in rows of 16 after a border pixel; the file list is at
# 12,64.
cx=$(($1 + 4)) cy=$(($2 + 23))
xdotool mousemove $((cx + 60)) $((cy + 239)) click 1
await_popups 1 || fail "a click on the file types opened no list"
sleep 1
[ "$(popups)" -eq 1 ] || fail "the dropped list closed by itself"
type_into "$picker" F4 || fail "the Open dialog lost the keyboard to the list"
await_popups 0 || fail "F4 left the list open"
type_into "$picker" F4 || fail "the Open dialog lost the keyboard"
await_popups 1 || fail "F4 opened no list"
sleep 1
[ "$(popups)" -eq 1 ] || fail "the list that F4 dropped closed by itself"
xdotool mousemove $((cx + 60)) $((cy + 250 + 1 + 16 + 8)) click 1
await_popups 0 || fail "a click on the second file type left the list open"
sleep 0.3
# The file list shows *.dat now: its first row is b.dat.
xdotool mousemove $((cx + 40)) $((cy + 64 + 1 + 8)) click 1
sleep 0.3
type_into "$picker" Return || fail "the Open dialog lost the keyboard"
gone "$open_title" || fail "Enter on the first file of *.dat left the Open dialog open"
type_into "$dialog" Return || fail "the settings dialog did not get the keyboard back"
settings_end "OK"
grep -qi 'b\.dat' "$work/drive_c/windows/control.ini" ||
    fail "the file chosen under *.dat is not b.dat: $(cat "$work/drive_c/windows/control.ini")"
echo "frames.sh: the file types drop down by click and F4, stay open, and the second one lists the .dat file"
