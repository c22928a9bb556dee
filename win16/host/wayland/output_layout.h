// Where each output's part of the Win16 screen lies, in run mode.
//
// The Win16 screen spans the union of the outputs' logical rectangles (the compositor's own
// layout, as xdg-output or wl_output give it), as on X11 it spans the union of the monitors.
// Host pixels are logical units times the density (the outputs' buffer scale), so that an
// output of scale 2 gets a buffer of its real pixels; each output shows the host rectangle of
// its logical rectangle, measured from the union's corner. A part of the union that no output
// covers (outputs of different heights side by side) is never seen.
#pragma once

#include <vector>

#include "host/backend.h"

namespace win16::host::wayland {

struct OutputLayout {
    Rect span;                 // the union of the logical rectangles; empty for none
    Size host;                 // the union in host pixels
    std::vector<Rect> parts;   // each output's host rectangle, in the order given
};

// The layout of outputs at `logical` rectangles (empty ones are left out of the union and get
// an empty part) at `density` host pixels per logical unit (1 or more; fractional scales
// allowed). Edges are rounded to the nearest host pixel from the union's corner, so outputs that
// touch in logical units touch in host pixels.
OutputLayout LayOutOutputs(const std::vector<Rect>& logical, double density);

}  // namespace win16::host::wayland
