// Another program's X window that the sdl host draws into (hack mode, under a screen locker or
// in its settings program's preview).
//
// SDL adopts such a window (SDL_CreateWindowFrom) but asks the X server for none of its events
// and, like Xlib itself, ends the program at the first X error. So this asks, on SDL's own
// connection, for the window's size changes, exposures and end, which SDL then reports as
// window events (the end as an SDL_SYSWMEVENT), and takes X errors about the window while it
// watches as the window's end rather than the program's.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace win16::host::sdl {

class ForeignWindow {
public:
    // Whether `id` names a window on the X display that SDL uses ($DISPLAY), asked on a
    // connection of its own; `why` when it does not.
    static bool Exists(std::uint32_t id, std::string* why);
    // The root window of the default screen of that display; 0 (with `why`) when it cannot be
    // reached.
    static std::uint32_t Root(std::string* why);

    // Starts watching `id`, adopted by SDL as `window`; ok() tells whether that worked.
    ForeignWindow(SDL_Window* window, std::uint32_t id, std::string* why);
    // Stops asking for the window's events and gives X errors back to the handler before; once
    // the window is gone, errors about it are still passed over, to the end of the process.
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    bool ok() const { return display_ != nullptr; }
    // Whether the window is gone: destroyed (as `event` says, when given) or refused by the
    // X server when drawn into.
    bool gone(const SDL_Event* event = nullptr) const;

private:
    void* display_ = nullptr;  // SDL's Display
    std::uint32_t id_;
};

}  // namespace win16::host::sdl
