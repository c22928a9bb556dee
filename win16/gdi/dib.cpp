// CreateDIBitmap: a device bitmap from a DIB in memory.
#include <algorithm>
#include <string>

#include "gdi/dib_decode.h"
#include "gdi/gdi.h"
#include "host/reset.h"
#include "kernel/global.h"

namespace win16 {
namespace {

// The bytes readable from `p`: up to the end of its global block when one holds it, else what
// the caller's header promises. A pointer just past the end of a block (bits of no bytes behind
// a header and table that fill their block) has nothing readable.
std::span<const std::uint8_t> Readable(const void* p, std::size_t promised) {
    if (!p) return {};
    auto bytes = static_cast<const std::uint8_t*>(p);
    if (auto left = kernel::BytesLeftInBlock(p)) return {bytes, std::min(*left, promised)};
    if (auto last = kernel::BytesLeftInBlock(bytes - 1); last && *last == 1) return {};
    return {bytes, promised};
}

// Whether the bitmap that `header` describes fits beside the device bitmaps alive, asked before
// its pixels are decoded. A header DecodeDib refuses anyway may pass.
bool FitsBeside(const BITMAPINFOHEADER& header) {
    std::int64_t height = header.biHeight;
    return gdi::BitmapFits(header.biWidth, height < 0 ? -height : height);
}

gdi::DibRefusal g_refusal;
host::ResetHook resetRefusal([] { g_refusal = {}; });

// Notes why no bitmap is made, for LastDibRefusal; gives the null handle.
HBITMAP Refused(std::string reason, bool form) {
    g_refusal = {std::move(reason), form};
    return HBITMAP();
}

// The refusal of a header that DecodeDib cannot use, or of one whose pixels would not fit: its
// size is at fault when it has no pixels or too many, its form otherwise.
HBITMAP RefusedHeader(const BITMAPINFOHEADER& header) {
    if (const char* problem = gdi::DibHeaderProblem(header)) {
        const std::int64_t height = header.biHeight;
        const bool size = height == 0 || header.biWidth > 32767 || height < -32767 || height > 32767 ||
                          !gdi::DibFitsPixelLimit(header);
        return Refused(problem, !size);
    }
    return Refused("its pixels would take the session's bitmaps past " +
                       std::to_string(gdi::kBitmapBytesLimit >> 20) + " MB",
                   false);
}

}  // namespace

namespace gdi {
const DibRefusal& LastDibRefusal() { return g_refusal; }
}  // namespace gdi

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    g_refusal = {};
    // Headers are read whole, so a block too short to hold one is refused.
    if (!header || Readable(header, sizeof(BITMAPINFOHEADER)).size() < sizeof(BITMAPINFOHEADER) ||
        header->biSize < sizeof(BITMAPINFOHEADER))
        return Refused("no whole bitmap header", true);
    if (!(init & CBM_INIT)) {
        if (!FitsBeside(*header)) return HBITMAP();
        BITMAPINFOHEADER shape = *header;
        shape.biCompression = BI_RGB;
        shape.biBitCount = 24;
        auto blank = gdi::DecodeDib(shape, {}, {});
        if (!blank) return HBITMAP();
        return gdi::NewBitmap(blank->width, blank->height, gdi::MakesMonochrome(dc) ? 1 : 32, std::move(blank->pixels));
    }
    // Colour indices into a logical palette mean nothing on a true-colour screen without one.
    if (!info || usage != DIB_RGB_COLORS ||
        Readable(info, sizeof(BITMAPINFOHEADER)).size() < sizeof(BITMAPINFOHEADER))
        return Refused("no colour table of red, green and blue values", true);
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 0x10000)
        return Refused("a bitmap header of " + std::to_string(h.biSize) + " bytes", true);
    if (gdi::DibHeaderProblem(h) || !FitsBeside(h)) return RefusedHeader(h);

    // The colour table, or the masks, as long as the header says.
    auto start = reinterpret_cast<const std::uint8_t*>(info);
    std::span<const std::uint8_t> table;
    if (std::size_t bytes = gdi::DibTableBytes(h)) table = Readable(start + gdi::DibTableOffset(h), bytes);
    std::uint64_t rows = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
    std::uint64_t promised = h.biSizeImage;
    if (h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS)
        promised = std::max<std::uint64_t>(promised, std::uint64_t{gdi::DibRowBytes(h.biWidth, h.biBitCount)} * rows);
    std::span<const std::uint8_t> pixels =
        Readable(bits, static_cast<std::size_t>(std::min<std::uint64_t>(promised, 1ull << 32)));

    auto decoded = gdi::DecodeDib(h, table, pixels);
    if (!decoded) return Refused("its colour masks are not runs of bits", true);
    // A monochrome context makes a monochrome bitmap: each colour black or white.
    if (gdi::MakesMonochrome(dc)) {
        for (std::uint32_t& p : decoded->pixels) p = gdi::MonochromeOf(p);
        return gdi::NewBitmap(decoded->width, decoded->height, 1, std::move(decoded->pixels));
    }
    return gdi::NewBitmap(decoded->width, decoded->height, 32, std::move(decoded->pixels));
}

}  // namespace win16
