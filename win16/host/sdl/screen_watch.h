// The size of the X screen, followed for run mode: its full-screen window covers the span of
// the displays, and when that changes (xrandr, a monitor plugged in or out, a nested X server's
// window resized) the window must cover the new one.
//
// SDL keeps the displays' bounds it read when its video started and tells of no change in a
// display's mode, so this asks the X server, on SDL's own connection, for the structure events
// of the root window (which takes the screen's size), and SDL hands them over as SDL_SYSWMEVENTs.
#pragma once

#include <optional>

#include "host/backend.h"

struct SDL_Window;
union SDL_Event;

namespace win16::host::sdl {

class ScreenWatch {
public:
    // Starts watching the screen of `window`'s X display; ok() is false on another video driver.
    explicit ScreenWatch(SDL_Window* window);
    // Gives the root window the events it was asked for before, and SDL's system events their
    // state before.
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    bool ok() const { return display_ != nullptr; }
    // The screen's span when `event` says it changed, its top-left at 0,0; nothing otherwise
    // (and for a change to the size it had already).
    std::optional<Rect> changed(const SDL_Event& event);

private:
    void* display_ = nullptr;  // SDL's Display
    unsigned long root_ = 0;
    long previousMask_ = 0;
    bool systemEventsWere_ = false;
    Size size_;
};

}  // namespace win16::host::sdl
