// What KERNEL needs of USER, which sits above it: the active window, whether a window is still
// there, and a message box, to tell of profile writes that stored nothing. The session gives them when it starts; until then no
// box is shown.
#pragma once

#include "win16/types.h"

namespace win16::kernel {

struct WindowCalls {
    HWND (*activeWindow)() = nullptr;
    BOOL (*isWindow)(HWND window) = nullptr;
    SHORT (*messageBox)(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) = nullptr;
};

// Kept from one session to the next: USER's calls are the same in each.
void SetWindowCalls(const WindowCalls& calls);
const WindowCalls& CurrentWindowCalls();

}  // namespace win16::kernel
