// Device contexts and the surfaces they draw on; shared by GDI's files.
#pragma once

#include <cstdint>

#include "gdi/gdi.h"

namespace win16::gdi {

struct DeviceContext {
    enum class Kind { Display, Memory } kind = Kind::Memory;
    HWND window;             // display contexts: the window they belong to
    int originX = 0;         // where logical (0, 0) lies on the surface
    int originY = 0;
    Region visible;          // display contexts: what may be drawn, in surface coordinates
    HBITMAP bitmap;          // memory contexts: the selected bitmap
    HBRUSH brush;
    HPEN pen;
    HFONT font;
    HPALETTE palette;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    SHORT bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
};

// Pixels a context draws on.
struct Surface {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool screen = false;
    bool mono = false;  // a monochrome bitmap's: every pixel black or white
    std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * width; }
};

DeviceContext* FindDC(HDC dc);
// A new font object (CreateFont's).
HFONT NewFont(FontObject font);
// The context's surface; empty when a memory context holds no bitmap.
Surface SurfaceOf(const DeviceContext& dc);
// Calls `draw` with each piece of `area` (surface coordinates) that the context may draw into.
template <class Draw>
void ForEachClipped(const DeviceContext& dc, const Surface& surface, const Rect& area, Draw draw) {
    Rect bounded = Intersect(area, {0, 0, surface.width, surface.height});
    if (bounded.empty()) return;
    if (dc.kind == DeviceContext::Kind::Memory) {
        draw(bounded);
        return;
    }
    for (const Rect& piece : dc.visible.rects()) {
        Rect r = Intersect(piece, bounded);
        if (!r.empty()) draw(r);
    }
}
// Tells the host that screen pixels inside `rect` changed.
void ScreenChanged(const Rect& rect);

}  // namespace win16::gdi
