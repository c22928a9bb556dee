#include "host/sdl/monitor_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <utility>

#include "host/sdl/monitors.h"

namespace win16::host::sdl {

MonitorWatch::MonitorWatch(SDL_Window* window, std::vector<Rect> monitors) : monitors_(std::move(monitors)) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes)) return;
    size_ = {attributes.width, attributes.height};
    display_ = display;
    root_ = root;
    renew();
    // A client's RandR selection on a window is one mask, which this sets whole: it keeps the
    // output changes that SDL asks for itself (it follows outputs plugged in or out), and the
    // rest are events SDL passes by. The server keeps the mask a client selected first on a
    // window and answers a later one with success alone, so the selection is cleared (an empty
    // mask) before it is made. It stays to the end, as RandR tells no client what it had
    // selected before.
    int errorBase = 0;
    if (XRRQueryExtension(display, &randrEvents_, &errorBase)) {
        XRRSelectInput(display, root, 0);
        XRRSelectInput(display, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    } else
        randrEvents_ = -1;
    XFlush(display);
    systemEventsWere_ = SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY) == SDL_ENABLE;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool MonitorWatch::renew() {
    if (!display_) return false;
    auto* display = static_cast<Display*>(display_);
    const auto root = static_cast<Window>(root_);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes)) return false;
    // SDL asks for some of the root's events itself; the structure events join them.
    previousMask_ = attributes.your_event_mask & ~StructureNotifyMask;
    XSelectInput(display, root, previousMask_ | StructureNotifyMask);
    XFlush(display);
    return true;
}

MonitorWatch::~MonitorWatch() {
    if (!display_) return;
    auto* display = static_cast<Display*>(display_);
    XSelectInput(display, static_cast<Window>(root_), previousMask_);
    XFlush(display);
    if (!systemEventsWere_) SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
}

std::optional<std::vector<Rect>> MonitorWatch::changed(const SDL_Event& event) {
    if (!display_ || event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    const bool mayHaveChanged =
        (x.type == ConfigureNotify && x.xconfigure.window == static_cast<Window>(root_)) ||
        (randrEvents_ >= 0 && (x.type == randrEvents_ + RRScreenChangeNotify || x.type == randrEvents_ + RRNotify));
    if (!mayHaveChanged) return std::nullopt;
    // A server may give its CRTCs (and so its monitors) the screen's new size only once a
    // client asks it to look at its outputs afresh (Xephyr, resized), which costs it a probe
    // of each: that is asked for when the screen's size changed.
    bool resized = false;
    if (x.type == ConfigureNotify) {
        const Size size{x.xconfigure.width, x.xconfigure.height};
        resized = size != size_;
        size_ = size;
    }
    // A change comes as several events: each has the monitors read, and only the first that
    // finds them different follows them.
    std::vector<Rect> monitors = ReadMonitors(resized);
    if (monitors.empty() || monitors == monitors_) return std::nullopt;
    monitors_ = monitors;
    return monitors;
}

}  // namespace win16::host::sdl
