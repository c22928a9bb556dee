// WINNLS: the Japanese input method.
#pragma once

#include "win16/types.h"

namespace win16 {

// Switches the input method (the host's text input) on or off for the whole system; returns
// whether it was on before. `window` is not used.
BOOL WINNLSEnableIME(HWND window, BOOL enable);
// Whether the input method is on.
BOOL WINNLSGetEnableStatus(HWND window);

}  // namespace win16
