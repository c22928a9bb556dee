#include "user/screen_resize.h"

#include <algorithm>
#include <vector>

#include "user/window.h"

namespace win16::user {
namespace {

constexpr WPARAM kSizeRestored = 0;  // WM_SIZE's wParam for a window neither minimized nor maximized

bool Covers(const Rect& r, host::Size screen) {
    return r.left <= 0 && r.top <= 0 && r.right >= screen.width && r.bottom >= screen.height;
}

}  // namespace

void FollowScreenSize(host::Size before, host::Size after) {
    const int dx = after.width - before.width;
    const int dy = after.height - before.height;
    for (HWND handle : std::vector<HWND>(TopLevelWindows())) {
        Window* w = Find(handle);
        // At the same size (the screen made anew on new pixels) no window changes.
        if (!w || (dx == 0 && dy == 0) || !Covers(w->rect, before)) continue;
        // The edges beyond the screen (borders of a window larger than it) stay beyond it.
        w->rect.right += dx;
        w->rect.bottom += dy;
        w->client.right = std::max(w->client.left, w->client.right + dx);
        w->client.bottom = std::max(w->client.top, w->client.bottom + dy);
        SendMessage(handle, WM_SIZE, kSizeRestored,
                    MAKELONG(static_cast<WORD>(w->client.width()), static_cast<WORD>(w->client.height())));
    }
    InvalidateScreenArea({0, 0, after.width, after.height});
}

}  // namespace win16::user
