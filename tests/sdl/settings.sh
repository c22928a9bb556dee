# Helpers for the tests of configure mode on a display, sourced by them after desktop.sh:
#   . "$(dirname "$0")/settings.sh"
# They need $zanto and the test's folder $work; $name names the test in messages. zanto's output
# goes to $work/out.txt.

# The dialogs' titles.
settings="ＺＡＮＴＯの設定"
about="ZANTOｽｸﾘｰﾝｾｲﾊﾞｰについて"
open_title="ファイルを開く"

# Ends the test as failed, with the message $*, the windows and zanto's output.
fail() {
    echo "$name: $*" >&2
    echo "--- windows:" >&2
    xwininfo -root -tree >&2
    echo "--- zanto's output:" >&2
    cat "$work/out.txt" >&2
    exit 1
}

# Starts `zanto /c` on drive $1 with the options that follow; pid is its process and dialog the
# settings window. Returns once the window has drawn its first frame.
start_settings() {
    root=$1
    shift
    SDL_AUDIODRIVER=dummy "$zanto" --backend=sdl --root="$root" "$@" /c >"$work/out.txt" 2>&1 &
    pid=$!
    track "$pid"
    dialog=$(await "$settings")
    [ -n "$dialog" ] || fail "no window titled $settings"
    sleep 0.5
}

# Fails unless zanto ends within five seconds of what $1 names, with configure mode's exit code 1.
settings_end() {
    await_exit || fail "$1 did not end the settings"
    [ "$status" -eq 1 ] || fail "$1 ended the settings with exit code $status, not 1"
}

# X Y of window $1's top-left corner.
place() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'; }

# Drags window $1 by its point $2,$3 (from its top-left corner) 100 pixels right and 50 down, in
# two moves, and fails unless the window moved as far; x and y are then its top-left corner.
drag_by_caption() {
    set -- "$1" "$2" "$3" $(place "$1")
    x=$4 y=$5
    xdotool mousemove $((x + $2)) $((y + $3)) mousedown 1 sleep 0.2 \
        mousemove $((x + $2 + 50)) $((y + $3 + 25)) sleep 0.2 \
        mousemove $((x + $2 + 100)) $((y + $3 + 50)) sleep 0.3 mouseup 1
    sleep 0.5
    set -- $(place "$1")
    [ "$1 $2" = "$((x + 100)) $((y + 50))" ] || fail "a drag of the caption by 100,50 left the dialog at $1,$2 (from $x,$y)"
    x=$1 y=$2
}
