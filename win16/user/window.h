// USER's windows and classes as its files share them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/handle_table.h"
#include "common/region.h"
#include "kernel/farptr.h"
#include "user/controls.h"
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
    // The longs set in `extra` by offset, which keep the selectors of the far pointers they hold.
    std::map<SHORT, kernel::KeptLong> keptLongs;
    bool destroying = false;
    // A top-level window made hidden hears its size and place again when it is first shown,
    // unless it was moved or sized before.
    bool sizeMoveOnShow = false;
    bool frameDirty = false;   // the frame and caption need drawing
    bool frameActive = false;  // the frame shows the active colours
    HMENU systemMenu;          // made on the first GetSystemMenu
    std::unique_ptr<WindowData> data;

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
};

Window* Find(HWND window);
// Tells a window its client area's size (WM_SIZE) and place (WM_MOVE), as after its creation.
void SendSizeMove(HWND window);
// Top-level windows, topmost first.
const std::vector<HWND>& TopLevelWindows();
// Whether the window and all its parents are visible.
bool IsShown(const Window& w);
// The part of the window's client area that is on the screen and not covered by other windows.
Region VisibleClient(const Window& w);
// The same for the whole window, frame included.
Region VisibleWindow(const Window& w);
// Widths of the frame (left and right, top and bottom) and the caption height of a style.
struct FrameInsets {
    int edge = 0;
    int caption = 0;
};
FrameInsets FrameOf(DWORD style, DWORD exStyle);
bool HasFrame(const Window& w);
// The window under a screen point (deepest visible child), or 0.
HWND WindowFromPoint(Point point);
// The top-level window a window belongs to.
Window* TopLevelOf(Window* w);

// Adds screen area `r` (or the whole client area for none) to the update areas of the windows
// that show it.
void InvalidateScreenArea(const Rect& r);

void DestroyAllWindows();

// Lets the window under the cursor set the cursor's shape (WM_SETCURSOR).
void RefreshCursor();

// The window that has the mouse capture, or 0.
HWND CaptureWindow();
// The classes of the layer (BUTTON, EDIT, STATIC, the dialog class), registered on first use.
void RegisterSystemClasses();
// The system menu of a window that is going away.
void DestroySystemMenu(Window& w);
// Sends WM_NCPAINT to the windows whose frames need drawing.
void PaintFrames();
// Draws the window's frame and caption as they stand (DefWindowProc's WM_NCPAINT).
void DrawFrame(HWND window);
// Where a window's caption bar and its system-menu box are, in screen coordinates; empty
// rectangles for a window without them.
struct CaptionParts {
    Rect caption;
    Rect systemMenu;
};
CaptionParts CaptionOf(const Window& w);
// Shows the window's system menu below its system-menu box and tracks it (the keys, the mouse)
// until an item is chosen or the menu is left; `keyboard`: opened by a key, so the first item
// is highlighted. Returns the command chosen, 0 for none.
WORD TrackSystemMenu(HWND window, bool keyboard);
// The system menu's Move by the keyboard: each arrow key moves the window by 8 pixels, Enter
// (or a click) ends the move, Escape puts the window back where it was.
void TrackKeyboardMove(HWND window);
// Whether the window's system menu leaves the command enabled (TRUE without a system menu).
bool SystemCommandEnabled(Window& w, WORD command);

}  // namespace win16::user
