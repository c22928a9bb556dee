// Copying pixels of the Win16 screen into an SDL window's surface.
#pragma once

#include "host/backend.h"
#include "host/scale.h"

struct SDL_Surface;

namespace win16::host::sdl {

// Copies `from` (screen coordinates) of `screen` to `to` in `surface`, held to both; returns
// the part of the surface that changed (empty when none did). The surface must be locked if
// it needs to be.
Rect CopyToSurface(const Framebuffer& screen, const Rect& from, SDL_Surface* surface, Point to);

// As CopyToSurface, with each pixel an N x N block of `scale` (host/scale.h's ScaleToHost):
// `from` is in screen pixels, `to` the host point of its top-left block.
Rect CopyScaledToSurface(const Framebuffer& screen, const Rect& from, const PixelScale& scale, SDL_Surface* surface,
                         Point to);

}  // namespace win16::host::sdl
