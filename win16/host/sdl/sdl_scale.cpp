#include "host/sdl/sdl_scale.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <charconv>
#include <string>

namespace win16::host::sdl {
namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// What `read` learns from the X display of `window`, or from a connection of its own; nothing
// off X11.
template <typename Read>
void FromX11(SDL_Window* window, Read read) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return;
    Display* display = nullptr;
    bool own = false;
    if (window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) display = info.info.x11.display;
    }
    if (!display) {
        display = XOpenDisplay(nullptr);
        own = display != nullptr;
    }
    if (!display) return;
    read(display);
    if (own) XCloseDisplay(display);
}

// The desktop's Xft.dpi, as the server has it now, not as it was when the connection was made.
std::optional<double> DesktopDpi(Display* display) {
    std::optional<double> dpi;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "RESOURCE_MANAGER", True);
    if (property != None &&
        XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1 << 16, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 8)
        dpi = XftDpiOf(std::string_view(reinterpret_cast<const char*>(data), count));
    if (data) XFree(data);
    return dpi;
}

// The X screen's resolution from the physical width the server gives it; nothing for none.
std::optional<double> ScreenDpi(Display* display) {
    const int screen = DefaultScreen(display);
    const int millimetres = DisplayWidthMM(display, screen);
    if (millimetres <= 0) return std::nullopt;
    return DisplayWidth(display, screen) * 25.4 / millimetres;
}

}  // namespace

std::optional<double> XftDpiOf(std::string_view resources) {
    constexpr std::string_view kName = "Xft.dpi";
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != kName) continue;
        const std::string_view value = Trimmed(line.substr(colon + 1));
        double dpi = 0;
        auto [at, ec] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        if (ec != std::errc() || at != value.data() + value.size()) return std::nullopt;
        return dpi;
    }
    return std::nullopt;
}

ScaleClues SdlScaleClues(SDL_Window* window, Size surface) {
    ScaleClues clues;
    clues.surface = surface;
    int display = 0;
    if (window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0) clues.pixelDensity = static_cast<double>(surface.width) / w;
        display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    }
    std::optional<double> screenDpi;
    FromX11(window, [&](Display* x) {
        clues.desktopDpi = DesktopDpi(x);
        screenDpi = ScreenDpi(x);
    });
    // SDL reads the output's size (RandR on X11); where it has none, the X screen's own counts.
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) == 0 && horizontal > 0)
        clues.displayDpi = horizontal;
    else
        clues.displayDpi = screenDpi;
    return clues;
}

}  // namespace win16::host::sdl
