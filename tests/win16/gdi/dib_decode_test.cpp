// DIB decoding in the layer: the scaling of bit fields, and CreateDIBitmap's reads staying
// inside the global block that holds the DIB, whatever its header promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/dib_decode.h"
#include "support/layer_fixture.h"
#include "win16/windows.h"

namespace win16 {
namespace {

BITMAPINFOHEADER Header(LONG width, LONG height, WORD bitCount, DWORD compression = BI_RGB) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    h.biCompression = compression;
    return h;
}

std::vector<std::uint8_t> Le32s(std::initializer_list<std::uint32_t> values) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return out;
}

// One 32-bit pixel `value` through the masks: each field is value * 255 / max, rounded.
TEST(DibDecode, BitFieldsScaleToTheNearestStep) {
    struct Case {
        std::uint32_t mask, value, expect;
    } cases[] = {
        {0x1F, 3, 25},        // 24.7: replicating the bits would give 24
        {0x1F, 1, 8},         {0x1F, 31, 255},     {0x3F, 33, 134},
        {0x07, 3, 109},       {0x03, 1, 85},       {0x01, 1, 255},
        {0x3FF, 512, 128},    {0x3FF, 1023, 255},  {0xFF, 77, 77},
        {0xFFFFFFFF, 0x80000000, 128}, {0, 0xFFFFFFFF, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "mask " << c.mask << " value " << c.value);
        auto table = Le32s({c.mask, 0, 0});
        auto bits = Le32s({c.value});
        auto decoded = gdi::DecodeDib(Header(1, 1, 32, BI_BITFIELDS), table, bits);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixels[0], c.expect << 16);
    }
    // Masks that are not runs of bits, or that are missing, refuse the DIB.
    EXPECT_FALSE(gdi::DecodeDib(Header(1, 1, 32, BI_BITFIELDS), Le32s({0x5, 0, 0}), Le32s({0})));
    EXPECT_FALSE(gdi::DecodeDib(Header(1, 1, 16, BI_BITFIELDS), Le32s({0x1F, 0}), Le32s({0})));
}

// Run-length data that moves the pen far beyond the picture: past 2^31 columns the position
// would no longer fit an int. What lies beyond the picture is dropped, however far it goes.
TEST(DibDecode, RunLengthPositionsFarPastThePictureAreDropped) {
    const auto table = Le32s({0x000000, 0xFFFFFF, 0x0000FF});
    auto repeat = [](std::vector<std::uint8_t> piece, std::size_t times) {
        const std::size_t size = piece.size() * times;
        std::vector<std::uint8_t> out = piece;
        while (out.size() < size) {  // doubling
            const std::size_t n = out.size();
            out.resize(2 * n);
            std::copy_n(out.begin(), n, out.begin() + static_cast<std::ptrdiff_t>(n));
        }
        out.resize(size);
        return out;
    };
    // 8,421,506 steps of 255 columns reach column 2,147,484,030, past what an int holds.
    constexpr std::size_t kSteps = 8421506;
    struct Case {
        const char* name;
        DWORD compression;
        std::vector<std::uint8_t> middle;
    } cases[] = {
        {"deltas", BI_RLE8, repeat({0x00, 0x02, 0xFF, 0x00}, kSteps)},
        {"encoded runs", BI_RLE8, repeat({0xFF, 0x00}, kSteps)},
        {"4-bit deltas", BI_RLE4, repeat({0x00, 0x02, 0xFF, 0x00}, kSteps)},
        {"4-bit encoded runs", BI_RLE4, repeat({0xFF, 0x00}, kSteps)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One white pixel at (0, 0), the pen sent far right, then a blue run there, dropped.
        std::vector<std::uint8_t> bits =
            c.compression == BI_RLE8 ? std::vector<std::uint8_t>{0x01, 0x01} : std::vector<std::uint8_t>{0x01, 0x10};
        bits.insert(bits.end(), c.middle.begin(), c.middle.end());
        const std::vector<std::uint8_t> tail =
            c.compression == BI_RLE8 ? std::vector<std::uint8_t>{0x02, 0x02, 0x00, 0x01} : std::vector<std::uint8_t>{0x02, 0x22, 0x00, 0x01};
        bits.insert(bits.end(), tail.begin(), tail.end());
        auto decoded = gdi::DecodeDib(Header(2, 1, c.compression == BI_RLE8 ? 8 : 4, c.compression), table, bits);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixels, (std::vector<std::uint32_t>{0xFFFFFF, 0x000000}));
    }
}

