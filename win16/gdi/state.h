// GDI's state: its objects, its device contexts and the stock objects; shared by GDI's files so
// that a call on the animation's path fetches it once and looks its handles up in place.
#pragma once

#include <variant>

#include "common/handle_table.h"
#include "gdi/dc.h"
#include "host/platform.h"

namespace win16::gdi {

using Object = std::variant<BitmapObject, BrushObject, PenObject, FontObject, PaletteObject>;

struct Entry {
    Object object;
    bool stock = false;
};

constexpr int kStockCount = 17;

struct State {
    State();  // with the stock objects made
    HandleTable<HGDIOBJ, Entry, 0x0200, 4> objects;
    HandleTable<HDC, DeviceContext, 0x1000, 8> dcs;
    HGDIOBJ stock[kStockCount];
    HBITMAP stockBitmap;  // the 1 x 1 monochrome bitmap of a new memory context
    int displayDcs = 0;
    std::size_t bitmapBytes = 0;  // the pixels of the bitmaps alive, but the stock one
};

// Made on first use, so that no other file's static initialisation finds it unmade.
inline State& TheState() {
    static State state;
    return state;
}

// The object of `handle` if it is a T.
template <class T>
T* FindAs(State& s, HGDIOBJ handle) {
    Entry* entry = s.objects.get(handle);
    return entry ? std::get_if<T>(&entry->object) : nullptr;
}

// The context's surface; empty when a memory context holds no bitmap.
inline Surface SurfaceOf(State& s, const DeviceContext& dc) {
    if (dc.kind == DeviceContext::Kind::Display) {
        host::Framebuffer& screen = host::Screen();
        return {screen.data(), screen.width, screen.height, true};
    }
    BitmapObject* bitmap = FindAs<BitmapObject>(s, dc.bitmap);
    if (!bitmap) return {};
    return {bitmap->pixels.data(), bitmap->width, bitmap->height, false, bitmap->bitsPixel == 1};
}

}  // namespace win16::gdi
