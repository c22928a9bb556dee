# Helpers for the tests of configure mode's desktop windows, sourced by them:
#   . "$(dirname "$0")/desktop.sh"
# Each waits up to five seconds. With a window manager, top-level windows sit deeper in the
# tree: such a test sets window_indent to ' *' before calling them.

window_indent=${window_indent:-'     '}

# The top-level windows, topmost first: "ID TITLE".
windows() {
    xwininfo -root -tree | sed -n "s/^$window_indent\(0x[0-9a-f]*\) \"\(.*\)\": .*/\1 \2/p"
}
# The id of the window titled $1; empty if none came.
await() {
    for _ in $(seq 50); do
        id=$(windows | grep -F " $1" | head -n 1 | cut -d' ' -f1)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
}
# Whether the window titled $1 is gone.
gone() {
    for _ in $(seq 50); do
        windows | grep -qF " $1" || return 0
        sleep 0.1
    done
    return 1
}
# Whether window $1 has the keyboard focus, as the active window must.
focused() {
    for _ in $(seq 50); do
        [ "$(xdotool getwindowfocus)" = "$(printf %d "$1")" ] && return 0
        sleep 0.1
    done
    return 1
}
# Presses the key $2 once window $1 has the focus. Real key presses (XTEST), not ones sent to
# the window: a key that moves the focus would otherwise have its release sent after it, to the
# window it left, and stay held on the display.
type_into() { focused "$1" && xdotool key "$2"; }
# Types the text $2 into window $1 once it has the focus.
type_text_into() { focused "$1" && xdotool type --delay 20 "$2"; }
