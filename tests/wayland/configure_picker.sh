#!/bin/sh
# Configure mode on sway with the wayland host: the settings dialog is one top-level window
# (app id "zanto", its own title, floating at its own size, drawn with its own frame), the file
# picker opened over it is part of that window (a subsurface at its place on its owner, not a
# second top-level that the compositor would put elsewhere) and shown, and Escape closes the
# picker and then the settings (exit code 1).
#
#   tests/wayland/configure_picker.sh PATH/TO/zanto PATH/TO/zanto_test_pointer
#
# Exit code 2 (skipped): a tool is missing or the compositor does not start.
set -u

me="configure_picker.sh"
zanto=${1:?usage: configure_picker.sh PATH/TO/zanto PATH/TO/zanto_test_pointer}
pointer=${2:?usage: configure_picker.sh PATH/TO/zanto PATH/TO/zanto_test_pointer}
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-wayland-configure.XXXXXX") || exit 2
. "$(dirname "$0")/compositor.sh"
own_compositor sway
program=$(give_client "$zanto")

fail=0
problem() {
    fail=1
    echo "$me: $*" >&2
}

# The windows of the client under test: "APP_ID FLOATING WIDTH HEIGHT TITLE" a line.
windows() {
    run_client swaymsg -r -t get_tree >"$work/tree.json" 2>/dev/null || return 1
    python3 -c '
import json, sys
def walk(node, floating):
    if node.get("app_id") is not None:
        r = node["rect"]
        print(node["app_id"], floating, r["width"], r["height"], node.get("name"))
    for child in node.get("nodes", []):
        walk(child, floating)
    for child in node.get("floating_nodes", []):
        walk(child, "floating")
walk(json.load(open(sys.argv[1])), "tiled")' "$work/tree.json" >"$work/windows.txt"
}
window_count() { windows && [ "$(grep -c '^zanto ' "$work/windows.txt")" -eq "$1" ]; }
traced() { grep -q "$1" "$work/trace.txt"; }
keys() { run_client wtype -s 300 "$@"; }

spawn_client "$work/zanto.out" "$program" --backend=wayland --root="$work/drive_c" --trace="$work/trace.txt"
pid=$spawned
if ! await_true window_count 1; then
    problem "no window of app id zanto: $(cat "$work/windows.txt" 2>/dev/null)"
    cat "$work/zanto.out" >&2
else
    read -r _ floating width height title <"$work/windows.txt"
    [ "$floating" = floating ] || problem "the settings dialog is $floating, not floating"
    [ "$title" = "ＺＡＮＴＯの設定" ] || problem "the settings dialog's title is \"$title\""
    # The dialog's own frame: its caption bar, in the active caption's colour (navy).
    await_true traced "dialog-open 2003" || problem "the settings dialog did not open"
    sleep 0.5
    first=$(head -n 1 "$work/outputs.txt" | cut -d' ' -f1)
    shoot "$first" "$work/settings.png"
    navy=$(count_colour "$work/settings.png" '#000080')
    [ "$navy" -ge $((width * 10)) ] || problem "no caption bar drawn ($navy navy pixels for a dialog $width wide)"
fi

# The picker (Alt+L: the browse button) over the settings.
keys -M alt -k l -m alt
if ! await_true traced "dialog-open commdlg-open"; then
    problem "the picker did not open"
else
    sleep 0.5
    window_count 1 || problem "the picker is a top-level window of its own: $(cat "$work/windows.txt")"
    shoot "$first" "$work/picker.png"
    # (wtype's keyboard goes when it ends, and the dialogs with it lose the focus: their
    # captions are the inactive ones now, so the picker is known by what it changed.)
    same_picture "$work/settings.png" "$work/picker.png" && problem "the picker is not shown"
fi

keys -k Escape
await_true traced "dialog-end commdlg-open" || problem "Escape did not close the picker"
keys -k Escape
if ends_within 10; then
    [ "$status" -eq 1 ] || problem "configure mode ended with $status, not 1"
else
    problem "Escape did not close the settings"
fi
grep -q "dialog-end 2003 0" "$work/trace.txt" || problem "the settings dialog did not end as cancelled"
[ -s "$work/zanto.out" ] && { echo "$me: the program said:" >&2; cat "$work/zanto.out" >&2; }
[ "$fail" -eq 0 ] && echo "$me: passed"
exit "$fail"
