// USER's windows and classes as its files share them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/handle_table.h"
#include "common/region.h"
#include "win16/user.h"

namespace win16::user {

struct WindowClass {
    std::string name;  // CP932, matched without regard to ASCII case
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;
    SHORT wndExtra = 0;
};

struct Window {
    HWND handle;
    const WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent;  // child windows
    HWND owner;   // owned top-level windows
    WORD id = 0;
    HINSTANCE instance;
    std::string text;
    Rect rect;    // the window, screen coordinates
    Rect client;  // its client area, screen coordinates
    Region update;  // what needs painting, screen coordinates
    bool eraseNeeded = false;
    std::vector<HWND> children;  // topmost first
    std::vector<BYTE> extra;
    bool destroying = false;

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
};

Window* Find(HWND window);
// Top-level windows, topmost first.
const std::vector<HWND>& TopLevelWindows();
// Whether the window and all its parents are visible.
bool IsShown(const Window& w);
// The part of the window's client area that is on the screen and not covered by other windows.
Region VisibleClient(const Window& w);
// The window under a screen point (deepest visible child), or 0.
HWND WindowFromPoint(host::Point point);
// The top-level window a window belongs to.
Window* TopLevelOf(Window* w);

// Adds screen area `r` (or the whole client area for none) to the update areas of the windows
// that show it.
void InvalidateScreenArea(const Rect& r);

void DestroyAllWindows();

}  // namespace win16::user
