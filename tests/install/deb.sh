#!/bin/sh
# The Debian package, as a user gets it: made by `cpack -G DEB` in a build tree, checked by
# lintian (no error, no warning), installed with apt-get (which brings what it depends on),
# run from where it was installed (headless, then as xscreensaver's hack on the root window of
# an X server of its own), shown in xscreensaver's settings program, and removed. Needs root on
# Debian 12 with xscreensaver; CI runs it.
#
#   tests/install/deb.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zanto-deb.XXXXXX")
installed=0
cleanup() {
    [ "$installed" = 1 ] && DEBIAN_FRONTEND=noninteractive apt-get purge -y -q zanto >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "deb: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/zanto_*.deb)
lintian --fail-on error,warning "$deb" || fail "lintian finds fault with $deb"

installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >/dev/null
for file in /usr/bin/zanto /usr/share/man/man1/zanto.1.gz /usr/share/doc/zanto/copyright \
            /usr/share/doc/zanto/NOTICE /usr/share/xscreensaver/config/zanto.xml \
            /usr/share/applications/zanto.desktop /usr/share/icons/hicolor/48x48/apps/zanto.png \
            /usr/share/metainfo/zanto.metainfo.xml; do
    [ -f "$file" ] || fail "the package did not install $file"
done
[ "$(readlink -f /usr/libexec/xscreensaver/zanto)" = /usr/bin/zanto ] ||
    fail "/usr/libexec/xscreensaver/zanto is not the program"

# Headless, from the PATH: a run that ends by itself and leaves its snapshot.
env -u DISPLAY -u WAYLAND_DISPLAY zanto --backend=headless --root="$work/c" --run-for=2000 \
    --snapshot="$work/headless.png" /s || fail "zanto (headless) exited $?"
[ -s "$work/headless.png" ] || fail "the headless run wrote no snapshot"

# As xscreensaver runs it, from its hack folder, without XSCREENSAVER_WINDOW: on the root
# window, where the formation shows within a few seconds (a pass every two); SIGTERM ends it
# with status 0.
cat > "$work/hack.sh" <<'HACK'
#!/bin/sh
set -u
SDL_AUDIODRIVER=dummy HOME="$1" /usr/libexec/xscreensaver/zanto -root &
hack=$!
lit=0
for _ in $(seq 40); do
    sleep 0.25
    import -window root "$1/root.png" 2>/dev/null || continue
    lit=$(convert "$1/root.png" -colorspace gray -format "%[fx:maxima.r > 0 ? 1 : 0]" info:)
    [ "$lit" = 1 ] && break
done
kill -TERM "$hack"
wait "$hack" || { echo "deb: the hack on the root window exited $?" >&2; exit 1; }
[ "$lit" = 1 ] || { echo "deb: the hack left the root window black" >&2; exit 1; }
HACK
xvfb-run -a -s "-screen 0 1024x768x24" sh "$work/hack.sh" "$work" || fail "the hack did not run as xscreensaver runs it"

# xscreensaver's settings window with ZANTO chosen is as wide as with a bundled hack: a
# description that widened it would push its buttons off the screen.
cat > "$work/settings.sh" <<'SETTINGS'
#!/bin/sh
# settings.sh HOME HACK: the width of xscreensaver-settings' window with HACK chosen.
set -u
mkdir -p "$1"
printf 'mode: one\nselected: 0\nprograms: "" %s --root \\n\n' "$2" > "$1/.xscreensaver"
export HOME="$1"
xscreensaver -no-splash >/dev/null 2>&1 &
daemon=$!
xscreensaver-settings >/dev/null 2>&1 &
settings=$!
width=0
for _ in $(seq 40); do
    sleep 0.25
    width=$(xwininfo -root -tree | sed -n 's/.*"XScreenSaver:.*Settings".* \([0-9]*\)x[0-9]*+.*/\1/p' | sort -n | tail -n 1)
    [ "${width:-0}" -gt 100 ] && break
done
sleep 1  # the description is laid out once the hack's file is read
width=$(xwininfo -root -tree | sed -n 's/.*"XScreenSaver:.*Settings".* \([0-9]*\)x[0-9]*+.*/\1/p' | sort -n | tail -n 1)
kill "$settings" "$daemon" 2>/dev/null
wait 2>/dev/null
echo "${width:-0}"
SETTINGS
bundled=$(xvfb-run -a -s "-screen 0 1920x1080x24" sh "$work/settings.sh" "$work/home-bundled" abstractile)
ours=$(xvfb-run -a -s "-screen 0 1920x1080x24" sh "$work/settings.sh" "$work/home-zanto" zanto)
[ "$bundled" -gt 100 ] || fail "xscreensaver-settings showed no window ($bundled)"
[ "$ours" -le "$bundled" ] ||
    fail "xscreensaver-settings is $ours pixels wide with ZANTO chosen, $bundled with a bundled hack"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -q zanto >/dev/null
installed=0
[ ! -e /usr/bin/zanto ] && [ ! -e /usr/libexec/xscreensaver/zanto ] || fail "removing the package left its files"
echo "deb: $(basename "$deb") made, clean under lintian, installed, run headless and as a hack," \
     "xscreensaver-settings $ours pixels wide with it ($bundled with a bundled hack), removed"
