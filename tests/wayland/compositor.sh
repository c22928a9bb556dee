# A Wayland compositor of the test's own, headless, for the tests of the wayland host, sourced by
# them after making their folder $work and naming themselves in $me:
#   . "$(dirname "$0")/compositor.sh"
#   own_compositor sway          # or weston, weston-x11, mutter
#
# own_compositor starts the compositor with its outputs on a solid background of $background
# (mutter draws its own), waits until every output shows its desktop, and ends it (and every
# process the test gave to own_process) when the test exits or is interrupted. Then:
#   $work/outputs.txt      the outputs, "NAME WIDTH HEIGHT X Y" a line
#   run_client CMD...      runs CMD as a client of the compositor, as the user it runs as
#   spawn_client OUT CMD...  the same in the background; $spawned is its process
#   give_client FILE       a copy of FILE that the clients can read
#   shoot NAME FILE        a screenshot of output NAME, a PNG of the output's size
#   count_desktop NAME FILE  the pixels of such a shot that still show the desktop
#   count_lit FILE         its pixels that are not black (desktop.sh's, as the X tests count them)
#   press_key              a key press and release, to the client with the keyboard focus
#   type_keys KEY...       keys in turn, each a name (a letter, Escape, Return, Tab, space, F4,
#                          Down) or a chord of one (alt+a, shift+Tab), to the same
#   move_pointer DX DY     the pointer's own motion
#   pointer_to X Y         the pointer to X, Y of the outputs' layout
#   pointer_button press|release  the left button
# These return 2 where the compositor has no seat to take them (has_seat says; weston's
# headless backend has none). Exit code 2 (skipped) when a tool is missing
# (tools/setup-debian.sh --test installs them all), 1 (failed) when the compositor does not
# start within 30 s.
#
#   sway    wlroots' headless backend, the pixman renderer, outputs of 1280 x 720 and 1024 x 768
#           side by side; sway refuses to run as root, so it and its clients run as nobody
#           (setpriv), and the test's folder is theirs. Screenshots with grim, keys with wtype,
#           the pointer through the virtual-pointer protocol (zanto_test_pointer, in $pointer).
#   weston  the headless backend as root, pixman and its debug protocol for
#           weston-screenshooter; one output of 1280 x 720 (the backend makes no more) and no seat.
#   weston-x11  the same on an Xvfb of its own through its x11 backend, which gives it two
#           outputs of 1280 x 720 and 1024 x 768 side by side and a seat: keys and the pointer
#           with xdotool on the X server, screenshots of the outputs' X windows.
#   mutter  headless, as root in a D-Bus session of its own, two virtual monitors of 1280 x 720
#           and 1024 x 768; screenshots through its ScreenCast API (with PipeWire and
#           WirePlumber in the same session), input through its RemoteDesktop API (mutter.py).

background=${background:-'#2060a0'}
compositor_helpers=$(dirname "$0")
# The X server of weston-x11 is the desktop tests' own (own_display).
. "$compositor_helpers/../sdl/desktop.sh"
compositor=""
compositor_pids=""
client_user=""
session_env=""

# Ends the processes given to it, last first, when the test ends.
own_process() { compositor_pids="$1 $compositor_pids"; }
# Whether process $1 runs (a zombie does not).
running() {
    state=$(sed 's/.*) \(.\).*/\1/' "/proc/$1/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ]
}
end_compositor() {
    for p in $compositor_pids; do kill "$p" 2>/dev/null; done
    for p in $compositor_pids; do
        for _ in $(seq 30); do running "$p" || break; sleep 0.1; done
        kill -9 "$p" 2>/dev/null
    done
    compositor_pids=""
    [ -n "${keep_folder:-}" ] || rm -rf "$work"
}
trap end_compositor EXIT
trap 'exit 130' INT TERM

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$me: $tool is missing" >&2; exit 2; }
    done
}

