// Where the Win16 screen lies on the outputs, in run mode.
//
// The Win16 screen is one output, as on X11 it is the primary monitor: Wayland names no primary,
// so it is the output whose logical rectangle (the compositor's own layout, as xdg-output or
// wl_output give it) holds the layout's origin, else the first announced. Every other output is
// black, so the centred dialogs are always whole on one output and no pass runs into a seam.
// Host pixels are logical units times the density (the outputs' buffer scale), so that an output
// of scale 2 gets a buffer of its real pixels. Each output's part is its host rectangle measured
// from the screen output's corner: the screen's part is the whole screen, the others lie beside
// it, where a point on them is off the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/backend.h"

namespace win16::host::wayland {

struct OutputLayout {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t screen = kNone;  // the index of the output that is the Win16 screen
    Size host;                   // the Win16 screen in host pixels: that output's size
    std::vector<Rect> parts;     // each output's host rectangle, in the order given
};

// The layout of outputs at `logical` rectangles (empty ones are never the screen and get an
// empty part) at `density` host pixels per logical unit (1 or more; fractional scales allowed).
// Edges are rounded to the nearest host pixel from the screen's corner, so outputs that touch in
// logical units touch in host pixels.
OutputLayout LayOutOutputs(const std::vector<Rect>& logical, double density);

// The density, host pixels per logical unit, from what the compositor tells: where it gives our
// surfaces a preferred scale (fractional-scale, in 120ths; 0 for one not told), the largest of
// those, else the largest integer scale of the outputs; never below 1. The output of that scale
// is shown one to one, a smaller one's surfaces are scaled down by the compositor; --scale=auto
// takes the density as the window's pixel density (AutoScale), so 180 (1.5) gives blocks of
// 2 x 2.
double SurfaceDensity(const std::vector<int>& outputScales, const std::vector<std::uint32_t>& preferred120);

}  // namespace win16::host::wayland
