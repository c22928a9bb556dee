#!/bin/sh
# Installs what building and running ZANTO needs on Debian 12, as root, with apt-get; only the
# packages that are missing are installed (python3 makes the CP932 copies of the saver's
# sources), then what the program loads at run time: libarchive (for --import) and Unifont's
# glyphs. With --test, also what the tests and benchmarks need (GoogleTest, Google
# Benchmark, a virtual X display with its settings tools (xset, xrandr, setxkbmap), a window
# manager (openbox), ImageMagick for screenshots,
# xmllint for the hack description, appstreamcli for the AppStream one, clang for the clang
# build and, with libFuzzer, the fuzz targets; Xephyr, a nested X server whose screen size can
# change; lintian, dpkg-dev and file for the Debian package, and xscreensaver to show it in;
# strace, which counts the X connection's reads;
# the headless Wayland compositors sway, weston and mutter with their screenshot and input tools
# and sway's idle daemon, and PipeWire with GStreamer and python3's D-Bus bindings for mutter's
# screen casts).
set -eu

packages="build-essential cmake ninja-build pkg-config python3 libsdl2-dev libx11-dev libxext-dev libx11-xcb-dev libxcb-shm0-dev libpng-dev
          zlib1g-dev libarchive-dev libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev
          libarchive13 unifont"
if [ "${1:-}" = "--test" ]; then
    packages="$packages libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils x11-xserver-utils
              x11-xkb-utils imagemagick
              libxml2-utils clang-14 libclang-rt-14-dev openbox xserver-xephyr
              libwayland-dev libwayland-bin sway swaybg swayidle grim wtype weston mutter dbus-daemon
              pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-base
              gstreamer1.0-plugins-good python3-dbus python3-gi
              appstream
              lintian dpkg-dev file xscreensaver strace"
fi

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "setup-debian: installing$missing"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi
