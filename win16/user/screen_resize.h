// USER's part in following a new screen size.
#pragma once

#include "host/backend.h"

namespace win16::user {

// Every top-level window that covered the whole old screen (a full-screen window) is
// stretched or shrunk with the screen and sent WM_SIZE; then the whole screen is invalidated,
// so that every window paints itself again. Called once the framebuffer has the new size (or,
// at the same size, new pixels: then no window is sent WM_SIZE, and all paint again).
void FollowScreenSize(host::Size before, host::Size after);

}  // namespace win16::user
