// The cursor, icons, system metrics and the bitmap resources of USER.
#include <algorithm>
#include <utility>
#include <cstring>
#include <map>

#include "common/handle_table.h"
#include "gdi/dib_decode.h"
#include "gdi/gdi.h"
#include "host/platform.h"
#include "host/reset.h"
#include "kernel/module.h"
#include "user/icon.h"
#include "user/user.h"
#include "win16/gdi.h"
#include "win16/kernel.h"
#include "win16/little_endian.h"

namespace win16::user {
namespace {

struct State {
    HCURSOR current = HCURSOR(static_cast<WORD>(1));  // the arrow
    HandleTable<HICON, Icon, 0x0400, 4> icons;
    // Only numeric ids are entered, so an icon loaded by a string name gets a new handle on each
    // load.
    std::map<std::pair<WORD, WORD>, HICON> loadedIcons;  // (instance, id) -> icon
};

State& CursorState() {
    static State state;
    return state;
}

// The icon table and the cache of its handles are replaced together, so no cached handle outlives
// the icon it stands for.
host::ResetHook reset([] { CursorState() = State(); });

// An icon from an icon file: the first image of its directory, its colour bitmap and AND mask.
std::optional<Icon> DecodeIconFile(std::span<const unsigned char> file) {
    // The least that can hold an image is the 6-byte directory header and one 16-byte entry; the
    // words checked are the reserved 0, the type 1 for icons, and the image count.
    if (file.size() < 6 + 16 || ReadLe16(&file[0]) != 0 || ReadLe16(&file[2]) != 1 || ReadLe16(&file[4]) == 0)
        return std::nullopt;
    const unsigned char* entry = &file[6];
    std::uint32_t size = ReadLe32(entry + 8), offset = ReadLe32(entry + 12);
    // Offset is tested first so that the subtraction cannot wrap. Adding the two 32-bit values
    // instead could: offset 22 and size 0xFFFFFFF0 sum to 6 and would pass.
    if (offset > file.size() || size > file.size() - offset || size < sizeof(BITMAPINFOHEADER))
        return std::nullopt;
    std::span<const unsigned char> image = file.subspan(offset, size);
    BITMAPINFOHEADER header;
    std::memcpy(&header, image.data(), sizeof header);
    if (header.biSize < sizeof header || header.biSize > image.size()) return std::nullopt;
    // An icon's header counts both bitmaps in its height, so a 32 by 32 icon states 64. A negative
    // (top-down) height ends up at zero or below and is refused by the next check.
    int width = header.biWidth, height = header.biHeight / 2;  // colour rows, then mask rows
    if (width <= 0 || width > 256 || height <= 0 || height > 256 || header.biBitCount > 8)
        return std::nullopt;
    std::size_t tableBytes = gdi::DibTableBytes(header);
    if (header.biSize + tableBytes > image.size()) return std::nullopt;
    std::span<const unsigned char> table = image.subspan(header.biSize, tableBytes);
    std::span<const unsigned char> bits = image.subspan(header.biSize + tableBytes);
    // The decoder gets a copy with the halved height; with the original height it would take the
    // mask rows for colour rows.
    BITMAPINFOHEADER colour = header;
    colour.biHeight = height;
    auto decoded = gdi::DecodeDib(colour, table, bits);
    if (!decoded) return std::nullopt;
    Icon icon;
    icon.width = width;
    icon.height = height;
    icon.pixels = std::move(decoded->pixels);
    icon.opaque.assign(static_cast<std::size_t>(width) * height, true);
    std::size_t xorBytes = static_cast<std::size_t>(gdi::DibRowBytes(width, header.biBitCount)) * height;
    std::size_t maskStride = gdi::DibRowBytes(width, 1);
    // When the data ends before a full mask, the icon is kept and stays opaque throughout.
    if (bits.size() >= xorBytes + maskStride * height) {
        const unsigned char* mask = bits.data() + xorBytes;
        // Mask rows are stored bottom-up, one bit a pixel with the leftmost in the high bit, and a
        // set bit means transparent. For x = 10 that is byte 1, bit 0x20; file row 0 goes to the
        // icon's last row.
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x)
                if (mask[row * maskStride + x / 8] & (0x80 >> (x % 8)))
                    icon.opaque[static_cast<std::size_t>(height - 1 - row) * width + x] = false;
    }
    return icon;
}

// The platform's own icons, drawn here: a red stop sign with a white cross (IDI_HAND), a yellow
// triangle with "!" (IDI_EXCLAMATION), and plainer marks for the rest.
Icon SystemIcon(WORD id) {
    // Starts fully transparent; only pixels drawn through `set` become opaque, and coordinates
    // outside the 32 by 32 square are ignored.
    Icon icon;
    icon.pixels.assign(32 * 32, 0);
    icon.opaque.assign(32 * 32, false);
    auto set = [&](int x, int y, std::uint32_t c) {
        if (x >= 0 && x < 32 && y >= 0 && y < 32) {
            icon.pixels[y * 32 + x] = c;
            icon.opaque[y * 32 + x] = true;
        }
    };
    if (id == 32515) {  // exclamation: a yellow triangle with a black border
        for (int y = 2; y < 30; ++y) {
            // The half width grows by one every two rows: row 2 covers x 15 to 16, row 29 covers x
            // 2 to 29.
            int half = (y - 2) / 2 + 1;
            for (int x = 16 - half; x < 16 + half; ++x)
                set(x, y, (x == 16 - half || x == 15 + half || y == 29) ? 0x000000 : 0xFFFF00);
        }
        for (int y = 10; y < 22; ++y) set(15, y, 0), set(16, y, 0);
        for (int y = 24; y < 27; ++y) set(15, y, 0), set(16, y, 0);
    } else if (id == 32513) {  // hand: a red disc with a white cross
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Doubled coordinates put the centre between pixels 15 and 16, which keeps the
                // disc symmetric in whole numbers. The limits are doubled too: 30 is a radius of
                // 15 pixels, and the black rim begins at 13.5.
                int dx = 2 * x - 31, dy = 2 * y - 31;
                int d = dx * dx + dy * dy;
                if (d <= 30 * 30) set(x, y, d >= 27 * 27 ? 0x000000 : 0xFF0000);
            }
        for (int k = 9; k < 23; ++k)
            for (int t = -1; t <= 1; ++t) set(k + t, k, 0xFFFFFF), set(31 - k + t, k, 0xFFFFFF);
    } else {  // a white speech-bubble with a blue mark
        for (int y = 3; y < 25; ++y)
            for (int x = 3; x < 29; ++x)
                set(x, y, (x == 3 || x == 28 || y == 3 || y == 24) ? 0x000000 : 0xFFFFFF);
        for (int y = 8; y < 20; ++y) set(15, y, 0x0000FF), set(16, y, 0x0000FF);
    }
    return icon;
}

}  // namespace

