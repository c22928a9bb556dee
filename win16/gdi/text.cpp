// GDI's text output: the colours and modes of a context, TextOut and ExtTextOut over the
// system font's glyphs, text extents, metrics and fonts.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "gdi/dc.h"
#include "gdi/glyphs.h"

namespace win16::gdi {
namespace {

// Draws and measures CP932 text in a device context with the one system font. TextOut goes through
// ExtTextOut, which lays the bytes out as cells from the left end of the text, moves them to the
// reference point according to the context's alignment, and paints them within the clip. Measuring
// uses the same cell widths but needs no surface. Colours, modes and alignment stay in the context
// and are read at drawing time, so they must be set before the text is drawn. Calls that take a
// context return 0 or FALSE for an unknown handle.
std::string_view Bytes(LPCSTR text, int count) {
    if (!text || count <= 0) return {};
    return {text, static_cast<std::size_t>(count)};
}

// A character of a line of text and where its cell starts, from the left end of the text.
struct Placed {
    Cp932Char c;
    int x = 0;
};

struct Layout {
    std::vector<Placed> chars;
    int width = 0;  // to the end of the last advance
};

Layout Place(std::string_view text, const SHORT* dx) {
    Layout layout;
    for (std::size_t pos = 0; pos < text.size();) {
        Cp932Char c = CharAt(text, pos);
        // A lead byte at the very end of the text gets no cell and no advance.
        if (!c.incomplete) {
            layout.chars.push_back({c, layout.width});
            // `dx` has one entry per byte, not per character, so a double-byte character advances
            // by the sum of two. A single byte and a double-byte character with dx {8, 10, 6}
            // start at 0 and 8, and the width is 24.
            layout.width += dx ? dx[pos] + (c.doubleByte() ? dx[pos + 1] : 0) : c.width();
        }
        pos += c.bytes;
    }
    return layout;
}

// The top left corner of the text on the surface, for the reference point (x, y).
std::pair<int, int> Origin(const DeviceContext& dc, int x, int y, int width) {
    const UINT align = dc.textAlign;
    int left = x;
    // TA_CENTER includes the bit of TA_RIGHT, so it must be tested first and in full. With x = 100
    // and a width of 24 the text starts at 88 when centred and at 76 when right-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (align & TA_RIGHT)
        left -= width;
    int top = y;
    // TA_BASELINE likewise includes the bit of TA_BOTTOM. For y = 50 the top is 36 by the baseline
    // and 34 by the bottom.
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= kAscent;
    else if (align & TA_BOTTOM)
        top -= kCellHeight;
    return {dc.originX + left, dc.originY + top};
}

// Half the range of int on each side leaves room for adding offsets without overflow.
constexpr Rect kUnbounded{std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::min() / 2,
                          std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2};

Rect SurfaceRect(const DeviceContext& dc, const RECT& r) {
    return {dc.originX + r.left, dc.originY + r.top, dc.originX + r.right, dc.originY + r.bottom};
}

// Draws laid-out text with its top left at (left, top) of the surface, inside `clip`.
void Draw(const DeviceContext& dc, const Surface& surface, const Layout& layout, int left, int top,
          const Rect& clip) {
    const GlyphSet& glyphs = GlyphSet::System();
    const std::uint32_t ink = PixelOf(dc.textColor);
    const std::uint32_t paper = PixelOf(dc.bkColor);
    // The area ends at the last advance, so a `dx` narrower than the last glyph cuts that glyph
    // off.
    const Rect area = Intersect({left, top, left + layout.width, top + kCellHeight}, clip);
    ForEachClipped(dc, surface, area, [&](const Rect& piece) {
        // The background is filled before any glyph is drawn; filling cell by cell would wipe out
        // ink where `dx` makes cells overlap.
        if (dc.bkMode == OPAQUE)
            for (int y = piece.top; y < piece.bottom; ++y)
                std::fill(surface.row(y) + piece.left, surface.row(y) + piece.right, paper);
        for (const Placed& p : layout.chars) {
            const Glyph& glyph = glyphs[p.c];
            // Cutting the cell to the piece also keeps the column and row passed to ink() inside
            // the glyph.
            const Rect cell = Intersect({left + p.x, top, left + p.x + glyph.width, top + kCellHeight}, piece);
            for (int y = cell.top; y < cell.bottom; ++y) {
                std::uint32_t* row = surface.row(y);
                for (int x = cell.left; x < cell.right; ++x)
                    if (glyph.ink(x - left - p.x, y - top)) row[x] = ink;
            }
        }
        if (surface.screen) ScreenChanged(piece);
    });
}

}  // namespace
}  // namespace win16::gdi

