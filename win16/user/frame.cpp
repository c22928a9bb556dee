// Frames and captions of windows, as DefWindowProc draws them on WM_NCPAINT: the thick frame
// of dialogs in the caption's colour, the caption bar with the system menu box, the one-pixel
// border of WS_BORDER.
#include <vector>

#include "user/draw.h"
#include "user/window.h"

namespace win16::user {
namespace {

void DrawSystemMenuBox(HDC dc, int left, int top, int size) {
    Fill(dc, Rc(left, top, left + size, top + size), kButtonFace);
    Fill(dc, Rc(left + size, top, left + size + 1, top + size), kWindowFrame);
    // The short bar of a window's system menu, with its shadow.
    int barLeft = left + (size - 12) / 2, barTop = top + size / 2 - 1;
    // The shadow is the bar's 12 by 3 shape moved one pixel right and down. It is drawn first, so
    // the bar covers all but its last column and row. With size 18 the bar starts 3 pixels in and
    // 8 down.
    Fill(dc, Rc(barLeft + 1, barTop + 1, barLeft + 13, barTop + 4), kButtonShadow);
    Fill(dc, Rc(barLeft, barTop, barLeft + 12, barTop + 3), kButtonHighlight);
    Outline(dc, Rc(barLeft, barTop, barLeft + 12, barTop + 3), kWindowFrame);
}

}  // namespace

// Gives the caption and menu box in the same coordinates as the window's rect; both stay empty
// without a caption, and the menu box also without WS_SYSMENU. For a window at (100, 50) with edge
// 1 and caption 20, the bar runs from y 51 to 70 and the line below it is row 70.
CaptionParts CaptionOf(const Window& w) {
    CaptionParts parts;
    FrameInsets f = FrameOf(w.style, w.exStyle);
    if (f.caption <= 0) return parts;
    const int bar = f.caption - 1;  // the line below the bar is the frame's
    parts.caption = {w.rect.left + f.edge, w.rect.top + f.edge, w.rect.right - f.edge, w.rect.top + f.edge + bar};
    if (w.style & WS_SYSMENU)
        parts.systemMenu = {parts.caption.left, parts.caption.top, parts.caption.left + bar, parts.caption.bottom};
    return parts;
}

void DrawFrame(HWND window) {
    Window* w = Find(window);
    if (!w || !IsShown(*w) || !HasFrame(*w)) return;
    HDC dc = GetWindowDC(window);
    if (!dc) return;
    FrameInsets f = FrameOf(w->style, w->exStyle);
    int width = w->rect.width(), height = w->rect.height();
    bool active = w->frameActive;
    COLORREF captionColor = active ? kActiveCaption : kInactiveCaption;
    Outline(dc, Rc(0, 0, width, height), kWindowFrame);
    // A thick edge is the outer line, rings in the caption's colour and an inner line. With an
    // edge of 5, ring 0 is frame, 1 to 3 are coloured and 4 is frame.
    if (f.edge > 1) {
        for (int i = 1; i < f.edge - 1; ++i) Outline(dc, Rc(i, i, width - i, height - i), captionColor);
        Outline(dc, Rc(f.edge - 1, f.edge - 1, width - f.edge + 1, height - f.edge + 1), kWindowFrame);
    }
    if (const CaptionParts parts = CaptionOf(*w); !parts.caption.empty()) {
        // In window coordinates.
        int top = parts.caption.top - w->rect.top, bar = parts.caption.height();
        int left = parts.caption.left - w->rect.left, right = parts.caption.right - w->rect.left;
        Fill(dc, Rc(left, top, right, top + bar), captionColor);
        Fill(dc, Rc(left, top + bar, right, top + bar + 1), kWindowFrame);
        if (!parts.systemMenu.empty()) {
            DrawSystemMenuBox(dc, left, top, bar);
            // Skips the box and the one-pixel line at its right, so the title is centred in what
            // remains.
            left += bar + 1;
        }
        Label(dc, w->text, Rc(left, top, right, top + bar), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
              active ? kCaptionText : kInactiveCaptionText);
    }
    ReleaseDC(window, dc);
}

// Walks the window tree from an explicit stack, a parent before its children. It holds handles
// rather than pointers because a WM_NCPAINT handler may destroy windows still waiting; those are
// dropped when Find gives null.
void PaintFrames() {
    // Pushed in reverse so that the first window of the list is popped first; the children below
    // follow the same rule.
    std::vector<HWND> stack(TopLevelWindows().rbegin(), TopLevelWindows().rend());
    while (!stack.empty()) {
        HWND h = stack.back();
        stack.pop_back();
        Window* w = Find(h);
        // A hidden window is skipped with its whole subtree, and its dirty mark stays for a later
        // call.
        if (!w || !w->visible()) continue;
        if (w->frameDirty) {
            // Cleared before the message, so a mark set again while it is handled is not lost.
            w->frameDirty = false;
            SendMessage(h, WM_NCPAINT, 0, 0);
            // The handler may have destroyed the window, so the old pointer can't be used to reach
            // the children.
            if (!(w = Find(h))) continue;
        }
        stack.insert(stack.end(), w->children.rbegin(), w->children.rend());
    }
}

}  // namespace win16::user
