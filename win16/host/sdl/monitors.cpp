#include "host/sdl/monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>

namespace win16::host::sdl {

std::vector<Rect> ReadMonitors() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {};
    std::vector<Rect> monitors;
    int count = 0;
    if (XineramaIsActive(display))
        if (XineramaScreenInfo* heads = XineramaQueryScreens(display, &count)) {
            for (int i = 0; i < count; ++i)
                monitors.push_back({heads[i].x_org, heads[i].y_org, heads[i].x_org + heads[i].width,
                                    heads[i].y_org + heads[i].height});
            XFree(heads);
        }
    if (monitors.empty())
        monitors.push_back({0, 0, DisplayWidth(display, DefaultScreen(display)),
                            DisplayHeight(display, DefaultScreen(display))});
    XCloseDisplay(display);
    return DistinctMonitors(monitors);
}

std::vector<Rect> DistinctMonitors(const std::vector<Rect>& monitors) {
    std::vector<Rect> distinct;
    for (const Rect& m : monitors) {
        if (m.empty()) continue;
        bool within = false;
        for (const Rect& d : distinct)
            within = within || (m.left >= d.left && m.top >= d.top && m.right <= d.right && m.bottom <= d.bottom);
        if (!within) distinct.push_back(m);
    }
    return distinct;
}

}  // namespace win16::host::sdl
