/*
 * Draws the basic shapes of windows and controls, and their text. Frames and bevels are built from
 * solid rectangles that all go through Fill, with right and bottom edges exclusive. Label and
 * TextSize hand text to the GDI calls instead.
 */
#include "user/draw.h"

#include "gdi/gdi.h"

namespace win16::user {

RECT Rc(int left, int top, int right, int bottom) {
    return {static_cast<SHORT>(left), static_cast<SHORT>(top), static_cast<SHORT>(right),
            static_cast<SHORT>(bottom)};
}

RECT ClientRc(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return r;
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
    gdi::FillSolid(dc, Rect{r.left, r.top, r.right, r.bottom}, color);
}

void Outline(HDC dc, const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    Fill(dc, Rc(r.left, r.top, r.right, r.top + 1), color);
    Fill(dc, Rc(r.left, r.bottom - 1, r.right, r.bottom), color);
    Fill(dc, Rc(r.left, r.top, r.left + 1, r.bottom), color);
    Fill(dc, Rc(r.right - 1, r.top, r.right, r.bottom), color);
}

void Bevel(HDC dc, const RECT& r, int width, COLORREF light, COLORREF dark) {
    for (int i = 0; i < width; ++i) {
        int l = r.left + i, t = r.top + i, rr = r.right - i, b = r.bottom - i;
        // Each ring lies one pixel further in; stop once the rings have used up the rectangle.
        if (rr <= l || b <= t) return;
        // The light edges stop one pixel short, leaving the top right and bottom left corners to
        // the dark ones. In a 10 by 10 square the top light row covers x 0 to 8 and the dark
        // column takes x 9.
        Fill(dc, Rc(l, t, rr - 1, t + 1), light);
        Fill(dc, Rc(l, t, l + 1, b - 1), light);
        Fill(dc, Rc(l, b - 1, rr, b), dark);
        Fill(dc, Rc(rr - 1, t, rr, b), dark);
    }
}

void Label(HDC dc, std::string_view text, RECT r, UINT format, COLORREF color) {
    if (text.empty()) return;
    SetTextColor(dc, color);
    // Only the background mode is put back; the context keeps `color` as its text colour.
    SHORT mode = SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text.data(), static_cast<SHORT>(text.size()), &r, format);
    SetBkMode(dc, mode);
}

SIZE TextSize(std::string_view text) {
    HDC dc = GetDC(HWND());
    DWORD extent = GetTextExtent(dc, text.data(), static_cast<SHORT>(text.size()));
    ReleaseDC(HWND(), dc);
    return {static_cast<SHORT>(LOWORD(extent)), static_cast<SHORT>(HIWORD(extent))};
}

}  // namespace win16::user
