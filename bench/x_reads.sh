#!/bin/sh
# The reads of the X connection a wake, once start-up is over: the command runs on an Xvfb of
# its own (1920x1080x24, or --screen=WxHxD); after the warm-up (2 s, --warmup=S) the wake-ups
# of its main thread (voluntary and involuntary context switches) are counted over a window
# (10 s, --seconds=S), then the recvmsg calls of all its threads over a second window as long,
# by strace. strace stops the process at every system call it traces, which adds wake-ups of
# its own: so the wakes come from the first window, the reads from the second. Prints both a
# second and the reads a wake.
#
#   bench/x_reads.sh [--screen=WxHxD] [--warmup=S] [--seconds=S] COMMAND [ARG...]
#   e.g. bench/x_reads.sh build-release/app/zanto --root=/tmp/c /s
set -u
screen=1920x1080x24
warmup=2
seconds=10
while [ $# -gt 0 ]; do
    case "$1" in
        --screen=*) screen=${1#--screen=} ;;
        --warmup=*) warmup=${1#--warmup=} ;;
        --seconds=*) seconds=${1#--seconds=} ;;
        *) break ;;
    esac
    shift
done
[ $# -gt 0 ] || { echo "usage: x_reads.sh [--screen=WxHxD] [--warmup=S] [--seconds=S] COMMAND [ARG...]" >&2; exit 2; }
command -v strace >/dev/null || { echo "x_reads.sh: strace is needed" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-reads.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT

# Inside the display: the figures of one run, as "WAKES READS".
cat >"$work/run.sh" <<'EOF'
warmup=$1 seconds=$2 out=$3
shift 3
"$@" >/dev/null 2>&1 &
pid=$!
switches() {
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n }' "/proc/$pid/task/$pid/status"
}
sleep "$warmup"
before=$(switches)
sleep "$seconds"
after=$(switches)
timeout -s INT "$seconds" strace -f -c -e trace=recvmsg -o "$out.strace" -p "$pid" 2>/dev/null
kill -TERM "$pid" 2>/dev/null
wait "$pid"
reads=$(awk '$NF == "recvmsg" { print $4 }' "$out.strace")
echo "$((after - before)) ${reads:-0}" >"$out"
EOF
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 $screen" \
    sh "$work/run.sh" "$warmup" "$seconds" "$work/figures" "$@"
read -r wakes reads <"$work/figures" || { echo "x_reads.sh: the run gave no figures" >&2; exit 1; }
awk -v w="$wakes" -v r="$reads" -v s="$seconds" 'BEGIN {
    printf "main thread: %.1f wakes/s; X connection: %.1f reads/s; %.2f reads a wake\n", w / s, r / s, w ? r / w : 0
}'
