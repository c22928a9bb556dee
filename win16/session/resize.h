// Following a change of the screen's size: the session's framebuffer takes the new size and
// USER's windows follow it.
#pragma once

#include "host/backend.h"

namespace win16::host {

// Gives the session's screen the size `size`, all black, lets USER's windows follow (the
// saver's full-screen window with them, told by WM_SIZE and painted again), and has the
// backend show the whole screen. At the same size only a screen whose pixels the backend lent
// is made anew (black, and painted again); nothing happens without a session, for the same
// size otherwise, or for one outside 1 to 32767 pixels a side, the range of Win16 coordinates.
void ResizeScreen(Size size);

}  // namespace win16::host
