// GDI objects (bitmaps, brushes, pens, fonts, palettes), the stock objects, and device contexts.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <variant>

#include "gdi/state.h"
#include "host/platform.h"
#include "host/reset.h"

namespace win16::gdi {
namespace {

// Keeps GDI's objects and device contexts in one shared State and hands out handles to them.
// Objects enter its table through AddObject, contexts through CreateDisplayDC or
// CreateCompatibleDC, and each call looks its handles up again and returns 0 or FALSE when one
// does not fit. Selecting stores an object's handle in a context, and DeleteObject refuses an
// object while a context holds it, so callers select another one first. Two counters in State must
// follow the tables: bitmapBytes for the pixels of non-stock bitmaps and displayDcs for screen
// contexts, which this constant limits.
constexpr int kCommonDcLimit = 5;

// Counts 4 bytes a pixel even for monochrome bitmaps, as those keep 32-bit pixels too. NewBitmap
// adds this figure and DeleteObject subtracts it, so both must use the same formula. A side of 0
// or less counts as nothing.
std::size_t PixelBytes(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(std::uint32_t);
}

// Takes the state as a parameter because State's constructor calls it: during a reset the new
// State is filled while TheState() still refers to the old one.
HGDIOBJ AddObject(State& s, Object object, bool stock = false) {
    return s.objects.add(std::make_unique<Entry>(Entry{std::move(object), stock}));
}

}  // namespace

// Fills the stock table. The `true` passed with each object marks it as stock, which makes
// DeleteObject refuse it and LiveObjectCount leave it out.
State::State() {
    State& s = *this;
    auto brush = [&](UINT style, COLORREF c) { return AddObject(s, BrushObject{style, c}, true); };
    s.stock[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
    s.stock[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
    s.stock[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
    s.stock[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
    s.stock[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
    s.stock[NULL_BRUSH] = brush(BS_NULL, 0);
    s.stock[WHITE_PEN] = AddObject(s, PenObject{0, 1, RGB(255, 255, 255)}, true);
    s.stock[BLACK_PEN] = AddObject(s, PenObject{0, 1, RGB(0, 0, 0)}, true);
    s.stock[NULL_PEN] = AddObject(s, PenObject{5, 1, 0}, true);
    // The font slots all get the same default FontObject, as there is one face. Index 15 is passed
    // over because it is DEFAULT_PALETTE, set below.
    for (int font = 10; font <= 14; ++font) s.stock[font] = AddObject(s, FontObject{}, true);
    s.stock[16] = AddObject(s, FontObject{}, true);
    PaletteObject palette;
    palette.entries = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    s.stock[DEFAULT_PALETTE] = AddObject(s, palette, true);
    // Added directly and not through NewBitmap, so its pixel is not charged to bitmapBytes. It has
    // a field of its own, as GetStockObject has no index for it.
    s.stockBitmap = HBITMAP(AddObject(s, BitmapObject{1, 1, 1, {0}, HDC()}, true));
}

namespace {

HGDIOBJ AddObject(Object object, bool stock = false) { return AddObject(TheState(), std::move(object), stock); }

// What GetObject tells of a bitmap.
BITMAP BitmapRecord(const BitmapObject& o) {
    // Zeroed first, so the fields not set here reach the caller as 0.
    BITMAP bm{};
    bm.bmWidth = static_cast<SHORT>(o.width);
    bm.bmHeight = static_cast<SHORT>(o.height);
    // A monochrome row is reported as padded to 16 bits, the layout CreateBitmap reads: 17 pixels
    // give 4 bytes. This describes the nominal format, not the 32-bit pixels held inside.
    bm.bmWidthBytes = static_cast<SHORT>(o.bitsPixel == 1 ? ((o.width + 15) / 16) * 2 : o.width * 4);
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<BYTE>(o.bitsPixel);
    return bm;
}

// What GetObject tells of a font.
LOGFONT FontRecord(const FontObject& o) {
    LOGFONT lf{};
    lf.lfHeight = o.height;
    lf.lfWidth = o.width;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::strcpy(lf.lfFaceName, "System");
    return lf;
}

// Replaces the whole state, so objects, contexts and both counters start over together and the
// stock objects are made anew.
host::ResetHook reset([] { TheState() = State(); });

// Puts a brush, pen, font or palette (a T) into the context's `slot`; returns the one it held,
// or 0 for a bad context or an object that is no T.
template <class T, class Handle>
Handle SelectInto(HDC handle, Handle object, Handle DeviceContext::*slot) {
    State& s = TheState();
    DeviceContext* dc = s.dcs.get(handle);
    // Both handles are checked before anything changes, so a failed call leaves the context with
    // the object it had.
    if (!dc || !FindAs<T>(s, object)) return Handle();
    return std::exchange(dc->*slot, object);
}

// Gives a context its default brush, pen, font and palette. The result is a plain value without a
// handle; the caller completes it and adds it to the table.
DeviceContext NewContext(DeviceContext::Kind kind) {
    State& s = TheState();
    DeviceContext dc;
    dc.kind = kind;
    dc.brush = HBRUSH(s.stock[WHITE_BRUSH]);
    dc.pen = HPEN(s.stock[BLACK_PEN]);
    dc.font = HFONT(s.stock[SYSTEM_FONT]);
    dc.palette = HPALETTE(s.stock[DEFAULT_PALETTE]);
    return dc;
}

}  // namespace

DeviceContext* FindDC(HDC dc) { return TheState().dcs.get(dc); }

// Null when the handle names no bitmap, an object of another kind included; callers test for that.
BitmapObject* FindBitmap(HBITMAP bitmap) { return FindAs<BitmapObject>(TheState(), bitmap); }

const BrushObject* FindBrush(HBRUSH brush) { return FindAs<BrushObject>(TheState(), brush); }

HFONT NewFont(FontObject font) { return HFONT(AddObject(font)); }

bool BitmapFits(std::int64_t width, std::int64_t height) {
    // Both sides are below 2^31 when they are checked one by one, so the product cannot wrap.
    constexpr std::int64_t kSide = std::int64_t{1} << 31;
    if (width >= kSide || height >= kSide) return false;
    // Compares with the room left. The subtraction cannot go below 0, because NewBitmap adds bytes
    // only after this check passes. A bitmap of 1024 x 1024 takes 4 MB, so 64 of them fill the
    // limit.
    return PixelBytes(width, height) <= kBitmapBytesLimit - TheState().bitmapBytes;
}

std::size_t LiveBitmapBytes() { return TheState().bitmapBytes; }

HBITMAP NewBitmap(int width, int height, int bitsPixel, std::vector<std::uint32_t> pixels) {
    // Checked here as well, so that bitmapBytes stays within the limit even if a caller did not
    // ask first.
    if (!BitmapFits(width, height)) return HBITMAP();
    HBITMAP bitmap(AddObject(BitmapObject{width, height, bitsPixel, std::move(pixels), HDC()}));
    // Charged only when a handle was given out; otherwise no DeleteObject could ever return the
    // bytes.
    if (bitmap) TheState().bitmapBytes += PixelBytes(width, height);
    return bitmap;
}

Surface SurfaceOf(const DeviceContext& dc) { return SurfaceOf(TheState(), dc); }

bool MakesMonochrome(HDC handle) {
    State& s = TheState();
    const DeviceContext* dc = s.dcs.get(handle);
    // Display contexts and bad handles count as colour. A fresh memory context holds the stock
    // bitmap, whose depth is 1, so it answers true until a colour bitmap is selected.
    if (!dc || dc->kind != DeviceContext::Kind::Memory) return false;
    const BitmapObject* bitmap = FindAs<BitmapObject>(s, dc->bitmap);
    return bitmap && bitmap->bitsPixel == 1;
}

HBITMAP StockBitmap() { return TheState().stockBitmap; }

// Tells the host which part of the screen to show anew; an empty rectangle is not passed on.
void ScreenChanged(const Rect& rect) {
    if (!rect.empty()) host::CurrentBackend().invalidate(rect);
}

HDC CreateDisplayDC(HWND window, DisplayTarget target) {
    State& s = TheState();
    // Display contexts are limited in number, so each one must go back through ReleaseDisplayDC.
    // Memory contexts are not counted.
    if (s.displayDcs >= kCommonDcLimit) return HDC();
    DeviceContext dc = NewContext(DeviceContext::Kind::Display);
    dc.window = window;
    dc.originX = target.originX;
    dc.originY = target.originY;
    host::Framebuffer& screen = host::Screen();
    dc.visible = std::move(target.visible);
    // Clips the visible region to the framebuffer, so a window partly off the screen has no
    // visible area outside it.
    dc.visible.intersect({0, 0, screen.width, screen.height});
    HDC handle = s.dcs.add(std::make_unique<DeviceContext>(std::move(dc)));
    if (handle) ++s.displayDcs;
    return handle;
}

// Accepts display contexts only, while DeleteDC accepts memory contexts only. Releasing through
// the wrong call would put displayDcs out of step with the table.
bool ReleaseDisplayDC(HDC handle) {
    State& s = TheState();
    DeviceContext* dc = s.dcs.get(handle);
    if (!dc || dc->kind != DeviceContext::Kind::Display) return false;
    s.dcs.take(handle);
    --s.displayDcs;
    return true;
}

std::size_t LiveObjectCount() {
    std::size_t n = 0;
    TheState().objects.forEach([&](HGDIOBJ, const Entry& e) { n += e.stock ? 0 : 1; });
    return n;
}

}  // namespace win16::gdi

namespace win16 {

using gdi::DeviceContext;

HGDIOBJ GetStockObject(SHORT index) {
    if (index < 0 || index >= gdi::kStockCount) return HGDIOBJ();
    return gdi::TheState().stock[index];
}

// The context passed in is ignored, since all contexts share one pixel format. The stock bitmap is
// stored without setting its selectedInto, because many contexts may hold it at once.
HDC CreateCompatibleDC(HDC) {
    gdi::State& s = gdi::TheState();
    DeviceContext dc = gdi::NewContext(DeviceContext::Kind::Memory);
    dc.bitmap = s.stockBitmap;
    return s.dcs.add(std::make_unique<DeviceContext>(std::move(dc)));
}

BOOL DeleteDC(HDC handle) {
    gdi::State& s = gdi::TheState();
    DeviceContext* dc = s.dcs.get(handle);
    if (!dc || dc->kind != DeviceContext::Kind::Memory) return FALSE;
    // Lets go of the selected bitmap, which survives the context. If its selectedInto kept the old
    // handle, it could be neither deleted nor selected into another context.
    if (gdi::BitmapObject* bitmap = gdi::FindBitmap(dc->bitmap); bitmap && dc->bitmap != s.stockBitmap)
        bitmap->selectedInto = HDC();
    s.dcs.take(handle);
    return TRUE;
}

// Returns the bitmap held before, which callers usually select back before deleting theirs. A
// refused call returns 0 and changes nothing.
HBITMAP SelectObject(HDC handle, HBITMAP bitmap) {
    gdi::State& s = gdi::TheState();
    DeviceContext* dc = s.dcs.get(handle);
    gdi::BitmapObject* object = gdi::FindAs<gdi::BitmapObject>(s, bitmap);
    // Bitmaps go into memory contexts only, and into one context at a time.
    if (!dc || !object || dc->kind != DeviceContext::Kind::Memory) return HBITMAP();
    // Selecting a bitmap again into the context that already holds it is allowed.
    if (object->selectedInto && object->selectedInto != handle) return HBITMAP();
    HBITMAP previous = dc->bitmap;
    // The old bitmap is released before the new one is marked. When both are the same, the mark is
    // cleared and then set again; in the other order the bitmap would end up unmarked and could be
    // deleted while in use.
    if (previous != s.stockBitmap) {
        if (gdi::BitmapObject* old = gdi::FindAs<gdi::BitmapObject>(s, previous))
            old->selectedInto = HDC();
    }
    if (bitmap != s.stockBitmap) object->selectedInto = handle;
    dc->bitmap = bitmap;
    return previous;
}

HBRUSH SelectObject(HDC handle, HBRUSH brush) {
    return gdi::SelectInto<gdi::BrushObject>(handle, brush, &DeviceContext::brush);
}

HPEN SelectObject(HDC handle, HPEN pen) {
    return gdi::SelectInto<gdi::PenObject>(handle, pen, &DeviceContext::pen);
}

HFONT SelectObject(HDC handle, HFONT font) {
    return gdi::SelectInto<gdi::FontObject>(handle, font, &DeviceContext::font);
}

// Finds out what kind of object the untyped handle names and passes it to the typed overload,
// whose checks then apply.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    gdi::Entry* entry = gdi::TheState().objects.get(object);
    if (!entry) return HGDIOBJ();
    return std::visit(
        [&](auto& o) -> HGDIOBJ {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, gdi::BitmapObject>) return SelectObject(handle, HBITMAP(object));
            if constexpr (std::is_same_v<T, gdi::BrushObject>) return SelectObject(handle, HBRUSH(object));
            if constexpr (std::is_same_v<T, gdi::PenObject>) return SelectObject(handle, HPEN(object));
            if constexpr (std::is_same_v<T, gdi::FontObject>) return SelectObject(handle, HFONT(object));
            return HGDIOBJ();  // palettes go through SelectPalette
        },
        entry->object);
}

// Refuses stock objects and whatever a context still holds, so a handle stored in a context does
// not lose its object.
BOOL DeleteObject(HGDIOBJ object) {
    gdi::State& s = gdi::TheState();
    gdi::Entry* entry = s.objects.get(object);
    if (!entry || entry->stock) return FALSE;
    if (auto* bitmap = std::get_if<gdi::BitmapObject>(&entry->object); bitmap && bitmap->selectedInto)
        return FALSE;
    // Brushes, pens, fonts and palettes keep no record of where they are selected and may be in
    // several contexts at once, so every context is searched.
    bool selected = false;
    s.dcs.forEach([&](HDC, const DeviceContext& dc) {
        selected = selected || HGDIOBJ(dc.brush) == object || HGDIOBJ(dc.pen) == object ||
                   HGDIOBJ(dc.font) == object || HGDIOBJ(dc.palette) == object;
    });
    if (selected) return FALSE;
    // The size is read before `take` removes the entry that holds it.
    if (auto* bitmap = std::get_if<gdi::BitmapObject>(&entry->object))
        s.bitmapBytes -= gdi::PixelBytes(bitmap->width, bitmap->height);
    s.objects.take(object);
    return TRUE;
}

// Copies a record that depends on the object's kind and returns the bytes written, or 0 for a bad
// handle, a null buffer or a size of 0 or less.
SHORT GetObject(HGDIOBJ object, SHORT size, void* buffer) {
    gdi::Entry* entry = gdi::TheState().objects.get(object);
    if (!entry || !buffer || size <= 0) return 0;
    // The record that `make` returns, whole or its first `size` bytes.
    auto copy = [&](auto make) -> SHORT {
        using Record = decltype(make());
        // A whole record is made straight in a buffer aligned for it: one made aside and copied
        // would have the processor wait for its narrow writes before the copy's wide reads.
        if (static_cast<std::size_t>(size) >= sizeof(Record) &&
            reinterpret_cast<std::uintptr_t>(buffer) % alignof(Record) == 0) {
            *static_cast<Record*>(buffer) = make();
            return static_cast<SHORT>(sizeof(Record));
        }
        // Used for a short or unaligned buffer: the record is made aside, and no more than `size`
        // bytes of it are copied.
        const Record record = make();
        std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), sizeof record);
        std::memcpy(buffer, &record, n);
        return static_cast<SHORT>(n);
    };
    // A bitmap, the saver's question for every car of every step, goes the short way.
    if (const auto* bitmap = std::get_if<gdi::BitmapObject>(&entry->object))
        return copy([&] { return gdi::BitmapRecord(*bitmap); });
    return std::visit(
        [&](const auto& o) -> SHORT {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, gdi::BitmapObject>) {
                return copy([&] { return gdi::BitmapRecord(o); });
            } else if constexpr (std::is_same_v<T, gdi::BrushObject>) {
                return copy([&] { return LOGBRUSH{o.style, o.color, 0}; });
            } else if constexpr (std::is_same_v<T, gdi::FontObject>) {
                return copy([&] { return gdi::FontRecord(o); });
            } else if constexpr (std::is_same_v<T, gdi::PaletteObject>) {
                // A palette's record is just its number of entries, as a WORD: for the default
                // palette the value is 2.
                return copy([&] { return static_cast<WORD>(o.entries.size()); });
            } else {
                return 0;
            }
        },
        entry->object);
}

// A bitmap of no pixels is the stock 1 x 1 monochrome one.
HBITMAP CreateCompatibleBitmap(HDC dc, SHORT width, SHORT height) {
    if (width < 0 || height < 0) return HBITMAP();
    // The caller gets the shared stock bitmap here, and DeleteObject answers FALSE for it.
    if (width == 0 || height == 0) return gdi::StockBitmap();
    // Asked before the pixel vector exists, so an oversized request allocates nothing.
    if (!gdi::BitmapFits(width, height)) return HBITMAP();
    return gdi::NewBitmap(width, height, gdi::MakesMonochrome(dc) ? 1 : 32,
                          std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0));
}