namespace win16 {

using gdi::DeviceContext;

SHORT SetBkMode(HDC handle, SHORT mode) {
    DeviceContext* dc = gdi::FindDC(handle);
    // Neither valid mode is 0, so a result of 0 always means failure.
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    return std::exchange(dc->bkMode, mode);
}

SHORT GetBkMode(HDC handle) {
    const DeviceContext* dc = gdi::FindDC(handle);
    return dc ? dc->bkMode : SHORT{0};
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
    DeviceContext* dc = gdi::FindDC(handle);
    // A result of 0 is also the colour black, so it does not by itself show a bad handle.
    return dc ? std::exchange(dc->textColor, color) : 0;
}

COLORREF GetTextColor(HDC handle) {
    const DeviceContext* dc = gdi::FindDC(handle);
    return dc ? dc->textColor : 0;
}

COLORREF SetBkColor(HDC handle, COLORREF color) {
    DeviceContext* dc = gdi::FindDC(handle);
    return dc ? std::exchange(dc->bkColor, color) : 0;
}

COLORREF GetBkColor(HDC handle) {
    const DeviceContext* dc = gdi::FindDC(handle);
    return dc ? dc->bkColor : 0;
}

UINT SetTextAlign(HDC handle, UINT flags) {
    DeviceContext* dc = gdi::FindDC(handle);
    return dc ? std::exchange(dc->textAlign, flags) : UINT{0};
}

UINT GetTextAlign(HDC handle) {
    const DeviceContext* dc = gdi::FindDC(handle);
    return dc ? dc->textAlign : UINT{0};
}

BOOL ExtTextOut(HDC handle, SHORT x, SHORT y, UINT options, LPCRECT rect, LPCSTR text, UINT count,
                const SHORT* dx) {
    DeviceContext* dc = gdi::FindDC(handle);
    if (!dc) return FALSE;
    gdi::Surface surface = gdi::SurfaceOf(*dc);
    // A context without pixels has nothing to draw on, which counts as success.
    if (!surface.pixels) return TRUE;
    Rect clip = gdi::kUnbounded;
    if (rect) {
        const Rect r = gdi::SurfaceRect(*dc, *rect);
        // FillSolid takes logical coordinates, hence `rect` and not the shifted `r`. The fill
        // comes before the text is looked at, so a call with no text still paints the rectangle.
        if (options & ETO_OPAQUE) gdi::FillSolid(handle, {rect->left, rect->top, rect->right, rect->bottom}, dc->bkColor);
        if (options & ETO_CLIPPED) clip = r;
    }
    const gdi::Layout layout = gdi::Place(gdi::Bytes(text, count), dx);
    if (layout.chars.empty()) return TRUE;
    const auto [left, top] = gdi::Origin(*dc, x, y, layout.width);
    gdi::Draw(*dc, surface, layout, left, top, clip);
    return TRUE;
}

BOOL TextOut(HDC dc, SHORT x, SHORT y, LPCSTR text, SHORT count) {
    // A negative count becomes 0 here, since the cast alone would turn it into a huge one.
    return ExtTextOut(dc, x, y, 0, nullptr, text, count > 0 ? static_cast<UINT>(count) : 0, nullptr);
}

BOOL GetTextExtentPoint(HDC handle, LPCSTR text, SHORT count, SIZE* size) {
    if (!gdi::FindDC(handle) || !size) return FALSE;
    // `count` is in bytes: three bytes holding one single-byte and one double-byte character
    // measure 8 + 16 = 24.
    size->cx = static_cast<SHORT>(gdi::TextWidth(gdi::Bytes(text, count)));
    size->cy = gdi::kCellHeight;
    return TRUE;
}

DWORD GetTextExtent(HDC handle, LPCSTR text, SHORT count) {
    SIZE size;
    if (!GetTextExtentPoint(handle, text, count, &size)) return 0;
    // The width goes in the low word and the height in the high word: 24 x 16 gives 0x00100018.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

BOOL GetTextMetrics(HDC handle, TEXTMETRIC* metrics) {
    if (!gdi::FindDC(handle) || !metrics) return FALSE;
    TEXTMETRIC tm{};
    tm.tmHeight = gdi::kCellHeight;
    tm.tmAscent = gdi::kAscent;
    tm.tmDescent = gdi::kDescent;
    tm.tmAveCharWidth = gdi::kHalfWidth;
    tm.tmMaxCharWidth = gdi::kFullWidth;
    tm.tmWeight = FW_NORMAL;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    tm.tmPitchAndFamily = FF_MODERN;  // the low bit clear: a fixed pitch, by the platform's odd rule
    tm.tmCharSet = SHIFTJIS_CHARSET;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    *metrics = tm;
    return TRUE;
}

// The requested size and face are ignored, as there is one face, but each call makes a new object
// that the program has to delete.
HFONT CreateFont(SHORT, SHORT, SHORT, SHORT, SHORT, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE,
                 LPCSTR) {
    return gdi::NewFont(gdi::FontObject{});
}

HFONT CreateFontIndirect(const LOGFONT* font) {
    return font ? gdi::NewFont(gdi::FontObject{}) : HFONT();
}

}  // namespace win16
