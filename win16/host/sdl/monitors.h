// The monitors of the X display, for run mode: the saver shows on the first (the primary) and
// covers each of the others with black.
//
// SDL knows only the RandR outputs it read when its video started, and neither a monitor that
// RandR 1.5 defines over part of an output (xrandr --setmonitor) nor a nested or virtual
// server's heads are outputs. The monitors come from RandR's monitor list where the server has
// one; a server without it (older than RandR 1.5), or one that joins screens by Xinerama (which
// turns RandR off, or leaves it to the first screen alone), tells of its heads through
// Xinerama, one head a monitor.
#pragma once

#include <vector>

#include "host/backend.h"

namespace win16::host::sdl {

// The monitors on the display's coordinates, the primary first; the whole screen as one when
// the server tells of no monitor. Empty when the display cannot be reached. With `probe`, the
// server is first asked to look at its outputs afresh (as xrandr asks it), which takes it a
// moment with each.
std::vector<Rect> ReadMonitors(bool probe = false);

// `monitors` as the saver uses them: empty ones and ones that lie within an earlier one (a
// mirrored monitor) left out, the first kept first.
std::vector<Rect> DistinctMonitors(const std::vector<Rect>& monitors);

}  // namespace win16::host::sdl
