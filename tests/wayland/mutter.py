#!/usr/bin/python3
# The tests' hands and eyes on a headless mutter, through its remote desktop and screen cast
# D-Bus APIs: one remote desktop session with a screen cast of every monitor, started before
# any client under test, so that its keyboard and pointer exist from the client's first moment.
#
#   mutter.py       (with DBUS_SESSION_BUS_ADDRESS naming mutter's session bus)
#
# Prints "MONITOR NODE WIDTH HEIGHT X Y" for every monitor (NODE: the PipeWire node of its
# screen cast, for pipewiresrc path=NODE), then "ready". Commands on standard input, one a line, each answered
# by "done" once mutter has it:
#   key CODE...       a press and a release of the key with that Linux input code (30 is A);
#                     of several, pressed in order and released in the reverse order, a chord
#                     ("key 56 38" is Alt+L)
#   move DX DY        relative pointer motion
#   to MONITOR X Y    the pointer to X, Y of that monitor
#   press BUTTON, release BUTTON
#                     a press or a release of a pointer button (a Linux input code: 272 is
#                     the left one)
#   swap              the monitors trade places (mutter moves the windows on them); mutter
#                     ends the session then, so a new one is made, its monitors printed anew
#                     (its devices come with its first events: a key given later may be lost)
# Ends at the end of its input; exit code 2 when the session cannot be made.
import os
import sys

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

BUS_NAME = "org.gnome.Mutter"
REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"
SCREEN_CAST = "org.gnome.Mutter.ScreenCast"


def fail(message):
    print(f"mutter.py: {message}", file=sys.stderr)
    sys.stdout.flush()
    os._exit(2)


def monitors(bus):
    """The monitors in use, as {name: "WIDTH HEIGHT X Y"}."""
    config = bus.get_object(BUS_NAME + ".DisplayConfig", "/org/gnome/Mutter/DisplayConfig")
    _, found, logical, _ = config.GetCurrentState(dbus_interface=BUS_NAME + ".DisplayConfig")
    sizes = {}
    for (name, _, _, _), modes, _ in found:
        for _, width, height, _, _, _, properties in modes:
            if properties.get("is-current"):
                sizes[str(name)] = (int(width), int(height))
    places = {}
    for x, y, _, _, _, specs, _ in logical:
        for name, _, _, _ in specs:
            if str(name) in sizes:
                width, height = sizes[str(name)]
                places[str(name)] = f"{width} {height} {int(x)} {int(y)}"
    return places


def swap_monitors(bus):
    """Lays the monitors out again from the left in the reverse order: mutter moves every
    window on them."""
    config = bus.get_object(BUS_NAME + ".DisplayConfig", "/org/gnome/Mutter/DisplayConfig")
    interface = BUS_NAME + ".DisplayConfig"
    serial, found, logical, _ = config.GetCurrentState(dbus_interface=interface)
    current = {}
    for (name, _, _, _), modes, _ in found:
        for mode_id, width, _, _, _, _, properties in modes:
            if properties.get("is-current"):
                current[str(name)] = (str(mode_id), int(width))
    order = [str(specs[0][0]) for _, _, _, _, _, specs, _ in sorted(logical, key=lambda m: (m[0], m[1]))]
    layout = []
    x = 0
    for i, name in enumerate(reversed(order)):
        mode_id, width = current[name]
        layout.append(dbus.Struct((dbus.Int32(x), dbus.Int32(0), dbus.Double(1.0), dbus.UInt32(0),
                                   dbus.Boolean(i == 0), [dbus.Struct((name, mode_id, dbus.Dictionary({}, signature="sv")))]),
                                  signature=None))
        x += width
    config.ApplyMonitorsConfig(serial, dbus.UInt32(1), layout, dbus.Dictionary({}, signature="sv"),
                               dbus_interface=interface)


