#!/bin/sh
# The password fields take the characters of the user's keyboard layout, on a display of its
# own: the password is set in configure mode's change-password dialog by keys pressed on the
# display (AltGr included), then tried in run mode on the headless host, which types the
# characters themselves, so both must agree on what was stored.
#
# - German layout: "a@b" (AltGr+Q for @) is stored as those characters, and also unlocks when
#   typed in the unlock dialog on the display; "@€{" (AltGr+Q, AltGr+E, AltGr+7) stores "@{"
#   with a beep for the euro sign, which CP932 has not, never an empty password; dead keys
#   compose (acute and space, an apostrophe; circumflex and e, ê, refused with a beep).
# - US layout: the keys a @ = Z store the characters a@=Z.
#
#   tests/sdl/layouts.sh PATH/TO/zanto
#
# Needs Xvfb, setxkbmap, xdotool and xwininfo. Exit code 2: something missing (skipped).
set -u

zanto=${1:?usage: layouts.sh PATH/TO/zanto}
name=layouts.sh
. "$(dirname "$0")/desktop.sh"
need_tools "$name" Xvfb setxkbmap xdotool xwininfo

make_work layouts

. "$(dirname "$0")/saver.sh"
own_display "$name" 1024x768x24
# The server forgets its keyboard layout when its last client goes: a client of its own stays.
xdotool sleep 600 &
keeper=$!
track "$keeper"
sleep 0.2

fail=0
problem() { echo "$name: $*" >&2; fail=1; }
settings="ＺＡＮＴＯの設定"
change="パスワードの設定"

# Sets the first password in configure mode on the display, pressing the keys "$@" (xdotool key
# names) in each of the two new-password fields; the trace is $work/set.txt.
set_by_keys() {
    rm -rf "$work/drive_c"
    SDL_AUDIODRIVER=dummy "$zanto" --backend=sdl --root="$work/drive_c" --trace="$work/set.txt" /c \
        >"$work/set.out" 2>&1 &
    pid=$!
    track "$pid"
    dialog=$(await "$settings")
    [ -n "$dialog" ] || { problem "no settings dialog"; return; }
    sleep 0.3
    type_into "$dialog" alt+r
    sleep 0.2
    xdotool key shift+Tab space
    box=$(await "$change")
    [ -n "$box" ] || { problem "no change-password dialog"; return; }
    focused "$box" || { problem "the change-password dialog has not the focus"; return; }
    xdotool key --delay 60 "$@" Tab "$@" Return
    gone "$change" || problem "the change-password dialog stayed"
    focused "$dialog" && xdotool key Return
    wait "$pid"
    pid=""
}
# Whether typing the characters $1 (headless, run mode) unlocks.
unlocks() {
    printf '100 key A\n300 type %s\n400 key RETURN\n' "$1" >"$work/try.txt"
    "$zanto" --backend=headless --root="$work/drive_c" --script="$work/try.txt" --trace="$work/try-trace.txt" /s \
        >/dev/null 2>&1
    grep -q "dialog-end 2001 1" "$work/try-trace.txt"
}

setxkbmap de
set_by_keys a ISO_Level3_Shift+q b
unlocks "a@b" || problem "German layout: a, AltGr+Q, b did not store a@b"
unlocks "ab" && problem "German layout: a, AltGr+Q, b stored ab"
# The same typed in the unlock dialog on the display.
xdotool mousemove --sync 500 400
start_saver run || problem "the saver did not start"
xdotool key a
await_trace "dialog-open 2001" || problem "a key did not bring the unlock dialog"
sleep 0.3
xdotool key --delay 60 a ISO_Level3_Shift+q b Return
ended || problem "German layout: a, AltGr+Q, b did not unlock in the unlock dialog"

set_by_keys ISO_Level3_Shift+q ISO_Level3_Shift+e ISO_Level3_Shift+7
grep -q "^[0-9]* beep" "$work/set.txt" || problem "German layout: the euro sign brought no beep"
unlocks "@{" || problem "German layout: AltGr+Q, AltGr+E, AltGr+7 did not store @{"

# Dead keys compose as in any text field: acute then space is an apostrophe; circumflex then e
# is ê, which CP932 has not.
set_by_keys dead_acute space a dead_circumflex e
grep -q "^[0-9]* beep" "$work/set.txt" || problem "German layout: ê brought no beep"
unlocks "'a" || problem "German layout: acute, space, a, circumflex, e did not store 'a"

setxkbmap us
set_by_keys a at equal shift+z
unlocks "a@=Z" || problem "US layout: the keys a @ = Z did not store a@=Z"
exit "$fail"
