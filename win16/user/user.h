// What USER's files share beyond the window table.
#pragma once

#include "host/backend.h"
#include "win16/user.h"

namespace win16::user {

// Timers and posted messages of a window that is going away.
void KillWindowTimers(HWND window);
void DropPostedMessages(HWND window);

// The module as a whole gains or loses the activation (WM_ACTIVATEAPP to its windows).
void SetAppActive(bool active);
// The host window lost or regained the focus. HostDeactivated says whether the active window
// refused to give up the activation (its WM_NCACTIVATE returned 0) and so is active still.
bool HostDeactivated();
void HostActivated();

// Tells the host of the visible top-level windows when they changed (see Backend::topLevelsChanged).
void ReportTopLevels();
// The host gave the focus to, or asks to close, the window of its own that shows `window`.
void ActivateFromHost(HWND window);
void CloseFromHost(HWND window);
// The user moved the host's window of `window`: the window follows, to `topLeft` on the screen.
void MoveFromHost(HWND window, host::Point topLeft);

// The cursor shape: shown or not over the module's windows.
void ApplyCursor();

}  // namespace win16::user