// The table keeps ownership. Nothing here removes a single icon, so the pointer holds until the
// reset hook replaces the state.
const Icon* FindIcon(HICON icon) { return CursorState().icons.get(icon); }

// Only visibility reaches the backend: a null cursor hides the pointer, while a change from arrow
// to wait makes no difference to it.
void ApplyCursor() {
    host::CurrentBackend().setCursorVisible(bool(CursorState().current));
}

}  // namespace win16::user

namespace win16 {

using user::CursorState;

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = std::exchange(CursorState().current, cursor);
    // The new cursor must already be stored, since ApplyCursor reads it from the state. Setting
    // the same cursor again skips the backend call.
    if (previous != cursor) user::ApplyCursor();
    return previous;
}

void GetCursorPos(LPPOINT point) {
    if (!point) return;
    host::Point p = host::CurrentBackend().cursorPos();
    point->x = static_cast<SHORT>(p.x);
    point->y = static_cast<SHORT>(p.y);
}

void SetCursorPos(SHORT x, SHORT y) {
    host::Framebuffer& screen = host::Screen();
    // The inner max keeps the upper bound from falling below 0 on an empty screen, where
    // std::clamp would be undefined. On a screen 640 wide, x = 700 becomes 639 and x = -5 becomes
    // 0.
    int cx = std::clamp<int>(x, 0, std::max(screen.width - 1, 0));
    int cy = std::clamp<int>(y, 0, std::max(screen.height - 1, 0));
    host::CurrentBackend().setCursorPos({cx, cy});
}

