// GDI's objects and device contexts as the rest of the layer sees them.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "common/region.h"
#include "win16/gdi.h"

namespace win16::gdi {

// A device bitmap: pixels in the screen's format (0x00RRGGBB), whatever its nominal depth.
struct BitmapObject {
    int width = 0;
    int height = 0;
    int bitsPixel = 32;  // 1 for monochrome bitmaps, else the screen's depth
    std::vector<std::uint32_t> pixels;
    HDC selectedInto;
};

struct BrushObject {
    UINT style = 0;  // BS_SOLID or BS_NULL
    COLORREF color = 0;
};

struct PenObject {
    UINT style = 0;
    SHORT width = 1;
    COLORREF color = 0;
};

struct FontObject {
    SHORT height = 16;
    SHORT width = 8;
};

struct PaletteObject {
    std::vector<PALETTEENTRY> entries;
};

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;

// Where a display context draws: the screen, offset to the window's client area and clipped to
// the part of it that no other window covers (screen coordinates).
struct DisplayTarget {
    int originX = 0;
    int originY = 0;
    Region visible;
};

// A context on the screen for USER's GetDC/BeginPaint; 0 when too many are out at once (the
// platform had five cached display contexts).
HDC CreateDisplayDC(HWND window, DisplayTarget target);
// Releases a context made by CreateDisplayDC; FALSE for any other handle.
bool ReleaseDisplayDC(HDC dc);

BitmapObject* FindBitmap(HBITMAP bitmap);
const BrushObject* FindBrush(HBRUSH brush);

// The pixels of all device bitmaps of a session together, in bytes: the platform's memory was
// shared by every program, and a formation of a hundred huge cars must fail as "no memory"
// rather than take the host's. Deleting a bitmap gives its bytes back; a new session starts at 0.
constexpr std::size_t kBitmapBytesLimit = 256u << 20;
// Whether a new device bitmap of width x height pixels fits beside those alive. Callers ask
// before they make the pixels, so that a bitmap past the limit costs nothing.
bool BitmapFits(std::int64_t width, std::int64_t height);
// Bytes held by the pixels of the device bitmaps alive (the stock bitmap aside).
std::size_t LiveBitmapBytes();
// A new device bitmap owning `pixels` (width * height of them); 0 when it does not fit.
HBITMAP NewBitmap(int width, int height, int bitsPixel, std::vector<std::uint32_t> pixels);

// Whether bitmaps made for `dc` (CreateCompatibleBitmap, CreateDIBitmap) are monochrome: for a
// memory context that holds a monochrome bitmap, its first 1 x 1 one included.
bool MakesMonochrome(HDC dc);
// The stock 1 x 1 monochrome bitmap, the one a new memory context holds.
HBITMAP StockBitmap();
// A colour as a monochrome bitmap keeps it: white where it is nearer white than black.
constexpr std::uint32_t MonochromeOf(std::uint32_t pixel) {
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return 30 * r + 59 * g + 11 * b >= 100 * 128 ? 0xFFFFFFu : 0u;
}

// GDI objects alive besides the stock objects, for leak checks.
std::size_t LiveObjectCount();

// Fills `rect` (logical coordinates of `dc`) with a colour; FALSE for a bad context.
bool FillSolid(HDC dc, const Rect& rect, COLORREF color);

// 0x00RRGGBB of a COLORREF.
constexpr std::uint32_t PixelOf(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorOf(std::uint32_t pixel) {
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
               static_cast<BYTE>(pixel));
}

}  // namespace win16::gdi
