// DIB decoding: palettes, packed depths, bit fields and run-length encoding.
#include "gdi/dib_decode.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "win16/little_endian.h"

namespace win16::gdi {
namespace {

// One colour channel taken from a pixel value by its mask, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int width = 0;

    // Derives shift and width from the mask: 0x7C00 gives shift 10 and width 5. A mask with gaps
    // yields nothing, since extract treats the field as one plain number.
    static std::optional<Channel> FromMask(std::uint32_t mask) {
        Channel c;
        c.mask = mask;
        // An empty mask is accepted: width stays 0, and extract then gives 0 for the channel
        // instead of dividing by a maximum of 0.
        if (mask == 0) return c;
        c.shift = std::countr_zero(mask);
        c.width = std::popcount(mask);
        // A run of n set bits, shifted down, equals 2^n - 1. Mask 0x5 has two set bits but is 5,
        // not 3, so it is refused. The 64-bit 1 keeps the shift defined for a full 32-bit mask.
        if ((mask >> c.shift) != ((1ull << c.width) - 1)) return std::nullopt;  // not contiguous
        return c;
    }

    // The field's value scaled to 0..255, rounded to the nearest step: value * 255 / max.
    std::uint32_t extract(std::uint32_t value) const {
        if (width == 0) return 0;
        std::uint64_t v = (value & mask) >> shift;
        // Adding half of max before dividing rounds to nearest: a 5-bit field of 16 gives (16 *
        // 255 + 15) / 31 = 132.
        std::uint64_t max = (std::uint64_t{1} << width) - 1;
        return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
    }
};

// The sign of the header's height is split off into topDown, so the row arithmetic works with
// positive numbers only.
struct Layout {
    int width = 0;
    int height = 0;  // rows, positive
    bool topDown = false;
    unsigned bitCount = 0;
    std::uint32_t compression = BI_RGB;
};

// Holds one decoding: DecodeDib sets the palette or the channels, runs either decodeRows or
// decodeRle, then takes the picture with finish. Both decoders write through put, which does the
// bounds check and the vertical flip.
class Decoder {
public:
    // Keeps only a view of the pixel data, so the caller's bytes must outlive the decoder. The
    // layout must come from a header that DibHeaderProblem accepted, as its sizes go straight into
    // the allocation.
    Decoder(const Layout& layout, std::span<const std::uint8_t> bits)
        : layout_(layout), bits_(bits) {
        out_.width = layout.width;
        out_.height = layout.height;
        // Everything starts black, so a decoder may stop early and leave the pixels it did not
        // reach as they are.
        out_.pixels.assign(static_cast<std::size_t>(layout.width) * layout.height, 0);
    }

    std::vector<std::uint32_t> palette;
    Channel red, green, blue;

    // Moves the picture out, so it can be called once, after decoding.
    DecodedDib finish() { return std::move(out_); }

    // Stores a pixel of the row-th row counted from the bottom of the picture; one outside it
    // is dropped.
    void put(std::int64_t x, std::int64_t rowFromBottom, std::uint32_t pixel) {
        if (x < 0 || x >= layout_.width || rowFromBottom < 0 || rowFromBottom >= layout_.height)
            return;
        // Output rows run top to bottom: in a picture 10 rows high, row 0 from the bottom lands in
        // y = 9. The range check above makes the narrowing cast lossless.
        int y = layout_.height - 1 - static_cast<int>(rowFromBottom);
        out_.pixels[static_cast<std::size_t>(y) * layout_.width + x] = pixel;
    }

    // A pixel may name an entry past a palette shortened by biClrUsed; it becomes black.
    std::uint32_t colour(std::uint32_t index) const {
        return index < palette.size() ? palette[index] : 0;
    }

    // Walks uncompressed rows, each starting on a stride boundary. Data that ends early leaves the
    // remaining rows black.
    void decodeRows() {
        std::uint32_t stride = DibRowBytes(layout_.width, layout_.bitCount);
        for (int row = 0; row < layout_.height; ++row) {
            std::size_t start = static_cast<std::size_t>(row) * stride;
            if (start >= bits_.size()) break;
            const std::uint8_t* p = bits_.data() + start;
            // The last row may be cut short; decodeRow gets the number of bytes really there and
            // stops at that point.
            std::size_t have = std::min<std::size_t>(stride, bits_.size() - start);
            // Row `row` of the data is the row-th from the bottom, or from the top if top-down.
            int fromBottom = layout_.topDown ? layout_.height - 1 - row : row;
            decodeRow(p, have, fromBottom);
        }
    }

