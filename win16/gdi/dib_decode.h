// Turning device-independent bitmap data into pixels of the screen's format.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win16/gdi.h"

namespace win16::gdi {

struct DecodedDib {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom
};

// The largest DIB made into a device bitmap, in pixels (64 MB of device pixels).
constexpr std::size_t kMaxDibPixels = 16u << 20;

// Decodes a DIB: `header` is the first 40 bytes of its header (only those are read, whatever
// biSize says); `table` the colour table, or for BI_BITFIELDS the three masks, which lie at byte
// 40 of the header whether it is 40 bytes long (they follow it) or longer (they are part of it);
// `bits` the pixel data. Reads never go beyond the two spans: colour entries missing from `table`
// are black, and so are pixels whose bytes `bits` does not hold, as are pixel values beyond the
// colour table. Bit fields scale to 8 bits as value * 255 / max, rounded. Nothing for a header
// that cannot be used: a size of 0, more than 32767 rows or columns or kMaxDibPixels in all,
// planes other than 1, a depth other than 1, 4, 8, 16, 24 or 32, a compression that does not
// fit the depth, a top-down RLE bitmap, masks missing from `table` or masks that are not
// contiguous runs of bits.
// Why DecodeDib refuses a header, in words for the user ("planes other than 1"); null for a
// header it can use (the table's masks are checked only when decoding).
const char* DibHeaderProblem(const BITMAPINFOHEADER& header);

// Whether the header's rows times its columns stay within kMaxDibPixels.
bool DibFitsPixelLimit(const BITMAPINFOHEADER& header);

// Why the last CreateDIBitmap made no bitmap from the bits it was given, in words for the user
// ("wider or taller than 32767 pixels"): `form` when another form of the same picture would do
// (a depth, a compression, masks or a header this layer reads), not when its size is at fault.
// An empty reason after a call that made one.
struct DibRefusal {
    std::string reason;
    bool form = false;
};
const DibRefusal& LastDibRefusal();

std::optional<DecodedDib> DecodeDib(const BITMAPINFOHEADER& header,
                                    std::span<const std::uint8_t> table,
                                    std::span<const std::uint8_t> bits);

// Where the table that DecodeDib takes starts, counted from the header's first byte, and how
// long it is: the colour table right after the header, or the three masks of BI_BITFIELDS, which
// follow a 40-byte header and are the end of a longer one (so they start at byte 40 either way).
std::size_t DibTableOffset(const BITMAPINFOHEADER& header);
std::size_t DibTableBytes(const BITMAPINFOHEADER& header);

// Bytes of one row of pixel data, padded to 32 bits; 0 when it does not fit 32 bits.
std::uint32_t DibRowBytes(std::int64_t width, unsigned bitCount);

}  // namespace win16::gdi