# The session's environment for its clients: a clean one, with the sanitizers' options passed on
# (a suppressions file they name is given to the client as a copy of its own).
client_env() {
    env="PATH=/usr/local/bin:/usr/bin:/bin HOME=$work/home XDG_RUNTIME_DIR=$runtime $session_env"
    for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS SDL_AUDIODRIVER; do
        eval "value=\${$name:-}"
        case "$value" in
            *suppressions=*)
                file=${value#*suppressions=}
                file=${file%%:*}
                value=$(echo "$value" | sed "s|suppressions=[^:]*|suppressions=$(give_client "$file")|")
                ;;
        esac
        [ -n "$value" ] && env="$env $name=$value"
    done
    echo "$env"
}
# give_client FILE: the path of a copy of FILE that the clients can read (they may run as
# another user, who cannot reach the build's folder).
give_client() {
    mkdir -p "$work/bin"
    copy="$work/bin/$(basename "$1")"
    [ -e "$copy" ] || { cp "$1" "$copy" && chown -R "${client_user:-root}" "$work/bin"; }
    echo "$copy"
}
run_client() {
    # shellcheck disable=SC2046 # the environment's words are split on purpose (no spaces in them)
    if [ -n "$client_user" ]; then
        setpriv --reuid="$client_user" --regid=nogroup --clear-groups env -i $(client_env) "$@"
    else
        env -i $(client_env) "$@"
    fi
}
# spawn_client OUT CMD...: starts CMD as run_client does, in the background with its output in
# OUT; spawned is its process, ended with the compositor. (The subshell becomes the command, so
# that the process ended is the command itself.)
spawn_client() {
    out=$1
    shift
    (exec_client "$@") >"$out" 2>&1 &
    spawned=$!
    own_process "$spawned"
}
exec_client() {
    # shellcheck disable=SC2046
    if [ -n "$client_user" ]; then
        exec setpriv --reuid="$client_user" --regid=nogroup --clear-groups env -i $(client_env) "$@"
    else
        exec env -i $(client_env) "$@"
    fi
}

# answered_after OUT COMMAND: hands COMMAND to the input helper (on descriptor 4) and waits for
# one more "done" in its output OUT.
answered_after() {
    answers=$(grep -c '^done$' "$1")
    echo "$2" >&4
    await_true answered "$1" $((answers + 1))
}
answered() { [ "$(grep -c '^done$' "$1")" -ge "$2" ]; }
# await_for SECONDS CMD...: waits up to SECONDS for CMD to succeed; await_true waits up to 10 s.
await_for() {
    deadline=$(($(date +%s) + $1))
    shift
    until "$@" 2>/dev/null; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
await_true() { await_for 10 "$@"; }
# ends_within SECONDS: whether process $pid ends within SECONDS; its exit code is then in status
# (empty while it runs).
ends_within() {
    status=""
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid"; status=$?; return 0; }
        sleep 0.1
    done
    return 1
}

# The desktop before the client under test: $work/desktop-NAME.png for every output, taken once
# two shots in a row agree and the output is not black (the compositor has drawn its
# background), and, where the test set the colour, once it fills the output but for where the
# pointer may be drawn.
desktop_shown() {
    while read -r name w h _; do
        shoot "$name" "$work/shot.png" || return 1
        [ "$(count_colour "$work/shot.png" black)" -lt $((w * h / 100)) ] || return 1
        if [ "$compositor" != mutter ]; then
            [ "$(count_colour "$work/shot.png" "$background")" -ge $((w * h - 64 * 64)) ] || return 1
        fi
        [ -f "$work/desktop-$name.png" ] && same_picture "$work/desktop-$name.png" "$work/shot.png" && continue
        cp "$work/shot.png" "$work/desktop-$name.png"
        return 1
    done <"$work/outputs.txt"
}

# count_colour FILE COLOUR: the pixels of the image that are exactly that colour.
count_colour() {
    convert "$1" -alpha off \( +clone -fill "$2" -colorize 100 \) -compose difference -composite \
        -separate -evaluate-sequence max -threshold 0 -negate -precision 12 -format '%[fx:round(mean*w*h)]' info:
}
# same_picture FILE FILE: whether the two images are the same, pixel for pixel.
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# count_desktop NAME FILE: the pixels of a shot of output NAME that still show the desktop: the
# same as on the desktop's shot, and not black (the pointer's black may be in both).
count_desktop() {
    convert \( "$work/desktop-$1.png" "$2" -alpha off -compose difference -composite -separate \
              -evaluate-sequence max -threshold 0 -negate \) \
            \( "$2" -alpha off -fill white +opaque black -colorspace Gray \) \
            -compose multiply -composite -precision 12 -format '%[fx:round(mean*w*h)]' info:
}
# caption_bars FILE: "X Y WIDTH HEIGHT" of each bar of the active caption's colour (navy) in the
# image, at least 100 wide and 10 high, its title's gaps bridged: the title bars of the active
# dialogs (and of a list's highlighted row).
caption_bars() {
    set -- "$1" $(identify -format '%w %h' "$1")
    convert "$1" -alpha off -fill black +opaque '#000080' -fill white -opaque '#000080' -depth 8 gray:- | python3 -c '
import sys
w, h = int(sys.argv[1]), int(sys.argv[2])
data = sys.stdin.buffer.read()
open_bars = {}  # (left, right): the first row of a bar that the last row continues
bars = []
for y in range(h + 1):
    row = data[y * w:(y + 1) * w] if y < h else b""
    runs = set()
    x = row.find(255)
    while x >= 0:
        end = x
        while True:  # through gaps of up to 16 pixels
            stop = row.find(0, end)
            stop = w if stop < 0 else stop
            nxt = row.find(255, stop)
            if nxt < 0 or nxt - stop > 16:
                end = stop
                break
            end = nxt
        if end - x >= 100 and row.count(255, x, end) * 2 >= end - x:
            runs.add((x, end))
        x = row.find(255, end)
    for run, top in list(open_bars.items()):
        if run not in runs:
            del open_bars[run]
            if y - top >= 10:
                bars.append((run[0], top, run[1] - run[0], y - top))
    for run in runs:
        open_bars.setdefault(run, y)
for bar in sorted(bars, key=lambda b: (b[1], b[0])):
    print(*bar)' "$2" "$3"
}

own_compositor() {
    compositor=$1
    mkdir -p "$work/home" "$work/run"
    runtime="$work/run"
    case "$compositor" in
        sway) own_sway ;;
        weston) own_weston ;;
        weston-x11) own_weston_x11 ;;
        mutter) own_mutter ;;
        *) echo "$me: no compositor $compositor" >&2; exit 2 ;;
    esac
    await_for 30 desktop_shown || {
        echo "$me: $compositor did not show its desktop on every output" >&2
        cat "$work/compositor.txt" >&2
        exit 1
    }
}

