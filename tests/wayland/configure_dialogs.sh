#!/bin/sh
# Configure mode on a compositor of the test's own (compositor.sh) with the wayland host: every
# dialog of `zanto /c` is shown with its own frame, each over its owner at its place on it: the
# settings, whose system menu a click on its box drops (Escape closes it); the About box
# (Alt+A); the file picker (Alt+L) and its drop-down list of file types (Alt+T, F4), open below
# its combo box until F4 closes it; the password dialog (Alt+R checks the protection, Shift+Tab
# and Space press its button). Escape closes each. A drag of the settings' caption moves them by
# as much as the pointer moved (the compositor's move), and the picker then opens at its place
# on them there; a drag of the picker's caption moves it on the settings by as much, and its
# list drops below its box there. Escape in the settings ends the program with exit code 1. On a
# compositor without a seat (weston's headless backend) only the settings are shown, with their
# frame and face.
#
#   tests/wayland/configure_dialogs.sh sway|mutter|weston|weston-x11 PATH/TO/zanto [PATH/TO/zanto_test_pointer]
#
# (sway's takes the pointer client.) The dialogs are known by their caption bars in the active
# caption's colour. Exit code 2 (skipped): a tool is missing.
set -u

me=configure_dialogs.sh
usage="usage: configure_dialogs.sh sway|mutter|weston|weston-x11 PATH/TO/zanto [PATH/TO/zanto_test_pointer]"
which=${1:?$usage}
zanto=${2:?$usage}
pointer=${3:-}
[ -x "$zanto" ] || { echo "$me: $zanto is not a program" >&2; exit 2; }
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-wayland-dialogs.XXXXXX") || exit 2
. "$(dirname "$0")/compositor.sh"
need identify python3
own_compositor "$which"
program=$(give_client "$zanto")
if [ "$which" = sway ]; then
    # A keyboard that stays on the seat (wtype's, asleep): without one the seat's keyboard goes
    # with each wtype, and the dialogs' activation with it.
    spawn_client /dev/null wtype -s 3600000 a
    sleep 0.3
fi

fail=0
problem() {
    fail=1
    echo "$me: $*" >&2
}

# Each dialog's caption bar: its width (the dialog's less its frame and system-menu box), and
# where it lies from the settings' bar (the dialog's place on its owner, 2 x 2 pixels a
# dialog unit, from the corner of the settings' client area).
settings_width=378
about_width=370 about_at="4 23"
picker_width=512 picker_at="76 71"
password_width=396 password_at="28 61"

# The caption bars on every output, in the layout's space: "X Y WIDTH HEIGHT" a line.
bars_now() {
    : >"$work/bars.txt"
    while read -r name _ _ ox oy; do
        shoot "$name" "$work/now-$name.png" || return 1
        caption_bars "$work/now-$name.png" | awk -v x="$ox" -v y="$oy" '{ print $1 + x, $2 + y, $3, $4 }' >>"$work/bars.txt"
    done <"$work/outputs.txt"
}
# bar WIDTH [X Y]: whether the outputs show a caption bar of that width (and at X, Y); at is
# where the first lies.
bar() {
    bars_now || return 1
    at=$(awk -v w="$1" -v x="${2:-}" -v y="${3:-}" '$3 == w && $4 == 18 && (x == "" || ($1 == x && $2 == y)) { print $1, $2; exit }' \
        "$work/bars.txt")
    [ -n "$at" ]
}
traced() { grep -q "$1" "$work/trace.txt"; }
# area X Y W H FILE: a shot of the area W x H at X, Y of the layout (on the output that holds X, Y).
area() {
    set -- $(awk -v x="$1" -v y="$2" 'x >= $4 && x < $4 + $2 && y >= $5 && y < $5 + $3 { print $1, x - $4, y - $5; exit }' \
        "$work/outputs.txt") "$3" "$4" "$5"
    shoot "$1" "$work/shown.png" && convert "$work/shown.png" -crop "$4x$5+$2+$3" +repage "$6"
}
# shows X Y W H COLOUR: whether the area shows at least half of its pixels in that colour.
shows() {
    area "$1" "$2" "$3" "$4" "$work/area.png" && [ "$(count_colour "$work/area.png" "$5")" -ge $(($3 * $4 / 2)) ]
}
# Whether the area below the settings' system-menu box, where their system menu drops, is as
# before it dropped ($work/menu-before.png), or is not.
menu_area() { area $((sx - 19)) $((sy + 19)) 240 56 "$work/menu-now.png"; }
menu_closed() { menu_area && same_picture "$work/menu-before.png" "$work/menu-now.png"; }
menu_shown() { menu_area && ! same_picture "$work/menu-before.png" "$work/menu-now.png"; }
# Whether the picker (its caption bar at $px, $py) shows its list of file types dropped below
# the box: the first row (the current type) highlighted, and the third, which lies below the
# picker, on the list's white.
dropped() {
    shows $((px - 4)) $((py + 270)) 170 14 '#000080' && shows $((px - 4)) $((py + 303)) 170 12 white
}
not_dropped() { ! shows $((px - 4)) $((py + 270)) 170 14 '#000080' && ! shows $((px - 4)) $((py + 303)) 170 12 white; }
# drop_list WHEN: F4 drops the picker's list of file types, which stays until F4 again.
drop_list() {
    type_keys F4
    await_true dropped || problem "the picker's list of file types is not shown below its box ($1)"
    sleep 0.5
    dropped || problem "the picker's list of file types closed by itself ($1)"
    type_keys F4
    await_for 5 not_dropped || problem "F4 did not close the picker's list of file types ($1)"
}
# drag X Y DX DY: a press of the left button at X, Y of the layout, the pointer moved by DX, DY
# in five steps, and the release.
drag() {
    pointer_to "$1" "$2"
    sleep 0.2
    pointer_button press
    for step in 1 2 3 4 5; do
        pointer_to $(($1 + step * $3 / 5)) $(($2 + step * $4 / 5))
        sleep 0.05
    done
    pointer_button release
    sleep 0.2
}
# open_dialog NAME TRACED WIDTH "DX DY" KEY...: the keys open the dialog traced as TRACED (or
# the function fails), and its caption bar of that width shows at DX, DY from the settings' (at
# $sx, $sy).
open_dialog() {
    dialog=$1 traced_as=$2 width=$3 offset=$4
    shift 4
    keys="$*"
    type_keys "$@" || { problem "the keys $keys could not be typed"; return 1; }
    await_true traced "dialog-open $traced_as" || { problem "$keys opened no $dialog"; return 1; }
    set -- $offset
    want="$((sx + $1)) $((sy + $2))"
    await_true bar "$width" $want ||
        problem "the $dialog is not shown at $want with its frame: caption bars $(tr '\n' ';' <"$work/bars.txt")"
}
# close_dialog NAME TRACED: Escape ends the dialog, and the settings are active again.
close_dialog() {
    type_keys Escape
    await_true traced "dialog-end $2" || problem "Escape did not close the $1"
    await_true bar "$settings_width" "$sx" "$sy" || problem "the settings are not active again after the $1"
}

