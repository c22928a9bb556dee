#include "host/sdl/monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <utility>

namespace win16::host::sdl {
namespace {

// RandR's active monitors, the first one it marks primary first; empty on a server without
// monitors (RandR before 1.5, or none).
std::vector<Rect> RandrMonitors(Display* display, bool probe) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
        major < 1 || (major == 1 && minor < 5))
        return {};
    if (probe)
        if (XRRScreenResources* resources = XRRGetScreenResources(display, DefaultRootWindow(display)))
            XRRFreeScreenResources(resources);
    int count = 0;
    XRRMonitorInfo* listed = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (!listed) return {};
    std::vector<Rect> monitors;
    int primary = -1;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = listed[i];
        monitors.push_back({m.x, m.y, m.x + m.width, m.y + m.height});
        if (m.primary && primary < 0) primary = i;
    }
    XRRFreeMonitors(listed);
    if (primary > 0) std::rotate(monitors.begin(), monitors.begin() + primary, monitors.begin() + primary + 1);
    return monitors;
}

// The Xinerama heads, which list the primary first; empty when Xinerama is off.
std::vector<Rect> XineramaHeads(Display* display) {
    std::vector<Rect> heads;
    int count = 0;
    if (XineramaIsActive(display))
        if (XineramaScreenInfo* listed = XineramaQueryScreens(display, &count)) {
            for (int i = 0; i < count; ++i)
                heads.push_back({listed[i].x_org, listed[i].y_org, listed[i].x_org + listed[i].width,
                                 listed[i].y_org + listed[i].height});
            XFree(listed);
        }
    return heads;
}

}  // namespace

std::vector<Rect> ReadMonitors(bool probe) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {};
    std::vector<Rect> monitors = RandrMonitors(display, probe);
    // A server that joins screens by Xinerama may keep RandR for its first screen alone
    // (Xephyr): more heads than monitors are its screens.
    if (std::vector<Rect> heads = XineramaHeads(display); heads.size() > monitors.size()) monitors = std::move(heads);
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
