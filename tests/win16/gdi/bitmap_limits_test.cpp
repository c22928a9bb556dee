// The bound on the device bitmaps of a session: every call that makes one fails as "no memory"
// once the pixels of those alive would pass 256 MB, deleting gives the bytes back, and a new
// session starts empty.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gdi/gdi.h"
#include "support/layer_fixture.h"
#include "win16/windows.h"

namespace win16 {
namespace {

constexpr std::size_t kLimit = 268435456;      // 256 MB
constexpr std::size_t kSquare4096 = 67108864;  // 4096 x 4096 pixels of 4 bytes

// A packed 1-bit DIB: header, two colours, the bits of its rows (all 0).
std::vector<std::uint8_t> MonoDib(LONG width, LONG height) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 1;
    std::size_t rows = static_cast<std::size_t>((width + 31) / 32 * 4) * static_cast<std::size_t>(height < 0 ? -height : height);
    std::vector<std::uint8_t> dib(sizeof h + 8 + rows, 0);
    std::memcpy(dib.data(), &h, sizeof h);
    return dib;
}

// The ways to make a device bitmap, each of width x height.
enum class Maker { Compatible, Mono, Colour, DibInit, DibShape };

HBITMAP Make(Maker maker, SHORT width, SHORT height) {
    switch (maker) {
        case Maker::Compatible: return CreateCompatibleBitmap(HDC(), width, height);
        case Maker::Mono: return CreateBitmap(width, height, 1, 1, nullptr);
        case Maker::Colour: return CreateBitmap(width, height, 1, 32, nullptr);
        case Maker::DibInit:
        case Maker::DibShape: {
            std::vector<std::uint8_t> dib = MonoDib(width, height);
            auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
            return CreateDIBitmap(HDC(), &info->bmiHeader, maker == Maker::DibInit ? CBM_INIT : 0,
                                  dib.data() + sizeof(BITMAPINFOHEADER) + 8, info, DIB_RGB_COLORS);
        }
    }
    return HBITMAP();
}

using BitmapLimitTest = zanto::test::LayerTest;

TEST_F(BitmapLimitTest, EveryMakerFailsPastTheSessionsTotalAndDeletingGivesTheBytesBack) {
    const Maker makers[] = {Maker::Compatible, Maker::Mono, Maker::Colour, Maker::DibInit, Maker::DibShape};
    for (Maker maker : makers) {
        SCOPED_TRACE(static_cast<int>(maker));
        TearDown();
        SetUp();
        ASSERT_EQ(gdi::LiveBitmapBytes(), 0u);
        std::vector<HBITMAP> made;
        for (int i = 0; i < 4; ++i) {
            made.push_back(Make(maker, 4096, 4096));
            ASSERT_TRUE(made.back()) << i;
        }
        EXPECT_EQ(gdi::LiveBitmapBytes(), kLimit);
        // Full: nothing more, not even one pixel, by any maker.
        for (Maker other : makers) EXPECT_FALSE(Make(other, 1, 1)) << static_cast<int>(other);
        EXPECT_EQ(gdi::LiveBitmapBytes(), kLimit);

        // One deleted: room for exactly one of its size again.
        ASSERT_TRUE(DeleteObject(made.back()));
        made.pop_back();
        EXPECT_EQ(gdi::LiveBitmapBytes(), kLimit - kSquare4096);
        EXPECT_FALSE(Make(maker, 4096, 4097));
        made.push_back(Make(maker, 4096, 4096));
        EXPECT_TRUE(made.back());
        for (HBITMAP hbm : made) DeleteObject(hbm);
        EXPECT_EQ(gdi::LiveBitmapBytes(), 0u);
    }
}

// Sizes that could never fit are refused before any pixel is made.
TEST_F(BitmapLimitTest, SizesBeyondTheTotalAreRefusedOutright) {
    struct Case {
        SHORT width, height;
        bool made;
    } cases[] = {
        {32767, 32767, false},  // 4 GB of pixels
        {8192, 8193, false},    // one row past 256 MB
        {8192, 8192, true},     // exactly 256 MB
        {1, 1, true},
    };
    for (const Case& c : cases) {
        for (Maker maker : {Maker::Compatible, Maker::Mono, Maker::Colour}) {
            HBITMAP hbm = Make(maker, c.width, c.height);
            EXPECT_EQ(static_cast<bool>(hbm), c.made) << c.width << " x " << c.height << " by " << static_cast<int>(maker);
            if (hbm) DeleteObject(hbm);
        }
    }
    EXPECT_EQ(gdi::LiveBitmapBytes(), 0u);
    EXPECT_TRUE(gdi::BitmapFits(8192, 8192));
    EXPECT_FALSE(gdi::BitmapFits(std::int64_t{1} << 31, 1));
    EXPECT_FALSE(gdi::BitmapFits(std::int64_t{1} << 40, std::int64_t{1} << 40));
}

TEST_F(BitmapLimitTest, ANewSessionStartsWithNoBitmapBytes) {
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(CreateCompatibleBitmap(HDC(), 4096, 4096));
    EXPECT_FALSE(CreateCompatibleBitmap(HDC(), 1, 1));
    TearDown();
    SetUp();
    EXPECT_EQ(gdi::LiveBitmapBytes(), 0u);
    HBITMAP hbm = CreateCompatibleBitmap(HDC(), 4096, 4096);
    EXPECT_TRUE(hbm);
    DeleteObject(hbm);
}

}  // namespace
}  // namespace win16