# --- sway -----------------------------------------------------------------------------------

own_sway() {
    need sway swaymsg grim wtype setpriv convert python3
    [ -x "${pointer:-}" ] || { echo "$me: no pointer client (\$pointer)" >&2; exit 2; }
    client_user=nobody
    cat >"$work/sway.conf" <<EOF
output HEADLESS-1 mode 1280x720 position 0 0 bg $background solid_color
output HEADLESS-2 mode 1024x768 position 1280 0 bg $background solid_color
output HEADLESS-3 mode 800x600 position 2304 0 bg $background solid_color
default_border none
focus_follows_mouse no
xwayland disable
EOF
    # The clients run as nobody, in a folder of theirs.
    chown -R nobody:nogroup "$work"
    chmod 700 "$runtime"
    # Without direct scan-out (-D noscanout) sway composites every frame: a full-screen surface
    # that it scans out from its first frame (one on an output added while it runs) would leave
    # that output's own buffers as they were, and grim's shots, which sway then composites from
    # the damage since the last frame it composited, show the old desktop but where the surface
    # changed since (the output itself shows the surface).
    spawn_client "$work/compositor.txt" env WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=2 \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman SWAYSOCK="$runtime/sway.sock" \
        sway -D noscanout -c "$work/sway.conf"
    await_for 30 wayland_socket || { echo "$me: sway did not start" >&2; cat "$work/compositor.txt" >&2; exit 1; }
    session_env="$session_env SWAYSOCK=$runtime/sway.sock"
    await_for 30 sway_outputs 2 || { echo "$me: sway did not start" >&2; cat "$work/compositor.txt" >&2; exit 1; }
    # The pointer device, there before any client under test starts.
    mkfifo "$work/pointer.in"
    (exec_client "$(give_client "$pointer")" <"$work/pointer.in" >"$work/pointer.out" 2>&1) &
    own_process $!
    exec 4>"$work/pointer.in"
    await_for 30 grep -qx ready "$work/pointer.out" || { echo "$me: no virtual pointer" >&2; cat "$work/pointer.out" >&2; exit 1; }
}
# Whether the compositor listens: its socket, the first in the runtime folder, is the clients'.
wayland_socket() {
    socket=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -n 1)
    [ -n "$socket" ] && [ -S "$runtime/$socket" ] || return 1
    session_env="WAYLAND_DISPLAY=$socket"
}
# Whether sway shows $1 outputs with their modes set; writes them to outputs.txt.
sway_outputs() {
    run_client swaymsg -r -t get_outputs >"$work/outputs.json" 2>/dev/null || return 1
    python3 -c '
import json, sys
for o in json.load(open(sys.argv[1])):
    if o.get("active"):
        r = o["rect"]
        print(o["name"], r["width"], r["height"], r["x"], r["y"])' "$work/outputs.json" >"$work/outputs.new" || return 1
    [ "$(wc -l <"$work/outputs.new")" -eq "$1" ] && ! grep -q ' 0 0 ' "$work/outputs.new" || return 1
    mv "$work/outputs.new" "$work/outputs.txt"
}
sway_shoot() { run_client grim -o "$1" "$2"; }
# wtype makes a keyboard of its own each time: the pause lets the focused client take it before
# the key comes.
sway_press_key() { run_client wtype -s 300 a; }
sway_type_key() {
    key=$1 held=""
    while :; do
        case "$key" in
            alt+*) held="$held alt" key=${key#alt+} ;;
            shift+*) held="$held shift" key=${key#shift+} ;;
            *) break ;;
        esac
    done
    set --
    for m in $held; do set -- "$@" -M "$m"; done
    set -- "$@" -k "$key"
    for m in $held; do set -- "$@" -m "$m"; done
    run_client wtype -s 300 "$@"
}
sway_pointer_to() {
    set -- "$1" "$2" $(awk '{ if ($2 + $4 > w) w = $2 + $4; if ($3 + $5 > h) h = $3 + $5 } END { print w, h }' \
        "$work/outputs.txt")
    sway_pointer to "$@"
}
sway_pointer_button() { sway_pointer "$1" 272; }
sway_move_pointer() {
    answered_after "$work/pointer.out" "move $1 $2"
}
# sway_pointer COMMAND: any command of zanto_test_pointer (to, press, release ...).
sway_pointer() { answered_after "$work/pointer.out" "$*"; }
# sway_window TITLE: "X Y WIDTH HEIGHT" of sway's window of that title, in the layout's space.
sway_window() {
    run_client swaymsg -r -t get_tree >"$work/tree.json" || return 1
    python3 -c '
import json, sys
def walk(node):
    if node.get("name") == sys.argv[2] and node.get("pid"):
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"])
        return True
    return any(walk(n) for n in node.get("nodes", []) + node.get("floating_nodes", []))
sys.exit(0 if walk(json.load(open(sys.argv[1]))) else 1)' "$work/tree.json" "$1"
}
# sway moves surfaces itself: swaps the outputs' places, or adds one (its third).
sway_swap_outputs() {
    run_client swaymsg 'output HEADLESS-1 position 1024 0, output HEADLESS-2 position 0 0' >/dev/null
}
sway_add_output() {
    run_client swaymsg create_output >/dev/null && await_true sway_outputs 3 || return 1
    # Its desktop: the background alone.
    set -- $(tail -n 1 "$work/outputs.txt")
    convert -size "${2}x$3" "xc:$background" "$work/desktop-$1.png"
}

