// Drawing: bit-block transfers and rectangle fills, clipped to both contexts.
#include <algorithm>
#include <cstring>

#include "gdi/state.h"
#include "win16/user.h"

namespace win16::gdi {
namespace {

// Fills `rect` (surface coordinates) inside the context's clip.
void Fill(const DeviceContext& dc, const Surface& surface, const Rect& rect, std::uint32_t pixel) {
    // ForEachClipped cuts the rectangle to the surface before the callback runs, so the row
    // pointers below stay inside the pixels. Right and bottom edges are exclusive.
    ForEachClipped(dc, surface, rect, [&](const Rect& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint32_t* row = surface.row(y);
            std::fill(row + r.left, row + r.right, pixel);
        }
        if (surface.screen) ScreenChanged(r);
    });
}

// The sums are made in int, so a SHORT coordinate near 32767 does not wrap. With the origin at
// (10, 20), a 3 by 2 area at (5, 5) becomes {15, 25, 18, 27}.
Rect LogicalToSurface(const DeviceContext& dc, SHORT x, SHORT y, int width, int height) {
    return {dc.originX + x, dc.originY + y, dc.originX + x + width, dc.originY + y + height};
}

}  // namespace

bool FillSolid(HDC handle, const Rect& rect, COLORREF color) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return false;
    Surface surface = SurfaceOf(*dc);
    if (!surface.pixels) return false;
    const std::uint32_t pixel = surface.mono ? MonochromeOf(PixelOf(color)) : PixelOf(color);
    Fill(*dc, surface, Offset(rect, dc->originX, dc->originY), pixel);
    return true;
}

}  // namespace win16::gdi

namespace win16 {

using gdi::DeviceContext;
using gdi::Surface;

BOOL BitBlt(HDC destHandle, SHORT x, SHORT y, SHORT width, SHORT height, HDC sourceHandle,
            SHORT xSource, SHORT ySource, DWORD rop) {
    gdi::State& s = gdi::TheState();
    DeviceContext* dest = s.dcs.get(destHandle);
    if (!dest) return FALSE;
    if (rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY)
        return PatBlt(destHandle, x, y, width, height, rop);
    if (rop != SRCCOPY) return FALSE;
    DeviceContext* source = s.dcs.get(sourceHandle);
    if (!source) return FALSE;
    if (width <= 0 || height <= 0) return TRUE;
    // A destination that misses its surface (a car of the formation off the screen) is done
    // before the source's pixels are looked for.
    Surface to = gdi::SurfaceOf(s, *dest);
    Rect target = gdi::LogicalToSurface(*dest, x, y, width, height);
    if (!to.pixels || Intersect(target, {0, 0, to.width, to.height}).empty()) return TRUE;
    Surface from = gdi::SurfaceOf(s, *source);
    if (!from.pixels) return TRUE;

    // The destination rectangle, cut to where the source has pixels and the destination may draw.
    Rect sourceRect = gdi::LogicalToSurface(*source, xSource, ySource, width, height);
    int dx = target.left - sourceRect.left;
    int dy = target.top - sourceRect.top;
    Rect available = Offset(Intersect(sourceRect, {0, 0, from.width, from.height}), dx, dy);
    // Between monochrome and colour the contexts' colours decide: a white (set) source pixel
    // becomes the destination's background colour and a black one its text colour; into
    // monochrome, the source's background colour becomes white and every other colour black.
    if (from.mono != to.mono) {
        const std::uint32_t set = gdi::PixelOf(dest->bkColor), clear = gdi::PixelOf(dest->textColor);
        const std::uint32_t background = gdi::PixelOf(source->bkColor);
        gdi::ForEachClipped(*dest, to, Intersect(target, available), [&](const Rect& r) {
            for (int y = r.top; y < r.bottom; ++y) {
                const std::uint32_t* in = from.row(y - dy) + (r.left - dx);
                std::uint32_t* out = to.row(y) + r.left;
                for (int i = 0; i < r.width(); ++i)
                    out[i] = from.mono ? (in[i] ? set : clear) : (in[i] == background ? 0xFFFFFFu : 0u);
            }
            if (to.screen) gdi::ScreenChanged(r);
        });
        return TRUE;
    }
    gdi::ForEachClipped(*dest, to, Intersect(target, available), [&](const Rect& r) {
        int w = r.width();
        // Rows in the order that keeps an overlapping copy on one surface intact.
        bool upward = to.pixels == from.pixels && dy > 0;
        for (int i = 0; i < r.height(); ++i) {
            int row = upward ? r.bottom - 1 - i : r.top + i;
            std::memmove(to.row(row) + r.left, from.row(row - dy) + (r.left - dx),
                         static_cast<std::size_t>(w) * 4);
        }
        if (to.screen) gdi::ScreenChanged(r);
    });
    return TRUE;
}

BOOL PatBlt(HDC handle, SHORT x, SHORT y, SHORT width, SHORT height, DWORD rop) {
    DeviceContext* dc = gdi::FindDC(handle);
    if (!dc) return FALSE;
    COLORREF color;
    if (rop == BLACKNESS) {
        color = RGB(0, 0, 0);
    } else if (rop == WHITENESS) {
        color = RGB(255, 255, 255);
    } else if (rop == PATCOPY) {
        const gdi::BrushObject* brush = gdi::FindBrush(dc->brush);
        // With no brush to paint with, the call succeeds and draws nothing; FillRect instead
        // answers 0 for a brush it cannot find.
        if (!brush || brush->style == gdi::BS_NULL) return TRUE;
        color = brush->color;
    } else {
        return FALSE;
    }
    // Negative extents draw leftwards and upwards from the point, as on the platform.
    Rect r{x, y, x + width, y + height};
    // With x 10 and width -4 this covers columns 6 to 10. The next line reuses r.left and r.right,
    // so both extents may be negative.
    if (width < 0) r = {x + width, r.top, x, r.bottom};
    if (height < 0) r = {r.left, y + height, r.right, y};
    return gdi::FillSolid(handle, r, color) ? TRUE : FALSE;
}

SHORT FillRect(HDC handle, LPCRECT rect, HBRUSH brushHandle) {
    if (!rect) return 0;
    const gdi::BrushObject* brush = gdi::FindBrush(brushHandle);
    if (!brush) return 0;
    if (brush->style == gdi::BS_NULL) return 1;
    Rect r{rect->left, rect->top, rect->right, rect->bottom};
    return gdi::FillSolid(handle, r, brush->color) ? 1 : 0;
}

COLORREF SetPixel(HDC handle, SHORT x, SHORT y, COLORREF color) {
    // A pixel outside the clip still returns its colour, because FillSolid fails only for a
    // missing context or surface.
    if (!gdi::FillSolid(handle, {x, y, x + 1, y + 1}, color)) return static_cast<COLORREF>(-1);
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC handle, SHORT x, SHORT y) {
    DeviceContext* dc = gdi::FindDC(handle);
    if (!dc) return static_cast<COLORREF>(-1);
    Surface surface = gdi::SurfaceOf(*dc);
    int sx = dc->originX + x, sy = dc->originY + y;
    // Remains the answer when the callback never runs, that is, for a point off the surface or
    // outside the context's visible region.
    COLORREF color = static_cast<COLORREF>(-1);
    gdi::ForEachClipped(*dc, surface, {sx, sy, sx + 1, sy + 1},
                        [&](const Rect&) { color = gdi::ColorOf(surface.row(sy)[sx]); });
    return color;
}

}  // namespace win16
