// What the sdl host learns of the output's own scale, for the automatic pixel scale
// (host/scale.h): the window's pixel density, the desktop's Xft.dpi on X11, the display's dpi.
#pragma once

#include <optional>
#include <string_view>

#include "host/scale.h"

struct SDL_Window;

namespace win16::host::sdl {

// The clues for a screen on a host surface of `surface` pixels, shown in `window` (null in
// configure mode, where the first display counts).
ScaleClues SdlScaleClues(SDL_Window* window, Size surface);

// The Xft.dpi value of an X resource database as text (the RESOURCE_MANAGER property, one
// "name:\tvalue" a line); nothing when it has none or it is no number.
std::optional<double> XftDpiOf(std::string_view resources);

}  // namespace win16::host::sdl