class Session:
    """A remote desktop session with a screen cast of every monitor; mutter ends it when the
    monitors change, so a new one is made then."""

    def __init__(self, bus):
        self.nodes = {}
        self.streams = {}
        self.places = monitors(bus)
        self.names = sorted(self.places)
        remote = bus.get_object(REMOTE_DESKTOP, "/org/gnome/Mutter/RemoteDesktop")
        session = bus.get_object(REMOTE_DESKTOP, remote.CreateSession(dbus_interface=REMOTE_DESKTOP))
        session_id = session.Get(REMOTE_DESKTOP + ".Session", "SessionId",
                                 dbus_interface="org.freedesktop.DBus.Properties")
        cast = bus.get_object(SCREEN_CAST, "/org/gnome/Mutter/ScreenCast")
        cast_session = bus.get_object(SCREEN_CAST, cast.CreateSession(
            {"remote-desktop-session-id": session_id}, dbus_interface=SCREEN_CAST))
        for name in self.names:
            # Cursor mode 0: the pointer is left out of the pictures.
            stream_path = cast_session.RecordMonitor(name, {"cursor-mode": dbus.UInt32(0)},
                                                     dbus_interface=SCREEN_CAST + ".Session")
            self.streams[name] = stream_path
            bus.add_signal_receiver(
                lambda node, name=name: self.nodes.__setitem__(name, int(node)),
                signal_name="PipeWireStreamAdded", dbus_interface=SCREEN_CAST + ".Stream",
                path=stream_path)
        session.Start(dbus_interface=REMOTE_DESKTOP + ".Session")
        self.control = dbus.Interface(session, REMOTE_DESKTOP + ".Session")

    def streaming(self):
        return len(self.nodes) == len(self.names)

    def announce(self):
        """Prints the monitors and their nodes."""
        for name in self.names:
            print(name, self.nodes[name], self.places[name])

    def make_devices(self):
        """The first event of each kind makes its device: a key no client sees yet, no motion."""
        self.control.NotifyKeyboardKeycode(dbus.UInt32(42), True)
        self.control.NotifyKeyboardKeycode(dbus.UInt32(42), False)
        self.control.NotifyPointerMotionRelative(dbus.Double(0), dbus.Double(0))


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    loop = GLib.MainLoop()
    try:
        session = Session(bus)
    except dbus.exceptions.DBusException as error:
        fail(f"no remote desktop session: {error}")

    def await_streams(then):
        """Calls `then` once the session streams every monitor (within 30 s)."""
        deadline = GLib.timeout_add(30000, lambda: fail("no screen cast streams within 30 s"))

        def check():
            if not session.streaming():
                return True
            GLib.source_remove(deadline)
            then()
            return False
        GLib.timeout_add(50, check)

    def ready():
        session.announce()
        session.make_devices()
        print("ready", flush=True)
        GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, commands)

    pending = b""

    def commands(fd, condition):
        nonlocal pending
        data = os.read(fd, 4096)
        if not data:
            loop.quit()
            return False
        pending += data
        while b"\n" in pending:
            line, pending = pending.split(b"\n", 1)
            command(line.decode().split())
        return True

    def command(words):
        nonlocal session
        control = session.control
        try:
            if words[:1] == ["key"] and len(words) >= 2:
                codes = [dbus.UInt32(int(code)) for code in words[1:]]
                for code in codes:
                    control.NotifyKeyboardKeycode(code, True)
                for code in reversed(codes):
                    control.NotifyKeyboardKeycode(code, False)
            elif words[:1] == ["move"] and len(words) == 3:
                control.NotifyPointerMotionRelative(dbus.Double(float(words[1])),
                                                    dbus.Double(float(words[2])))
            elif words[:1] == ["to"] and len(words) == 4 and words[1] in session.streams:
                control.NotifyPointerMotionAbsolute(session.streams[words[1]], dbus.Double(float(words[2])),
                                                    dbus.Double(float(words[3])))
            elif words[:1] in (["press"], ["release"]) and len(words) == 2:
                control.NotifyPointerButton(dbus.Int32(int(words[1])), words[0] == "press")
            elif words == ["swap"]:
                swap_monitors(bus)
                session = Session(bus)
                await_streams(lambda: (session.announce(), print("done", flush=True)))
                return
            else:
                print(f"mutter.py: not a command: {' '.join(words)}", file=sys.stderr)
                return
        except dbus.exceptions.DBusException as error:
            print(f"mutter.py: {error}", file=sys.stderr)
            return
        print("done", flush=True)

    await_streams(ready)
    loop.run()
    try:
        session.control.Stop()
    except dbus.exceptions.DBusException:
        pass


main()
