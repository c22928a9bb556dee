/*
 * Clips a rectangle of the screen against both the screen and the surface, then writes the
 * surviving pixels in the surface's format. A scale factor of 1 goes through the plain copy;
 * larger blocks are written straight into 32-bit surfaces, or built in a per-thread buffer and
 * converted from there. Both functions return surface coordinates.
 */
#include "host/sdl/surface_copy.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace win16::host::sdl {

Rect CopyToSurface(const Framebuffer& screen, const Rect& from, SDL_Surface* surface, Point to) {
    // Held to the screen, then to the surface, moving the target with the source.
    Rect r{std::max(from.left, 0), std::max(from.top, 0), std::min(from.right, screen.width),
           std::min(from.bottom, screen.height)};
    // Clipping the source moves the target equally: `from.left` -10 with `to.x` 5 gives `r.left` 0
    // and `t.left` 15.
    Rect t{to.x + r.left - from.left, to.y + r.top - from.top, 0, 0};
    t.right = t.left + r.width();
    t.bottom = t.top + r.height();
    const Rect held{std::max(t.left, 0), std::max(t.top, 0), std::min(t.right, surface->w),
                    std::min(t.bottom, surface->h)};
    if (r.empty() || held.empty()) return {};
    // What the surface cut off is taken from the source too: `t.left` -20 gives `held.left` 0, so
    // reading starts 20 pixels further right.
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

Rect CopyScaledToSurface(const Framebuffer& screen, const Rect& from, const PixelScale& scale, SDL_Surface* surface,
                         Point to) {
    if (scale.factor() == 1) return CopyToSurface(screen, from, surface, to);
    const Size size{surface->w, surface->h};
    // The surface in the screen's own format (the usual case) takes the blocks directly.
    if (surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888)
        return ScaleToHost(screen, from, scale, static_cast<std::uint32_t*>(surface->pixels), surface->pitch, size, to);
    // Any other: the blocks go through a buffer of the rectangle's size, then are converted.
    const Rect blocks = scale.toHost(Rect{0, 0, from.width(), from.height()});
    const Rect place{to.x, to.y, to.x + blocks.width(), to.y + blocks.height()};
    // Only the part on the surface is buffered, so the surface's size bounds the memory however
    // large the scaled rectangle is.
    const Rect held{std::max(place.left, 0), std::max(place.top, 0), std::min(place.right, size.width),
                    std::min(place.bottom, size.height)};
    if (held.empty()) return {};
    thread_local std::vector<std::uint32_t> buffer;
    buffer.assign(static_cast<std::size_t>(held.width()) * held.height(), 0);
    const int pitch = held.width() * static_cast<int>(sizeof(std::uint32_t));
    // The target point is relative to the buffer, so it is zero or negative: `to.x` -6 stays -6,
    // while 10 becomes 0.
    const Rect done = ScaleToHost(screen, from, scale, buffer.data(), pitch, {held.width(), held.height()},
                                  {to.x - held.left, to.y - held.top});
    if (done.empty()) return {};
    auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(held.top + done.top) * surface->pitch +
                   static_cast<std::ptrdiff_t>(held.left + done.left) * surface->format->BytesPerPixel;
    // Just `done` is converted; the rest of the buffer is still zero and would overwrite surface
    // pixels with black.
    SDL_ConvertPixels(done.width(), done.height(), SDL_PIXELFORMAT_RGB888,
                      buffer.data() + static_cast<std::size_t>(done.top) * held.width() + done.left, pitch,
                      surface->format->format, target, surface->pitch);
    // From buffer back to surface coordinates: `held.left` 40 and `done` from 0 to 20 give 40 to
    // 60.
    return {held.left + done.left, held.top + done.top, held.left + done.right, held.top + done.bottom};
}

}  // namespace win16::host::sdl