spawn_client "$work/zanto.out" "$program" --backend=wayland --root="$work/drive_c" --trace="$work/trace.txt" /c
pid=$spawned
await_true traced "dialog-open 2003" || { problem "the settings did not open: $(cat "$work/zanto.out")"; exit 1; }
if ! await_true bar "$settings_width"; then
    problem "the settings are not shown with their frame: caption bars $(tr '\n' ';' <"$work/bars.txt")"
    exit 1
fi
read -r sx sy <<EOF
$at
EOF
echo "$me: the settings' caption bar is at $sx,$sy"
# Their face below the caption: the dialog is drawn, not only its frame.
drawn=0
while read -r name _; do
    drawn=$((drawn + $(awk -v n="$name" '$1 == n { print $2 * $3 }' "$work/outputs.txt") - $(count_desktop "$name" "$work/now-$name.png")))
done <"$work/outputs.txt"
[ "$drawn" -ge $((400 * 350)) ] || problem "the settings drew $drawn pixels, not a dialog's 400 x 360"

if has_seat; then
    # A click on the system-menu box drops the system menu below it (a pop-up); Escape closes it.
    area $((sx - 19)) $((sy + 19)) 240 56 "$work/menu-before.png"
    pointer_to $((sx - 10)) $((sy + 8))
    sleep 0.2
    pointer_button press
    pointer_button release
    pointer_to $((sx + 700)) "$sy"  # (the pointer's picture out of the areas looked at)
    if ! await_true traced 'window-create "#32768"'; then
        problem "a click on the system-menu box opened no system menu"
    elif ! await_true menu_shown; then
        problem "the system menu is not shown below its box"
    else
        type_keys Escape
        await_true menu_closed || problem "Escape did not close the system menu"
    fi

    if open_dialog "About box" 102 "$about_width" "$about_at" alt+a; then
        close_dialog "About box" "102 1"
    fi

    # A drag of the settings' caption: the compositor moves them.
    drag $((sx + 100)) $((sy + 9)) 100 60
    if await_true bar "$settings_width" $((sx + 100)) $((sy + 60)); then
        sx=$((sx + 100)) sy=$((sy + 60))
    else
        problem "a drag of the settings' caption by 100,60 did not move them there: caption bars $(tr '\n' ';' <"$work/bars.txt")"
    fi

    if open_dialog "picker" commdlg-open "$picker_width" "$picker_at" alt+l; then
        set -- $picker_at
        px=$((sx + $1)) py=$((sy + $2))
        type_keys alt+t
        drop_list "its list reaching below the settings"
        # A drag of the picker's caption moves it on the settings, by 24 rows until its list lies
        # wholly below their edge.
        drag $((px + 200)) $((py + 9)) 40 24
        if await_true bar "$picker_width" $((px + 40)) $((py + 24)); then
            px=$((px + 40)) py=$((py + 24))
        else
            problem "a drag of the picker's caption by 40,24 did not move it there: caption bars $(tr '\n' ';' <"$work/bars.txt")"
        fi
        drop_list "moved, its list wholly below the settings"
        close_dialog "picker" "commdlg-open"
    fi

    if open_dialog "password dialog" 2000 "$password_width" "$password_at" alt+r shift+Tab space; then
        close_dialog "password dialog" 2000
    fi

    type_keys Escape
    if ends_within 10; then
        [ "$status" = 1 ] || problem "configure mode ended with $status, not 1"
    else
        problem "Escape did not close the settings"
    fi
fi
[ -s "$work/zanto.out" ] && { echo "$me: the program said:" >&2; cat "$work/zanto.out" >&2; }
[ "$fail" -eq 0 ] && echo "$me: passed on $which"
exit "$fail"