HBITMAP CreateBitmap(SHORT width, SHORT height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // One plane of 1 or 32 bits is accepted, the two depths for which the copying below has a
    // layout.
    if (width < 0 || height < 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) return HBITMAP();
    if (width == 0 || height == 0) return gdi::StockBitmap();
    if (!gdi::BitmapFits(width, height)) return HBITMAP();
    // Pixels start black, and stay so when `bits` is null.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
    if (bits && bitsPerPixel == 1) {
        // Monochrome rows are padded to 16 bits; a set bit is white.
        auto src = static_cast<const BYTE*>(bits);
        // Bytes per row: 17 pixels round up to two 16-bit words, so 4 bytes. The leftmost pixel is
        // the top bit of the first byte.
        int stride = ((width + 15) / 16) * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (src[y * stride + x / 8] & (0x80 >> (x % 8))) pixels[y * width + x] = 0xFFFFFF;
    } else if (bits) {
        // 32-bit rows have no padding, so one copy does for all. `bits` must hold width * height *
        // 4 bytes.
        std::memcpy(pixels.data(), bits, pixels.size() * 4);
    }
    return gdi::NewBitmap(width, height, static_cast<int>(bitsPerPixel), std::move(pixels));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    // Keeps the three colour bytes and drops the top one: 0x02FF8000 is stored as 0xFF8000.
    return HBRUSH(gdi::AddObject(gdi::BrushObject{gdi::BS_SOLID, color & 0xFFFFFF}));
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0) return HPALETTE();
    gdi::PaletteObject object;
    // The entries are copied, so the caller may free its LOGPALETTE afterwards. The array must
    // really hold palNumEntries entries.
    object.entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return HPALETTE(gdi::AddObject(std::move(object)));
}

// Palettes are selected through this call alone, as SelectObject returns 0 for them. The last
// argument has no effect.
HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL) {
    return gdi::SelectInto<gdi::PaletteObject>(handle, palette, &DeviceContext::palette);
}

// A true-colour screen has no hardware palette: nothing needs mapping.
UINT RealizePalette(HDC handle) { return 0; }

}  // namespace win16