// The system cursors are numbered 1 (arrow), 2 (I-beam) and 3 (wait); modules bring none.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (instance || !IS_INTRESOURCE(name)) return HCURSOR();
    WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    if (id < 32512 || id > 32514) return HCURSOR();
    return HCURSOR(static_cast<WORD>(id - 32511));
}

// Looks in the cache first, then draws a system icon (null instance) or decodes the module's
// resource, and stores the result in the icon table. Failures are not cached, so a later call
// tries again.
HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    user::State& c = CursorState();
    // A string name gives id 0, which bypasses the cache and, with a null instance, fails the
    // range check below.
    WORD id = IS_INTRESOURCE(name) ? static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)) : 0;
    std::pair<WORD, WORD> key{instance.value(), id};
    if (id)
        if (auto it = c.loadedIcons.find(key); it != c.loadedIcons.end()) return it->second;
    std::optional<user::Icon> icon;
    if (!instance) {
        if (id < 32512 || id > 32516) return HICON();
        icon = user::SystemIcon(id);
    } else {
        // The resource is decoded as a complete icon file, directory and image together, because
        // DecodeIconFile follows the offset in the directory entry.
        auto bytes = kernel::ResourceBytes(instance, RT_GROUP_ICON(), name);
        if (bytes.empty()) return HICON();
        icon = user::DecodeIconFile(bytes);
        if (!icon) return HICON();
    }
    HICON handle = c.icons.add(std::make_unique<user::Icon>(std::move(*icon)));
    if (handle && id) c.loadedIcons[key] = handle;
    return handle;
}

SHORT GetSystemMetrics(SHORT index) {
    // Screen sizes are read from the framebuffer at each call, so they follow a resize; the other
    // metrics are constants.
    host::Framebuffer& screen = host::Screen();
    switch (index) {
        case SM_CXSCREEN: return static_cast<SHORT>(screen.width);
        case SM_CYSCREEN: return static_cast<SHORT>(screen.height);
        case SM_CYCAPTION: return 20;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return 4;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR: return 32;
        case SM_CYMENU: return 18;
        case SM_MOUSEPRESENT: return 1;
        case SM_DBCSENABLED: return 1;
        case SM_PENWINDOWS: return 0;  // no pen extensions
        default: return 0;
    }
}

// Each successful call creates a new bitmap, as nothing is cached here, and its pixels are 32-bit
// whatever the depth of the resource.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    auto bytes = kernel::ResourceBytes(instance, RT_BITMAP(), name);
    // A bitmap resource is a DIB; a file header in front of it (as in a .bmp file) is skipped.
    if (bytes.size() >= sizeof(BITMAPFILEHEADER) && bytes[0] == 'B' && bytes[1] == 'M')
        bytes = bytes.subspan(sizeof(BITMAPFILEHEADER));
    if (bytes.size() < sizeof(BITMAPINFOHEADER)) return HBITMAP();
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.biSize < sizeof header || header.biSize > bytes.size()) return HBITMAP();
    // The table (or masks) where the header says, cut to the resource; the bits follow both.
    std::size_t tableAt = std::min(gdi::DibTableOffset(header), bytes.size());
    std::size_t tableEnd = std::min(tableAt + gdi::DibTableBytes(header), bytes.size());
    // Masks can lie inside a longer header, so the bits start after whichever ends last. A 40-byte
    // header with a 64-byte table puts them at 104; a 108-byte header whose masks end at 52 puts
    // them at 108. Both ends are within the resource, which keeps the subspans valid.
    std::size_t bitsAt = std::max<std::size_t>(tableEnd, header.biSize);
    auto decoded = gdi::DecodeDib(header, bytes.subspan(tableAt, tableEnd - tableAt), bytes.subspan(bitsAt));
    if (!decoded) return HBITMAP();
    return gdi::NewBitmap(decoded->width, decoded->height, 32, std::move(decoded->pixels));
}

}  // namespace win16
