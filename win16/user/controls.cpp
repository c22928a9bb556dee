// What USER gives its control classes beyond the public API: their data and their text, kept
// with the window.
#include "user/controls.h"

#include "common/wipe.h"
#include "user/window.h"

namespace win16::user {

WindowData* DataOf(HWND window, std::unique_ptr<WindowData> (*make)(HWND)) {
    Window* w = Find(window);
    if (!w) return nullptr;
    if (!w->data) w->data = make(window);
    return w->data.get();
}

std::string TextOf(HWND window) {
    Window* w = Find(window);
    return w ? w->text : std::string();
}

void SetTextOf(HWND window, std::string_view text) {
    // An edit's text may be a password: the old text is wiped before it is replaced.
    if (Window* w = Find(window)) {
        Wipe(w->text);
        w->text = text;
    }
}

}  // namespace win16::user
