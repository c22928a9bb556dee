// The host's view of the top-level windows, for a host that gives each a window of its own on
// the desktop (configure mode on sdl): which are shown, where, under which title and owner,
// and which is active; and that host's own requests about one of them.
#include <vector>

#include "host/platform.h"
#include "host/reset.h"
#include "kernel/cp932.h"
#include "user/user.h"
#include "user/window.h"

namespace win16::user {
namespace {

// What the host was last told, so that it hears only of changes.
std::vector<host::TopLevel>& Reported() {
    static std::vector<host::TopLevel> reported;
    return reported;
}

host::ResetHook reset([] { Reported().clear(); });

}  // namespace

void ReportTopLevels() {
    std::vector<host::TopLevel> now;
    const HWND active = GetActiveWindow();
    for (HWND h : TopLevelWindows()) {
        const Window* w = Find(h);
        if (!w || !w->visible()) continue;
        now.push_back({h.value(), w->owner.value(), w->rect, kernel::Cp932ToUtf8(w->text), h == active});
    }
    if (now == Reported()) return;
    Reported() = now;
    host::CurrentBackend().topLevelsChanged(Reported());
}

void ActivateFromHost(HWND window) {
    // The owner of a modal dialog is disabled and keeps the dialog active above it.
    const Window* w = Find(window);
    if (!w || w->isChild() || !w->visible() || (w->style & WS_DISABLED)) return;
    if (GetActiveWindow() != window) SetActiveWindow(window);
}

void CloseFromHost(HWND window) {
    // A disabled window takes no commands: its owned modal dialog is the one to answer.
    const Window* w = Find(window);
    if (!w || w->isChild() || (w->style & WS_DISABLED)) return;
    PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace win16::user
