// The monitors of the X display, followed for run mode: its windows cover the monitors, and when
// they change (xrandr, a monitor plugged in or out, one defined or deleted over part of the
// screen, a new primary, a nested X server's window resized) the windows must cover the new
// ones, whether the screen's size changed or not.
//
// SDL keeps the displays' bounds it read when its video started and tells of no change in a
// display's mode, so this asks the X server, on SDL's own connection, for the structure events
// of the root window (which take the screen's size, and which a server also sends when its
// RandR monitors change) and for RandR's notifications of the screen, its CRTCs and outputs;
// SDL hands them over as SDL_SYSWMEVENTs. Each of them has the monitors read again
// (ReadMonitors), and only a list that differs from the one known is a change.
#pragma once

#include <optional>
#include <vector>

#include "host/backend.h"

struct SDL_Window;
union SDL_Event;

namespace win16::host::sdl {

class MonitorWatch {
public:
    // Starts watching the monitors of `window`'s X display, known to be `monitors` (the
    // primary first) now; ok() is false on another video driver.
    MonitorWatch(SDL_Window* window, std::vector<Rect> monitors);
    // Gives the root window the core events it was asked for before, and SDL's system events
    // their state before.
    ~MonitorWatch();
    MonitorWatch(const MonitorWatch&) = delete;
    MonitorWatch& operator=(const MonitorWatch&) = delete;

    bool ok() const { return display_ != nullptr; }
    // Asks for the root's structure events again: SDL sets the root's core events to its own
    // whenever it makes a window, so this follows every window made. False when the root
    // cannot be read.
    bool renew();
    // The monitors, the primary first, when `event` tells that they may have changed and they
    // are not the ones known; nothing otherwise.
    std::optional<std::vector<Rect>> changed(const SDL_Event& event);

private:
    void* display_ = nullptr;  // SDL's Display
    unsigned long root_ = 0;
    long previousMask_ = 0;  // the root's core events as SDL had them
    bool systemEventsWere_ = false;
    int randrEvents_ = -1;  // RandR's first event number; -1 on a server without RandR
    Size size_;  // the screen's, as the root window's last ConfigureNotify gave it
    std::vector<Rect> monitors_;
};

}  // namespace win16::host::sdl
