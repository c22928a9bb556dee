// Run mode's hold on the X display's keyboard and pointer: active grabs on the saver's window,
// so that every key and button reaches the saver whichever window has the focus.
//
// A grab lasts until its holder lets it go or its window stops being viewable, and SDL lets go
// of both whenever its window gains or loses the focus (it grabs only for windows that ask it
// to, and ungrabs for every other). So the hold is taken again whenever the server tells that
// a grab ended (focus and crossing events in NotifyUngrab mode), the window was mapped again,
// or the focus moved; and while it is not held (another client holds a grab of its own, the
// window is not viewable yet) it is tried again at every upkeep.
#pragma once

#include <cstdint>

struct SDL_Window;
union _XEvent;

namespace win16::host::sdl {

class InputHold {
public:
    // Holds the input for `window` from the first take(); ok() is false on another video
    // driver, and then the hold does nothing.
    explicit InputHold(SDL_Window* window);
    // Lets both grabs go.
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    bool ok() const { return display_ != nullptr; }
    // Takes whichever grab is not held; true when both are.
    bool take();
    bool held() const { return keyboard_ && pointer_; }
    // Marks both grabs to be taken again (the focus moved: SDL may have let them go).
    void recheck() { keyboard_ = pointer_ = false; }
    // Follows the server's word on the window: a grab that ended, the window mapped or unmapped.
    void follow(const _XEvent& event);
    // Gives the window the keyboard focus again and puts it above the other windows.
    void refocus();
    // Another X window to hold the input for (the window was made again).
    void retarget(SDL_Window* window);

private:
    void* display_ = nullptr;  // SDL's Display
    unsigned long window_ = 0;
    bool keyboard_ = false;
    bool pointer_ = false;
};

}  // namespace win16::host::sdl
