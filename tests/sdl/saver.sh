# Helpers for the tests of run mode on a display, sourced by them after desktop.sh:
#   . "$(dirname "$0")/saver.sh"
# They need $zanto and the test's folder $work; $name names the test in messages.

# Sets the first password to $1 through the settings dialog (headless), with protection on.
set_password() {
    cat >"$work/set.txt" <<SCRIPT
100 key alt+R
200 key shift+TAB
300 key SPACE
400 type $1
500 key TAB
600 type $1
700 key RETURN
800 key RETURN
SCRIPT
    "$zanto" --backend=headless --script="$work/set.txt" --root="$work/drive_c" /c >"$work/set.out" 2>&1
    [ $? -eq 1 ] || { echo "$name: could not set the password" >&2; cat "$work/set.out" >&2; exit 1; }
}

# How long start_saver's runs last at the most, in milliseconds.
saver_run_for=30000
# Starts the saver in run mode on the display with trace $work/$1.txt and its output in
# $work/$1.out; pid is its process. The rest of the arguments go to zanto before /s. Returns
# once its formation runs (its first sound).
start_saver() {
    trace="$work/$1.txt"
    out="$work/$1.out"
    shift
    SDL_AUDIODRIVER=dummy "$zanto" --backend=sdl --root="$work/drive_c" --run-for="$saver_run_for" --trace="$trace" "$@" /s \
        >"$out" 2>&1 &
    pid=$!
    track "$pid"
    await_trace sound-start
}

# Runs the saver for $1 ms with the options that follow, takes a screenshot of the display $2 s
# in, $shot ($work/screen.png), and waits for the run's end. Calls the test's problem function
# when the exit code is not 0 and when there is no screenshot; returns whether there is one.
# zanto's output is in $work/out.txt.
run_and_shoot() {
    run_for=$1
    after=$2
    shift 2
    shot="$work/screen.png"
    rm -f "$shot"
    SDL_AUDIODRIVER=dummy "$zanto" --backend=sdl --root="$work/drive_c" --run-for="$run_for" "$@" /s \
        >"$work/out.txt" 2>&1 &
    pid=$!
    track "$pid"
    sleep "$after"
    import -window root "$shot" 2>"$work/import.txt"
    shot_status=$?
    wait "$pid"
    status=$?
    pid=""
    [ "$status" -eq 0 ] || problem "zanto exited with $status"
    if [ "$shot_status" -ne 0 ] || [ ! -s "$shot" ]; then
        problem "no screenshot: $(cat "$work/import.txt")"
        return 1
    fi
}

# Waits up to 5 s for a line of the trace that holds $1.
await_trace() {
    for _ in $(seq 50); do
        grep -q "$1" "$trace" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "$name: no \"$1\" in the trace" >&2
    return 1
}

# Whether the saver ended by itself within 5 s with exit code 0; if not, it is ended.
ended() {
    if ! await_exit; then
        kill "$pid"
        wait "$pid"
        pid=""
        return 1
    fi
    [ "$status" -eq 0 ] || { echo "$name: exit code $status: $(cat "$out")" >&2; return 1; }
}

# Whether the saver still runs after $1 seconds.
runs_after() {
    sleep "$1"
    kill -0 "$pid" 2>/dev/null
}
