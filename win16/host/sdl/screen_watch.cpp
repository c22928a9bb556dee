/*
 * Follows the size of the X root window: the constructor subscribes on SDL's connection and
 * records the starting size, changed() compares each root ConfigureNotify with the last size
 * recorded, and the destructor undoes the subscription. display_ is set only after subscribing, so
 * after a failed start the other methods do nothing.
 */
#include "host/sdl/screen_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace win16::host::sdl {

ScreenWatch::ScreenWatch(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in beforehand and fails without it.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes)) return;
    // SDL asks for some of the root's events itself; the structure events join them.
    previousMask_ = attributes.your_event_mask;
    // XSelectInput replaces this client's whole mask for the window, so the previous bits must be
    // passed again or SDL would lose its own root events.
    XSelectInput(display, root, previousMask_ | StructureNotifyMask);
    XFlush(display);
    systemEventsWere_ = SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY) == SDL_ENABLE;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    display_ = display;
    root_ = root;
    size_ = {attributes.width, attributes.height};
}

ScreenWatch::~ScreenWatch() {
    if (!display_) return;
    auto* display = static_cast<Display*>(display_);
    XSelectInput(display, static_cast<Window>(root_), previousMask_);
    XFlush(display);
    if (!systemEventsWere_) SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
}

std::optional<Rect> ScreenWatch::changed(const SDL_Event& event) {
    if (!display_ || event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != ConfigureNotify || x.xconfigure.window != static_cast<Window>(root_)) return std::nullopt;
    const Size size{x.xconfigure.width, x.xconfigure.height};
    if (size.width == size_.width && size.height == size_.height) return std::nullopt;
    size_ = size;
    return Rect{0, 0, size.width, size.height};
}

}  // namespace win16::host::sdl
