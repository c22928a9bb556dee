// The monitors of the X display, for run mode: the saver shows on the first (the primary) and
// covers each of the others with black.
//
// SDL knows only the RandR outputs it read when its video started, which a nested or virtual
// server's Xinerama heads are not; the heads come from Xinerama, which an X server with RandR
// also answers, one head a monitor.
#pragma once

#include <vector>

#include "host/backend.h"

namespace win16::host::sdl {

// The monitors on the display's coordinates, the primary first; the whole screen as one when
// the server tells of no heads. Empty when the display cannot be reached.
std::vector<Rect> ReadMonitors();

// `monitors` as the saver uses them: empty ones and ones that lie within an earlier one (a
// mirrored monitor) left out, the first kept first.
std::vector<Rect> DistinctMonitors(const std::vector<Rect>& monitors);

}  // namespace win16::host::sdl