    // Reads two-byte commands. A first byte above 0 repeats the second as pixels; a first byte of
    // 0 makes the second an escape code. Rows count from the bottom, as RLE bitmaps are never
    // top-down here. Running out of data ends the decoding and keeps what was drawn.
    void decodeRle() {
        const bool four = layout_.compression == BI_RLE4;
        std::size_t i = 0;
        // The pen may be sent far right of the picture: 64 bits hold any column that data of
        // any length reaches, and runs wholly beyond the picture are skipped, not drawn.
        std::int64_t x = 0, row = 0;
        auto byte = [&](std::uint8_t& b) {
            if (i >= bits_.size()) return false;
            b = bits_[i++];
            return true;
        };
        while (row < layout_.height) {
            std::uint8_t count, value;
            if (!byte(count) || !byte(value)) return;
            if (count > 0) {  // an encoded run
                // Only the column advances, so later commands on this row still see the right
                // position until an end of line or a delta changes it.
                if (x >= layout_.width) {
                    x += count;
                    continue;
                }
                for (int k = 0; k < count; ++k) {
                    // RLE4 alternates the two halves of the byte, high one first: count 5 with
                    // value 0x12 draws 1, 2, 1, 2, 1.
                    std::uint8_t index = four ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : value;
                    put(x++, row, colour(index));
                }
                continue;
            }
            if (value == 0) {  // end of line
                x = 0;
                ++row;
            } else if (value == 1) {  // end of bitmap
                return;
            } else if (value == 2) {  // delta
                // Moves the pen right and up without drawing; the pixels passed over stay black. A
                // move past the last row ends the loop.
                std::uint8_t dx, dy;
                if (!byte(dx) || !byte(dy)) return;
                x += dx;
                row += dy;
            } else {  // an absolute run of `value` pixels, padded to 16 bits
                // Five RLE4 pixels take 3 bytes, and the padding added after the run makes that 4.
                std::size_t bytes = four ? (value + 1u) / 2 : value;
                int k = 0;
                // Stops at the right edge, so k may end below value; the lines after the loop add
                // the missing columns and skip the run's full length in the data. Without both,
                // the next command would be read from the wrong byte or drawn in the wrong column.
                for (; k < value && x < layout_.width; ++k) {
                    std::size_t at = i + (four ? k / 2 : k);
                    if (at >= bits_.size()) return;
                    std::uint8_t b = bits_[at];
                    std::uint8_t index = four ? ((k & 1) ? (b & 0x0F) : (b >> 4)) : b;
                    put(x++, row, colour(index));
                }
                x += value - k;  // the run's pixels right of the picture
                i += bytes + (bytes & 1);
            }
        }
    }

private:
    // Decodes one row of at most `have` bytes. Depths below 8 find their pixel inside a byte, the
    // others start on a whole byte.
    void decodeRow(const std::uint8_t* p, std::size_t have, int fromBottom) {
        const unsigned bpp = layout_.bitCount;
        for (int x = 0; x < layout_.width; ++x) {
            std::uint32_t pixel = 0;
            std::size_t bit = static_cast<std::size_t>(x) * bpp;
            std::size_t byteIndex = bit / 8;
            std::size_t need = bpp < 8 ? 1 : bpp / 8;
            if (byteIndex + need > have) break;  // the rest of the row is missing
            const std::uint8_t* q = p + byteIndex;
            switch (bpp) {
                // The leftmost pixel is the highest bit: x = 0 reads bit 7, x = 7 reads bit 0.
                case 1: pixel = colour((q[0] >> (7 - bit % 8)) & 1); break;
                case 4: pixel = colour((bit % 8) ? (q[0] & 0x0F) : (q[0] >> 4)); break;
                case 8: pixel = colour(q[0]); break;
                case 16: pixel = masked(ReadLe16(q)); break;
                // The bytes are stored blue, green, red and need no channel masks.
                case 24: pixel = (static_cast<std::uint32_t>(q[2]) << 16) | (q[1] << 8) | q[0]; break;
                case 32: pixel = masked(ReadLe32(q)); break;
            }
            put(x, fromBottom, pixel);
        }
    }

    std::uint32_t masked(std::uint32_t value) const {
        return (red.extract(value) << 16) | (green.extract(value) << 8) | blue.extract(value);
    }

    Layout layout_;
    std::span<const std::uint8_t> bits_;
    DecodedDib out_;
};

}  // namespace

std::size_t DibTableOffset(const BITMAPINFOHEADER& header) {
    return header.biBitCount <= 8 ? header.biSize : sizeof(BITMAPINFOHEADER);
}

// A biClrUsed of 0 means a full table, and a larger count is cut to what the depth can index: 300
// colours at 8 bits give 256 entries, 1024 bytes.
std::size_t DibTableBytes(const BITMAPINFOHEADER& header) {
    if (header.biBitCount <= 8) {
        std::size_t full = std::size_t{1} << header.biBitCount;
        return 4 * std::min<std::size_t>(header.biClrUsed ? header.biClrUsed : full, full);
    }
    return header.biCompression == BI_BITFIELDS ? 12 : 0;
}