# --- weston ---------------------------------------------------------------------------------

own_weston() {
    need weston weston-screenshooter convert
    start_weston --backend=headless-backend.so --width=1280 --height=720
    echo "headless 1280 720 0 0" >"$work/outputs.txt"
}
# start_weston OPTION...: weston with the options given (its backend's) on the socket
# wayland-test, with pixman, its debug protocol, and the desktop shell on the background (no
# panel, no lock, no idle); the lines of $weston_outputs end its weston.ini, and on an X server
# ($x_display) it is that server's client. Returns once it listens.
start_weston() {
    cat >"$work/weston.ini" <<EOF
[core]
shell=desktop-shell.so
idle-time=0
[shell]
background-color=0xff${background#\#}
panel-position=none
locking=false
${weston_outputs:-}
EOF
    chmod 700 "$runtime"
    session_env="WAYLAND_DISPLAY=wayland-test"
    spawn_client /dev/null env ${x_display:+DISPLAY="$x_display"} weston --use-pixman --debug \
        --socket=wayland-test --config="$work/weston.ini" --log="$work/compositor.txt" "$@"
    await_for 30 [ -S "$runtime/wayland-test" ] || { echo "$me: weston did not start" >&2; exit 1; }
}
# weston-screenshooter writes the whole desktop into a file of its naming, in its folder.
weston_shoot() {
    rm -rf "$work/shooter"
    mkdir "$work/shooter"
    (cd "$work/shooter" && run_client weston-screenshooter) >/dev/null 2>&1 || return 1
    set -- "$1" "$2" "$(ls "$work/shooter"/*.png 2>/dev/null | head -n 1)"
    [ -n "$3" ] || return 1
    geometry=$(awk -v n="$1" '$1 == n { print $2 "x" $3 "+" $4 "+" $5 }' "$work/outputs.txt")
    convert "$3" -crop "$geometry" +repage "$2"
}
weston_press_key() { return 2; }
weston_type_key() { return 2; }
weston_move_pointer() { return 2; }
weston_pointer_to() { return 2; }
weston_pointer_button() { return 2; }
weston_seat=no

# weston on an X server of its own (Xvfb), its x11 backend: two outputs, each an X window, and a
# seat whose keyboard and pointer are the X server's (xdotool gives them).
own_weston_x11() {
    need weston Xvfb xdotool xwininfo import convert
    own_display "$me" 2400x800x24
    own_process "$server_pid"
    x_display=$DISPLAY
    weston_outputs=$(printf '[output]\nname=X1\nmode=1280x720\n[output]\nname=X2\nmode=1024x768')
    start_weston --backend=x11-backend.so --output-count=2
    printf 'X1 1280 720 0 0\nX2 1024 768 1280 0\n' >"$work/outputs.txt"
    # The outputs' windows side by side on the X screen, as the outputs are.
    await_for 30 output_window X2 || { echo "$me: weston shows no window for X2" >&2; exit 1; }
    DISPLAY=$x_display xdotool windowmove "$window" 1280 0
    # The X pointer out of the outputs' windows and into the first's again: weston places its
    # pointer where the X pointer enters an output's window, and until then goes by the X
    # pointer's moves from a place of its own. (The X pointer stays on the output's window, which
    # has the X keyboard focus then.)
    DISPLAY=$x_display xdotool mousemove 2399 799 sleep 0.1 mousemove 1200 400
}
# Whether output $1 has its X window; window is its id.
output_window() {
    window=$(DISPLAY=$x_display xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"Weston Compositor - $1\".*/\1/p")
    [ -n "$window" ]
}
# The output's own X window, as the X server shows it.
weston_x11_shoot() { output_window "$1" && DISPLAY=$x_display import -window "$window" "$2" 2>/dev/null; }
weston_x11_press_key() { DISPLAY=$x_display xdotool key a; }
weston_x11_type_key() { DISPLAY=$x_display xdotool key "$1"; }
# The X screen is the layout: the outputs' windows lie on it as the outputs do.
weston_x11_pointer_to() { DISPLAY=$x_display xdotool mousemove "$1" "$2"; }
weston_x11_pointer_button() {
    case "$1" in press) DISPLAY=$x_display xdotool mousedown 1 ;; *) DISPLAY=$x_display xdotool mouseup 1 ;; esac
}
# The pointer moves on the first output's window. (weston's x11 backend takes no relative motion
# of the X pointer, only its moves to a place.)
weston_x11_move_pointer() {
    DISPLAY=$x_display xdotool mousemove 1150 100 sleep 0.1 mousemove $((1150 + $1)) $((100 + $2))
}

