#include "host/sdl/foreign_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace win16::host::sdl {
namespace {

// Xlib's error handler is one for the whole process: the watched window and what went wrong
// with it live here.
XID g_watched = 0;
bool g_failed = false;
XErrorHandler g_previous = nullptr;

int OnError(Display* display, XErrorEvent* error) {
    if (g_watched != 0 && error->resourceid == g_watched &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        g_failed = true;
        return 0;
    }
    return g_previous ? g_previous(display, error) : 0;
}

int IgnoreError(Display*, XErrorEvent*) { return 0; }

std::string Hex(std::uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(id));
    return text;
}

}  // namespace

bool ForeignWindow::Exists(std::uint32_t id, std::string* why) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        if (why) *why = "cannot open the X display";
        return false;
    }
    XErrorHandler before = XSetErrorHandler(&IgnoreError);
    XWindowAttributes attributes;
    const Status found = XGetWindowAttributes(display, static_cast<Window>(id), &attributes);
    XSync(display, False);
    XSetErrorHandler(before);
    XCloseDisplay(display);
    if (!found) {
        if (why) *why = "no window " + Hex(id) + " on the X display";
        return false;
    }
    if (attributes.c_class != InputOutput) {
        if (why) *why = "window " + Hex(id) + " cannot be drawn into (input only)";
        return false;
    }
    return true;
}

std::uint32_t ForeignWindow::Root(std::string* why) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        if (why) *why = "cannot open the X display";
        return 0;
    }
    const auto root = static_cast<std::uint32_t>(DefaultRootWindow(display));
    XCloseDisplay(display);
    return root;
}

ForeignWindow::ForeignWindow(SDL_Window* window, std::uint32_t id, std::string* why) : id_(id) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        if (why) *why = "the adopted window is not an X11 window";
        return;
    }
    Display* display = info.info.x11.display;
    g_watched = id;
    g_failed = false;
    if (XErrorHandler before = XSetErrorHandler(&OnError); before != &OnError) g_previous = before;
    // Only these: a window may have one client that takes its button presses, and it is the
    // locker, whose input this is anyway.
    XSelectInput(display, static_cast<Window>(id), StructureNotifyMask | ExposureMask);
    XSync(display, False);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    display_ = display;
}

ForeignWindow::~ForeignWindow() {
    if (!display_) return;
    auto* display = static_cast<Display*>(display_);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    if (g_failed) {
        // SDL's other connection (the one it wakes its event wait with) may still report
        // requests it made to the window when SDL closes it: the handler stays for those.
        return;
    }
    XSelectInput(display, static_cast<Window>(id_), NoEventMask);
    XSync(display, False);
    XSetErrorHandler(g_previous);
    g_watched = 0;
}

bool ForeignWindow::gone(const SDL_Event* event) const {
    if (g_failed) return true;
    if (!event || event->type != SDL_SYSWMEVENT || !event->syswm.msg ||
        event->syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event->syswm.msg->msg.x11.event;
    return x.type == DestroyNotify && x.xdestroywindow.window == static_cast<Window>(id_);
}

}  // namespace win16::host::sdl
