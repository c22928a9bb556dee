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

// The desktop's Xft.dpi on X11: from the display of `window`, or from a connection of its own.
std::optional<double> DesktopDpi(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return std::nullopt;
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
    if (!display) return std::nullopt;
    // The property as the server has it now, not as it was when the connection was made.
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
    if (own) XCloseDisplay(display);
    return dpi;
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
    clues.desktopDpi = DesktopDpi(window);
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) == 0 && horizontal > 0)
        clues.displayDpi = horizontal;
    return clues;
}

}  // namespace win16::host::sdl
