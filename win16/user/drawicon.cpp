// DrawIcon: an icon's opaque pixels onto a context.
#include "gdi/dc.h"
#include "user/icon.h"
#include "win16/user.h"

namespace win16 {

BOOL DrawIcon(HDC handle, SHORT x, SHORT y, HICON icon) {
    gdi::DeviceContext* dc = gdi::FindDC(handle);
    const user::Icon* image = user::FindIcon(icon);
    if (!dc || !image) return FALSE;
    const gdi::Surface surface = gdi::SurfaceOf(*dc);
    // A context without pixels to draw on counts as success.
    if (!surface.pixels) return TRUE;
    const std::size_t size = static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
    // Both arrays are indexed by row and column below, so each must hold a full width by height.
    if (image->pixels.size() < size || image->opaque.size() < size) return FALSE;
    // Icon coordinates are relative to the context's origin, while clipping and pixel rows use the
    // surface's.
    const int left = dc->originX + x;
    const int top = dc->originY + y;
    gdi::ForEachClipped(*dc, surface, {left, top, left + image->width, top + image->height}, [&](const Rect& r) {
        for (int sy = r.top; sy < r.bottom; ++sy) {
            std::uint32_t* row = surface.row(sy);
            // The source index counts from the unclipped corner, so clipping doesn't shift the
            // image: with left at -4 and a piece starting at 0, drawing begins at icon column 4.
            const std::size_t from = static_cast<std::size_t>(sy - top) * static_cast<std::size_t>(image->width);
            for (int sx = r.left; sx < r.right; ++sx) {
                const std::size_t i = from + static_cast<std::size_t>(sx - left);
                if (image->opaque[i]) row[sx] = image->pixels[i];
            }
        }
        if (surface.screen) gdi::ScreenChanged(r);
    });
    return TRUE;
}

}  // namespace win16
