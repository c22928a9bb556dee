// The host's view of the top-level windows, for a host that gives each a window of its own on
// the desktop (configure mode on sdl): which are shown, where, under which title and owner,
// and which is active; and that host's own requests about one of them.
#include <string>
#include <vector>

#include "host/platform.h"
#include "host/reset.h"
#include "common/cp932.h"
#include "user/user.h"
#include "user/window.h"

namespace win16::user {
namespace {

// What the host was last told, with the captions as the windows hold them (CP932), so that a
// wait with nothing changed costs a comparison and no conversion.
struct Shown {
    WORD window = 0;
    WORD owner = 0;
    Rect rect;
    std::string caption;
    bool active = false;
    bool popup = false;
    CaptionParts parts;
    bool modal = false;
    friend bool operator==(const Shown& a, const Shown& b) {
        return a.window == b.window && a.owner == b.owner && a.rect == b.rect && a.caption == b.caption &&
               a.active == b.active && a.popup == b.popup && a.parts.caption == b.parts.caption &&
               a.parts.systemMenu == b.parts.systemMenu && a.modal == b.modal;
    }
};

// An owned pop-up with no frame of a dialog or a caption (a combo box's drop-down list, a
// menu): its owner keeps the activation and the keyboard while it shows.
bool IsPopup(const Window& w) {
    return (w.style & WS_POPUP) && w.owner && !(w.style & (WS_DLGFRAME | WS_THICKFRAME)) &&
           !(w.exStyle & WS_EX_DLGMODALFRAME);
}

std::vector<Shown>& Reported() {
    static std::vector<Shown> reported;
    return reported;
}

host::ResetHook reset([] { Reported().clear(); });

}  // namespace

void ReportTopLevels() {
    std::vector<Shown> now;
    const HWND active = GetActiveWindow();
    for (HWND h : TopLevelWindows()) {
        const Window* w = Find(h);
        if (!w || !w->visible()) continue;
        // A dialog box disables its owner for as long as it runs.
        const Window* owner = w->owner ? Find(w->owner) : nullptr;
        const bool modal = owner && (owner->style & WS_DISABLED) && !IsPopup(*w);
        now.push_back({h.value(), w->owner.value(), w->rect, w->text, h == active, IsPopup(*w), CaptionOf(*w), modal});
    }
    if (now == Reported()) return;
    Reported() = std::move(now);
    std::vector<host::TopLevel> list;
    for (const Shown& s : Reported())
        list.push_back({s.window, s.owner, s.rect, win16::Cp932ToUtf8(s.caption), s.active, s.popup,
                        s.parts.caption, s.parts.systemMenu, s.modal});
    host::CurrentBackend().topLevelsChanged(list);
}

void ActivateFromHost(HWND window) {
    // The owner of a modal dialog is disabled and keeps the dialog active above it.
    const Window* w = Find(window);
    if (!w || w->isChild() || !w->visible() || (w->style & WS_DISABLED)) return;
    if (GetActiveWindow() != window) SetActiveWindow(window);
}

void MoveFromHost(HWND window, host::Point topLeft) {
    const Window* w = Find(window);
    if (!w || w->isChild() || (w->rect.left == topLeft.x && w->rect.top == topLeft.y)) return;
    SetWindowPos(window, HWND(), static_cast<SHORT>(topLeft.x), static_cast<SHORT>(topLeft.y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CloseFromHost(HWND window) {
    // A disabled window takes no commands: its owned modal dialog is the one to answer.
    const Window* w = Find(window);
    if (!w || w->isChild() || (w->style & WS_DISABLED)) return;
    PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace win16::user
