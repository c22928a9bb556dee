#include "host/sdl/surface_copy.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace win16::host::sdl {

Rect CopyToSurface(const Framebuffer& screen, const Rect& from, SDL_Surface* surface, Point to) {
    // Held to the screen, then to the surface, moving the target with the source.
    Rect r{std::max(from.left, 0), std::max(from.top, 0), std::min(from.right, screen.width),
           std::min(from.bottom, screen.height)};
    Rect t{to.x + r.left - from.left, to.y + r.top - from.top, 0, 0};
    t.right = t.left + r.width();
    t.bottom = t.top + r.height();
    const Rect held{std::max(t.left, 0), std::max(t.top, 0), std::min(t.right, surface->w),
                    std::min(t.bottom, surface->h)};
    if (r.empty() || held.empty()) return {};
    r = {r.left + held.left - t.left, r.top + held.top - t.top, 0, 0};
    r.right = r.left + held.width();
    r.bottom = r.top + held.height();

    const std::uint32_t* source = screen.row(r.top) + r.left;
    auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(held.top) * surface->pitch +
                   static_cast<std::ptrdiff_t>(held.left) * surface->format->BytesPerPixel;
    // The same format (the usual case) is a row copy inside SDL; any other a conversion.
    SDL_ConvertPixels(held.width(), held.height(), SDL_PIXELFORMAT_RGB888, source,
                      screen.width * static_cast<int>(sizeof(std::uint32_t)), surface->format->format,
                      target, surface->pitch);
    return held;
}

}  // namespace win16::host::sdl