std::uint32_t DibRowBytes(std::int64_t width, unsigned bitCount) {
    // Rounds the bits up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, so 3 units or 12
    // bytes.
    std::int64_t bytes = ((width * bitCount + 31) / 32) * 4;
    return (bytes < 0 || bytes > 0xFFFFFFFF) ? 0 : static_cast<std::uint32_t>(bytes);
}

bool DibFitsPixelLimit(const BITMAPINFOHEADER& header) {
    // Widened before the sign is dropped, as the lowest 32-bit height has no positive 32-bit
    // counterpart.
    const std::int64_t height = header.biHeight;
    const auto rows = static_cast<std::size_t>(height < 0 ? -height : height);
    return header.biWidth > 0 && static_cast<std::size_t>(header.biWidth) * rows <= kMaxDibPixels;
}

// Checks run in order and the first failure is reported. The side limits come before the pixel
// count, so the product below stays under 2^30.
const char* DibHeaderProblem(const BITMAPINFOHEADER& header) {
    const std::int64_t height = header.biHeight;
    if (header.biWidth <= 0 || height == 0) return "no pixels: a width or height of 0 or less";
    if (header.biWidth > 32767 || height < -32767 || height > 32767)
        return "wider or taller than 32767 pixels";
    const auto rows = static_cast<std::size_t>(height < 0 ? -height : height);
    if (static_cast<std::size_t>(header.biWidth) * rows > kMaxDibPixels) return "more than 16 million pixels";
    if (header.biPlanes != 1) return "planes other than 1";
    const unsigned bpp = header.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return "a depth other than 1, 4, 8, 16, 24 or 32 bits";
    switch (header.biCompression) {
        case BI_RGB: return nullptr;
        case BI_RLE8:
        case BI_RLE4:
            if (bpp != (header.biCompression == BI_RLE8 ? 8u : 4u))
                return "a run-length compression that does not fit its depth";
            if (height < 0) return "a run-length compressed bitmap stored top-down";
            return nullptr;
        case BI_BITFIELDS:
            return bpp == 16 || bpp == 32 ? nullptr : "bit fields on a depth other than 16 or 32 bits";
        default: return "a compression other than none, RLE8, RLE4 or bit fields";
    }
}

std::optional<DecodedDib> DecodeDib(const BITMAPINFOHEADER& header,
                                    std::span<const std::uint8_t> table,
                                    std::span<const std::uint8_t> bits) {
    // Must come before the Decoder is built, since its constructor allocates width * height
    // pixels.
    if (DibHeaderProblem(header)) return std::nullopt;
    Layout layout;
    const std::int64_t height = header.biHeight;
    layout.width = static_cast<int>(header.biWidth);
    layout.height = static_cast<int>(height < 0 ? -height : height);
    layout.topDown = height < 0;
    layout.bitCount = header.biBitCount;
    layout.compression = header.biCompression;
    const unsigned bpp = layout.bitCount;

    Decoder decoder(layout, bits);
    if (bpp <= 8) {
        std::size_t count = header.biClrUsed ? header.biClrUsed : (1u << bpp);
        count = std::min<std::size_t>(count, 1u << bpp);
        decoder.palette.assign(count, 0);
        // Only whole 4-byte entries are read. With a table of 10 bytes, entries 0 and 1 are set
        // and the rest stay black.
        for (std::size_t k = 0; k < count && (k + 1) * 4 <= table.size(); ++k) {
            const std::uint8_t* q = table.data() + k * 4;
            decoder.palette[k] = (static_cast<std::uint32_t>(q[2]) << 16) | (q[1] << 8) | q[0];
        }
    } else if (layout.compression == BI_BITFIELDS) {
        // The masks are the first 12 bytes of `table`.
        if (table.size() < 12) return std::nullopt;
        std::uint32_t masks[3];
        for (int k = 0; k < 3; ++k) masks[k] = ReadLe32(table.data() + 4 * k);
        auto r = Channel::FromMask(masks[0]), g = Channel::FromMask(masks[1]),
             b = Channel::FromMask(masks[2]);
        if (!r || !g || !b) return std::nullopt;
        decoder.red = *r;
        decoder.green = *g;
        decoder.blue = *b;
    } else if (bpp == 16) {  // 5-5-5
        // The constant masks are contiguous, so FromMask has a value to dereference. A 24-bit
        // picture takes none of these branches, because decodeRow builds its pixels directly.
        decoder.red = *Channel::FromMask(0x7C00);
        decoder.green = *Channel::FromMask(0x03E0);
        decoder.blue = *Channel::FromMask(0x001F);
    } else if (bpp == 32) {
        decoder.red = *Channel::FromMask(0x00FF0000);
        decoder.green = *Channel::FromMask(0x0000FF00);
        decoder.blue = *Channel::FromMask(0x000000FF);
    }

    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4)
        decoder.decodeRle();
    else
        decoder.decodeRows();
    return decoder.finish();
}

}  // namespace win16::gdi