class CreateDIBitmapTest : public zanto::test::LayerTest {
protected:
    // A block holding `header` and then `extra` bytes of table and bits.
    HGLOBAL Block(const BITMAPINFOHEADER& header, const std::vector<std::uint8_t>& extra,
                  DWORD size = 0) {
        HGLOBAL h = GlobalAlloc(GHND, size ? size : sizeof header + extra.size());
        auto* p = static_cast<std::uint8_t*>(GlobalLock(h));
        std::memcpy(p, &header, std::min<std::size_t>(sizeof header, GlobalSize(h)));
        if (GlobalSize(h) > sizeof header)
            std::memcpy(p + sizeof header, extra.data(), std::min(extra.size(), GlobalSize(h) - sizeof header));
        return h;
    }
    static std::vector<COLORREF> Pixels(HBITMAP hbm, int w, int h) {
        std::vector<COLORREF> out;
        HDC dc = CreateCompatibleDC(HDC());
        HBITMAP old = SelectObject(dc, hbm);
        for (SHORT y = 0; y < h; ++y)
            for (SHORT x = 0; x < w; ++x) out.push_back(GetPixel(dc, x, y));
        SelectObject(dc, old);
        DeleteDC(dc);
        return out;
    }
};

// An 8-bit 4 x 2 DIB whose block ends after two colour entries: the header promises 256 entries
// and 8 bytes of bits, none of which the block holds. Reads stop at the block's end (the
// sanitizers would see any beyond it) and what is missing is black.
TEST_F(CreateDIBitmapTest, ReadsStopAtTheEndOfTheBlock) {
    BITMAPINFOHEADER h = Header(4, 2, 8);
    h.biSizeImage = 8;
    HGLOBAL block = Block(h, {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0});
    auto* p = static_cast<std::uint8_t*>(GlobalLock(block));
    auto* info = reinterpret_cast<BITMAPINFO*>(p);
    // Bits just past the end of the block, as behind a table that fills it.
    HBITMAP hbm = CreateDIBitmap(HDC(), &info->bmiHeader, CBM_INIT, p + GlobalSize(block), info,
                                 DIB_RGB_COLORS);
    ASSERT_TRUE(hbm);
    EXPECT_EQ(Pixels(hbm, 4, 2), std::vector<COLORREF>(8, RGB(0, 0, 0)));
    DeleteObject(hbm);

    // Bits inside the block, the table cut short: index 1 has its colour, index 5 is black.
    GlobalUnlock(block);
    GlobalUnlock(block);
    GlobalFree(block);
    BITMAPINFOHEADER h2 = Header(2, 1, 8);
    h2.biClrUsed = 6;
    block = Block(h2, {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0, 1, 5, 0, 0});
    p = static_cast<std::uint8_t*>(GlobalLock(block));
    info = reinterpret_cast<BITMAPINFO*>(p);
    hbm = CreateDIBitmap(HDC(), &info->bmiHeader, CBM_INIT, p + 48, info, DIB_RGB_COLORS);
    ASSERT_TRUE(hbm);
    // The table is read as 6 entries from byte 40: bytes 48.. are both entry 2 and the bits.
    EXPECT_EQ(Pixels(hbm, 2, 1), (std::vector<COLORREF>{RGB(0x60, 0x50, 0x40), RGB(0, 0, 0)}));
    DeleteObject(hbm);
    GlobalUnlock(block);
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(CreateDIBitmapTest, RefusesABlockTooShortForItsHeader) {
    HGLOBAL block = Block(Header(1, 1, 24), {}, 20);
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(block));
    std::uint8_t bits[4] = {1, 2, 3, 0};
    EXPECT_FALSE(CreateDIBitmap(HDC(), &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS));
    GlobalUnlock(block);
    GlobalUnlock(block);
    GlobalFree(block);
}

}  // namespace
}  // namespace win16