# --- mutter ---------------------------------------------------------------------------------

own_mutter() {
    need mutter dbus-daemon pipewire wireplumber gst-launch-1.0 convert
    # Its helper needs the system's python3, with the D-Bus and GObject bindings.
    for python in /usr/bin/python3 python3 ""; do
        [ -n "$python" ] && "$python" -c 'import dbus, gi' 2>/dev/null && break
    done
    [ -n "$python" ] || { echo "$me: no python3 with dbus and gi" >&2; exit 2; }
    chmod 700 "$runtime"
    session_env="DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus"
    spawn_client "$work/dbus.txt" dbus-daemon --session --nofork --nopidfile --address="unix:path=$runtime/bus"
    await_for 30 [ -S "$runtime/bus" ] || { echo "$me: no D-Bus session" >&2; exit 1; }
    spawn_client "$work/pipewire.txt" pipewire
    spawn_client "$work/wireplumber.txt" wireplumber
    spawn_client "$work/compositor.txt" mutter --headless --wayland --no-x11 --virtual-monitor 1280x720 \
        --virtual-monitor 1024x768
    await_for 30 wayland_socket || { echo "$me: mutter did not start" >&2; cat "$work/compositor.txt" >&2; exit 1; }
    session_env="$session_env DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus"
    mkfifo "$work/remote.in"
    (exec_client "$python" "$compositor_helpers/mutter.py" <"$work/remote.in" >"$work/remote.out" 2>&1) &
    own_process $!
    exec 4>"$work/remote.in"
    await_for 30 grep -qx ready "$work/remote.out" || { echo "$me: no remote desktop" >&2; cat "$work/remote.out" >&2; exit 1; }
    awk 'NF == 6 { print $1, $3, $4, $5, $6 }' "$work/remote.out" >"$work/outputs.txt"
}
mutter_shoot() {
    # The node of the latest session.
    node=$(awk -v n="$1" '$1 == n && NF == 6 { print $2 }' "$work/remote.out" | tail -n 1)
    run_client gst-launch-1.0 -q pipewiresrc path="$node" num-buffers=1 ! videoconvert ! pngenc ! \
        filesink location="$2" >/dev/null 2>&1 && [ -s "$2" ]
}
mutter_press_key() { remote key 30; }
# mutter moves surfaces itself: the monitors trade places.
mutter_swap_outputs() { remote swap; }
mutter_move_pointer() { remote move "$1" "$2"; }
# Keys by their Linux input codes.
mutter_type_key() {
    codes=""
    key=$1
    while :; do
        case "$key" in
            alt+*) codes="$codes 56" key=${key#alt+} ;;
            shift+*) codes="$codes 42" key=${key#shift+} ;;
            *) break ;;
        esac
    done
    case "$key" in
        Escape) code=1 ;; Tab) code=15 ;; Return) code=28 ;; space) code=57 ;; F4) code=62 ;; Down) code=108 ;;
        *) code=$(echo "qwertyuiop" | awk -v k="$key" '{ i = index($0, k); if (i) print 15 + i }')
           [ -n "$code" ] || code=$(echo "asdfghjkl" | awk -v k="$key" '{ i = index($0, k); if (i) print 29 + i }')
           [ -n "$code" ] || code=$(echo "zxcvbnm" | awk -v k="$key" '{ i = index($0, k); if (i) print 43 + i }')
           [ -n "$code" ] || { echo "$me: no key $key" >&2; return 1; } ;;
    esac
    remote key $codes "$code"
}
# The pointer to a point of the monitor that holds it.
mutter_pointer_to() {
    set -- $(awk -v x="$1" -v y="$2" 'x >= $4 && x < $4 + $2 && y >= $5 && y < $5 + $3 { print $1, x - $4, y - $5; exit }' \
        "$work/outputs.txt")
    [ $# -eq 3 ] && remote to "$@"
}
mutter_pointer_button() { remote "$1" 272; }
remote() { answered_after "$work/remote.out" "$*"; }

# Whether the compositor has a seat for press_key and move_pointer.
has_seat() { eval "[ \"\${$(echo "$compositor" | tr - _)_seat:-yes}\" = yes ]"; }
shoot() { "$(echo "$compositor" | tr - _)_shoot" "$@"; }
press_key() { "$(echo "$compositor" | tr - _)_press_key"; }
move_pointer() { "$(echo "$compositor" | tr - _)_move_pointer" "$@"; }
type_keys() {
    for k in "$@"; do "$(echo "$compositor" | tr - _)_type_key" "$k" || return; done
}
pointer_to() { "$(echo "$compositor" | tr - _)_pointer_to" "$@"; }
pointer_button() { "$(echo "$compositor" | tr - _)_pointer_button" "$1"; }
