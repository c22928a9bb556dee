#include "host/sdl/input_hold.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace win16::host::sdl {
namespace {

constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

}  // namespace

InputHold::InputHold(SDL_Window* window) { retarget(window); }

InputHold::~InputHold() {
    if (!display_) return;
    auto* display = static_cast<Display*>(display_);
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
}

void InputHold::retarget(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
    recheck();
}

bool InputHold::take() {
    if (!display_) return false;
    auto* display = static_cast<Display*>(display_);
    const auto window = static_cast<Window>(window_);
    // Not owner events: every key and pointer event is reported to the saver's window, never
    // to a window of ours that happens to have the focus or lie under the pointer.
    if (!keyboard_)
        keyboard_ = XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    if (!pointer_)
        pointer_ = XGrabPointer(display, window, False, kPointerEvents, GrabModeAsync, GrabModeAsync, None, None,
                                CurrentTime) == GrabSuccess;
    return held();
}

void InputHold::follow(const XEvent& event) {
    if (!display_ || event.xany.window != static_cast<Window>(window_)) return;
    switch (event.type) {
        case FocusIn:
        case FocusOut:
            if (event.xfocus.mode == NotifyUngrab) keyboard_ = false;
            break;
        case EnterNotify:
        case LeaveNotify:
            if (event.xcrossing.mode == NotifyUngrab) pointer_ = false;
            break;
        case MapNotify:
        case UnmapNotify: recheck(); break;
        default: break;
    }
}

void InputHold::refocus() {
    if (!display_) return;
    auto* display = static_cast<Display*>(display_);
    const auto window = static_cast<Window>(window_);
    // Only a viewable window can have the focus; a window mapped again asks afresh.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return;
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

}  // namespace win16::host::sdl
