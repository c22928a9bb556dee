# Helpers for the desktop tests, sourced by them first:
#   . "$(dirname "$0")/desktop.sh"
# The window helpers wait up to five seconds each. With a window manager, top-level windows sit
# deeper in the tree: such a test sets window_indent to ' *' before calling them.

window_indent=${window_indent:-'     '}

# Exit code 2 (skipped) when one of the tools $2, $3 ... is not on PATH; $1 names the test.
need_tools() {
    local who=$1 tool
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$who: $tool is missing" >&2; exit 2; }
    done
}

# The processes the test started, the latest first, as PID:SIGNAL.
tracked=""
# Has the clean-up end process $1, with signal $2 (TERM if none is given).
track() { tracked="$1:${2:-TERM} $tracked"; }
# Ends every process tracked, the latest first, and removes the test's folder.
cleanup() {
    local entry process parent
    for entry in $tracked; do
        process=${entry%%:*}
        # One that ended and was waited for may have left its number to another program.
        { read -r _ _ _ parent _ <"/proc/$process/stat"; } 2>/dev/null || continue
        [ "$parent" = "$$" ] || continue
        kill -"${entry#*:}" "$process" 2>/dev/null && wait "$process" 2>/dev/null
    done
    rm -rf "$work"
}
# Makes the test's folder, $work, zanto-$1.XXXXXX in TMPDIR; the clean-up runs however the test
# ends, an interruption included. Exit code 2 when there is no folder.
make_work() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-$1.XXXXXX") || exit 2
    trap cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# Starts an X server of the test's own, Xvfb with screen $2 (WxHxD) and the further options
# given, and makes it the display: DISPLAY is set and server_pid is the server, which the
# clean-up ends. $1 names the test in messages; the test's folder is $work. Exit code 2 (skipped)
# when the server does not start.
own_display() {
    name=$1
    screen=$2
    shift 2
    mkfifo "$work/displayfd"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "$screen" "$@" 3>"$work/displayfd" >"$work/xvfb.txt" 2>&1 &
    server_pid=$!
    track "$server_pid"
    read -r number <"$work/displayfd" || { echo "$name: Xvfb did not start" >&2; exit 2; }
    export DISPLAY=":$number"
}
# Starts an X server of the test's own as own_display does, with monitors of the sizes $2, $3 ...
# (WxH) side by side from the left, top-aligned, on one screen that holds them all: RandR
# monitors, which Xinerama reports as its heads. The first has the screen's output. Writes
# $work/monitors.txt, "WIDTH HEIGHT X Y" a line. The server keeps its monitors while it runs
# (-noreset: they would go when the last client leaves). Exit code 2 when they cannot be made.
own_monitors() {
    name=$1
    shift
    width=0
    height=0
    : >"$work/monitors.txt"
    for size in "$@"; do
        w=${size%x*}
        h=${size#*x}
        echo "$w $h $width 0" >>"$work/monitors.txt"
        width=$((width + w))
        [ "$h" -gt "$height" ] && height=$h
    done
    own_display "$name" "${width}x${height}x24" -noreset
    i=0
    output=screen
    while read -r w h x y; do
        i=$((i + 1))
        # Sizes in millimetres at 96 dots an inch.
        xrandr --setmonitor "monitor-$i" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" "$output" >/dev/null ||
            { echo "$name: no RandR monitor $i" >&2; exit 2; }
        output=none
    done <"$work/monitors.txt"
    [ "$(xrandr --listmonitors | sed -n 's/^Monitors: //p')" = "$#" ] ||
        { echo "$name: the server shows other monitors than the $# set: $(xrandr --listmonitors)" >&2; exit 2; }
}
# Starts openbox on the display, with no key or mouse bindings of its own (its default Alt+Space
# would open its own menu instead of the dialog's); wm_pid is its process.
own_window_manager() {
    cat >"$work/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard/><mouse/></openbox_config>
EOF
    openbox --config-file "$work/rc.xml" >"$work/openbox.txt" 2>&1 &
    wm_pid=$!
    track "$wm_pid"
    sleep 1
}

# Whether process $pid ends within five seconds. If it does, status is its exit code and pid is
# emptied; if not, status is empty and the process is left running (the clean-up ends it).
await_exit() {
    status=""
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && return 1
    wait "$pid"
    status=$?
    pid=""
}

# count_lit FILE [GEOMETRY]: how many pixels of the picture (or of its GEOMETRY part) are not
# black.
count_lit() {
    convert "$1" -alpha off ${2:+-crop "$2" +repage} -fill white +opaque black -colorspace Gray -precision 12 \
        -format '%[fx:round(mean*w*h)]' info:
}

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
