// The pixel scale: the automatic choice, the conversion of points and rectangles between the
// host and the Win16 screen, and the N x N blocks written into a host buffer.
#include "host/scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using win16::host::AutoScale;
using win16::host::Framebuffer;
using win16::host::kAutoScale;
using win16::host::ParseScale;
using win16::host::PixelScale;
using win16::host::Point;
using win16::host::Rect;
using win16::host::ScaleClues;
using win16::host::ScaledScreen;
using win16::host::ScaledArea;
using win16::host::ScaleToHost;
using win16::host::Size;

// Does not check the count: the caller must pass width * height pixels, row by row.
Framebuffer Screen(int width, int height, std::vector<std::uint32_t> pixels) {
    Framebuffer fb;
    fb.width = width;
    fb.height = height;
    fb.pixels = std::move(pixels);
    return fb;
}

TEST(AutoScaleTest, FollowsTheDensityThenTheDesktopThenTheDisplayThenTheRows) {
    constexpr std::optional<double> none;
    struct Case {
        double density;
        std::optional<double> desktopDpi, displayDpi;
        Size surface;
        int want;
    } cases[] = {
        // The window system scales the output: its density decides.
        {2.0, 96.0, 96.0, {3840, 2160}, 2},
        {3.0, none, none, {1920, 1080}, 3},
        {1.25, none, none, {3840, 2160}, 1},
        // The desktop's scale setting (Xft.dpi) before the physical size.
        {1.0, 192.0, 96.0, {3840, 2160}, 2},
        {1.0, 96.0, 163.0, {3840, 2160}, 1},
        {1.0, 144.0, none, {1920, 1080}, 2},  // 150 % rounds up
        {1.0, 120.0, none, {3840, 2160}, 1},  // 125 % rounds down
        {1.0, 288.0, none, {1920, 1080}, 3},
        // The physical size: a 27-inch 4K screen, a 32-inch one, a 24-inch 1080p one.
        {1.0, none, 163.0, {3840, 2160}, 2},
        {1.0, none, 137.0, {3840, 2160}, 1},
        {1.0, none, 92.0, {1920, 1080}, 1},
        // Nothing usable: one step for each 1080 rows.
        {1.0, none, none, {3840, 2160}, 2},
        {1.0, none, none, {1920, 1080}, 1},
        {1.0, none, none, {2560, 1440}, 1},
        {1.0, none, none, {1280, 720}, 1},
        {1.0, none, none, {3840, 2159}, 1},  // the boundaries: a whole 1080 rows more for each step
        {1.0, none, none, {1920, 3239}, 2},
        {1.0, none, none, {1920, 3240}, 3},
        {1.0, none, none, {640, 1079}, 1},
        {1.0, none, none, {7680, 4320}, 4},
        {1.0, none, none, {16384, 16384}, 8},
        {1.0, 0.0, 0.0, {3840, 2160}, 2},       // a screen of no physical size
        {1.0, none, 5000.0, {3840, 2160}, 2},   // a physical size out of all reason
        {1.0, 4000.0, none, {1920, 1080}, 1},
        {0.0, none, none, {3840, 2160}, 2},     // no density at all
        {1.0, 2000.0, none, {640, 480}, 8},     // a large dpi held to the largest scale
    };
    for (const Case& c : cases) {
        ScaleClues clues;
        clues.pixelDensity = c.density;
        clues.desktopDpi = c.desktopDpi;
        clues.displayDpi = c.displayDpi;
        clues.surface = c.surface;
        EXPECT_EQ(AutoScale(clues), c.want)
            << c.density << " " << c.desktopDpi.value_or(-1) << " " << c.displayDpi.value_or(-1) << " "
            << c.surface.width << "x" << c.surface.height;
    }
}

TEST(ParseScaleTest, TakesAutoAndOneToEight) {
    // The whole text must be "auto" in any case or a single digit from 1 to 8. Spaces, signs,
    // leading zeros and trailing letters are not forgiven. A refusal is an empty optional, so it
    // cannot be mistaken for kAutoScale.
    struct Case {
        const char* text;
        std::optional<int> want;
    } cases[] = {{"auto", kAutoScale}, {"AUTO", kAutoScale}, {"Auto", kAutoScale}, {"1", 1}, {"2", 2},
                 {"8", 8},           {"0", std::nullopt}, {"9", std::nullopt},  {"10", std::nullopt},
                 {"02", std::nullopt}, {"-1", std::nullopt}, {"2x", std::nullopt}, {"", std::nullopt},
                 {"autos", std::nullopt}, {" 2", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ParseScale(c.text), c.want) << '"' << c.text << '"';
}

TEST(PixelScaleTest, TheFactorIsHeldToOneToEight) {
    // Holding the factor to at least 1 also means that the conversions never divide by zero.
    EXPECT_EQ(PixelScale(0).factor(), 1);
    EXPECT_EQ(PixelScale(-3).factor(), 1);
    EXPECT_EQ(PixelScale(3).factor(), 3);
    EXPECT_EQ(PixelScale(9).factor(), 8);
}

TEST(PixelScaleTest, TheScreenIsTheSurfaceDividedAndRoundedDown) {
    // The last case would round to nothing across, since 7 / 8 is 0, but a screen keeps at least
    // one pixel each way.
    struct Case {
        int n;
        Size surface, want;
    } cases[] = {{1, {1920, 1080}, {1920, 1080}}, {2, {3840, 2160}, {1920, 1080}},
                 {2, {1281, 961}, {640, 480}},     {3, {3840, 2160}, {1280, 720}},
                 {8, {7, 9}, {1, 1}}};
    for (const Case& c : cases) {
        const Size got = PixelScale(c.n).toScreen(c.surface);
        EXPECT_EQ(got.width, c.want.width) << c.n;
        EXPECT_EQ(got.height, c.want.height) << c.n;
    }
}

TEST(PixelScaleTest, HostPointsFallInTheBlockThatHoldsThem) {
    // Negative points must round down too. Plain C++ division turns -1 / 2 into 0, which would put
    // a point left of the screen into its first column; here -1 gives -1 and -3 gives -2.
    struct Case {
        int n;
        Point host, want;
    } cases[] = {{2, {0, 0}, {0, 0}},     {2, {1, 1}, {0, 0}},         {2, {3, 0}, {1, 0}},
                 {2, {4, 5}, {2, 2}},     {2, {1279, 959}, {639, 479}}, {3, {8, 9}, {2, 3}},
                 {2, {-1, -1}, {-1, -1}}, {2, {-2, -3}, {-1, -2}},     {1, {-5, 7}, {-5, 7}}};
    for (const Case& c : cases) EXPECT_EQ(PixelScale(c.n).toScreen(c.host), c.want) << c.host.x << "," << c.host.y;
}

TEST(PixelScaleTest, AScreenPointIsTheTopLeftOfItsBlockAndReadsBackTheSame) {
    const PixelScale two(2);
    EXPECT_EQ(two.toHost(Point{639, 479}), (Point{1278, 958}));
    EXPECT_EQ(two.toHost(Point{-1, 3}), (Point{-2, 6}));
    // Going to the host and back changes nothing. The other way round loses the place inside the
    // block: host column 1279 falls in 639, which goes back to 1278.
    for (Point p : {Point{0, 0}, Point{101, 99}, Point{639, 479}, Point{-1, -1}})
        EXPECT_EQ(two.toScreen(two.toHost(p)), p);
    // All four edges of a rectangle are multiplied, so its width and height grow by the factor as
    // well.
    EXPECT_EQ(PixelScale(3).toHost(Rect{1, 2, 4, 6}), (Rect{3, 6, 12, 18}));
}

TEST(PixelScaleTest, AHostRectangleIsCoveredByTheBlocksItMeets) {
    const PixelScale two(2);
    // Left and top round down, right and bottom round up. From 1 to 3 at a factor of 2 that gives
    // 0 to 2, so blocks that are only touched are included.
    EXPECT_EQ(two.covering({1, 1, 3, 3}), (Rect{0, 0, 2, 2}));
    EXPECT_EQ(two.covering({2, 2, 4, 4}), (Rect{1, 1, 2, 2}));
    // The result is not cut to a screen: 1281 / 2 rounds up to 641, one column more than
    // toScreen() gives for a surface of that width.
    EXPECT_EQ(two.covering({0, 0, 1281, 961}), (Rect{0, 0, 641, 481}));
    EXPECT_EQ(two.covering({-3, -1, 1, 1}), (Rect{-2, -1, 1, 1}));
    // Rounding the edges 5 and 5 apart would give columns 2 to 3, so an empty rectangle has to be
    // kept empty.
    EXPECT_TRUE(two.covering({5, 5, 5, 9}).empty());
}

// Fills the target buffers beforehand. It is neither black nor a colour of the test screen, so
// pixels left alone can be told from those written.
constexpr std::uint32_t kOld = 0xEEEEEE;

// A 3 x 2 screen of six colours.
Framebuffer SixColours() { return Screen(3, 2, {0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006}); }

TEST(ScaleToHostTest, TheWholeScreenBecomesBlocksAndTheRestOfTheSurfaceBlack) {
    const Framebuffer screen = SixColours();
    std::vector<std::uint32_t> target(7 * 5, kOld);
    // The stride is in bytes, hence 7 pixels times 4. The last argument is where the top left of
    // the given rectangle lands in the buffer.
    const Rect done = ScaleToHost(screen, {0, 0, 3, 2}, PixelScale(2), target.data(), 7 * 4, {7, 5}, {0, 0});
    // The returned rectangle covers the black rest too, not just the 6 x 4 pixels of the blocks.
    EXPECT_EQ(done, (Rect{0, 0, 7, 5}));
    const std::vector<std::uint32_t> want = {
        1, 1, 2, 2, 3, 3, 0,  //
        1, 1, 2, 2, 3, 3, 0,  //
        4, 4, 5, 5, 6, 6, 0,  //
        4, 4, 5, 5, 6, 6, 0,  //
        0, 0, 0, 0, 0, 0, 0,  //
    };
    EXPECT_EQ(target, want);
}

TEST(ScaleToHostTest, OnlyTheBlocksOfTheRectangleAreWritten) {
    const Framebuffer screen = SixColours();
    std::vector<std::uint32_t> target(7 * 5, kOld);
    // Screen pixel (1,0) lands at the (2,0) passed in and fills columns 2 to 3 and rows 0 to 1.
    // The rectangle stops short of the screen's right and bottom edges, so nothing is blackened.
    const Rect done = ScaleToHost(screen, {1, 0, 2, 1}, PixelScale(2), target.data(), 7 * 4, {7, 5}, {2, 0});
    EXPECT_EQ(done, (Rect{2, 0, 4, 2}));
    const std::uint32_t o = kOld;
    const std::vector<std::uint32_t> want = {
        o, o, 2, 2, o, o, o,  //
        o, o, 2, 2, o, o, o,  //
        o, o, o, o, o, o, o,  //
        o, o, o, o, o, o, o,  //
        o, o, o, o, o, o, o,  //
    };
    EXPECT_EQ(target, want);
}

TEST(ScaleToHostTest, BlocksCutByTheBufferKeepTheirPartInside) {
    // At 3, the screen's blocks start one pixel left of and above the buffer: the first row and
    // column of blocks show two pixels a side, and the last column is cut by the buffer's width.
    const Framebuffer screen = SixColours();
    std::vector<std::uint32_t> target(7 * 4, kOld);
    // Scaled up, the screen is 9 x 6 and runs from -1 to 8 across and from -1 to 5 down. Columns 2
    // to 4 hold the middle block whole, and 5 to 6 what fits of the last. The lower blocks lose
    // their bottom row, and no black is left to fill.
    const Rect done = ScaleToHost(screen, {0, 0, 3, 2}, PixelScale(3), target.data(), 7 * 4, {7, 4}, {-1, -1});
    EXPECT_EQ(done, (Rect{0, 0, 7, 4}));
    const std::vector<std::uint32_t> want = {
        1, 1, 2, 2, 2, 3, 3,  //
        1, 1, 2, 2, 2, 3, 3,  //
        4, 4, 5, 5, 5, 6, 6,  //
        4, 4, 5, 5, 5, 6, 6,  //
    };
    EXPECT_EQ(target, want);
}

TEST(ScaleToHostTest, AtOneItIsACopy) {
    const Framebuffer screen = SixColours();
    std::vector<std::uint32_t> target(4 * 2, kOld);
    // The rectangle starts at screen column 1 but is placed at buffer column 0, so each row begins
    // with its second colour: 2 and 3, then 5 and 6.
    const Rect done = ScaleToHost(screen, {1, 0, 3, 2}, PixelScale(1), target.data(), 4 * 4, {4, 2}, {0, 0});
    // The right edge of the screen reached: the column beyond it is the surface's rest.
    EXPECT_EQ(done, (Rect{0, 0, 4, 2}));
    EXPECT_EQ(target, (std::vector<std::uint32_t>{2, 3, 0, 0, 5, 6, 0, 0}));
}

TEST(ScaleToHostTest, NothingOutsideTheScreenOrTheBufferIsWritten) {
    const Framebuffer screen = SixColours();
    std::vector<std::uint32_t> target(7 * 5, kOld);
    // Column 3 is already past the 3-wide screen, so there is nothing to draw, and the free buffer
    // column at 6 is not blackened either.
    EXPECT_TRUE(ScaleToHost(screen, {3, 0, 5, 2}, PixelScale(2), target.data(), 7 * 4, {7, 5}, {6, 0}).empty());
    // Here the rectangle is good but starts at column 7, just past the buffer's right edge.
    EXPECT_TRUE(ScaleToHost(screen, {0, 0, 3, 2}, PixelScale(2), target.data(), 7 * 4, {7, 5}, {7, 0}).empty());
    EXPECT_EQ(target, std::vector<std::uint32_t>(7 * 5, kOld));
}

// What a copy would write, told without writing: the damage of a rectangle copied before.
TEST(ScaleToHostTest, TheAreaIsWhatTheCopyWrites) {
    const Framebuffer screen = SixColours();
    struct Case {
        int n;
        Rect from;
        Size size;
        Point to;
        Rect want;
    };
    const Case cases[] = {
        {2, {0, 0, 3, 2}, {7, 5}, {0, 0}, {0, 0, 7, 5}},     // the rest beyond the last blocks too
        {2, {1, 0, 2, 1}, {7, 5}, {2, 0}, {2, 0, 4, 2}},     // one block
        {3, {0, 0, 3, 2}, {7, 4}, {-1, -1}, {0, 0, 7, 4}},   // blocks cut by the buffer
        {1, {1, 0, 3, 2}, {4, 2}, {0, 0}, {0, 0, 4, 2}},     // a copy reaching the right edge
        {1, {0, 0, 1, 1}, {4, 2}, {0, 0}, {0, 0, 1, 1}},
        {2, {3, 0, 5, 2}, {7, 5}, {6, 0}, {}},               // off the screen
        {2, {0, 0, 3, 2}, {7, 5}, {7, 0}, {}},               // off the buffer
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> target(static_cast<std::size_t>(c.size.width) * c.size.height, kOld);
        const Rect area = ScaledArea(screen, c.from, PixelScale(c.n), c.size, c.to);
        EXPECT_EQ(area, c.want) << "scale " << c.n << " from " << c.from.left << "," << c.from.top;
        EXPECT_EQ(ScaleToHost(screen, c.from, PixelScale(c.n), target.data(), c.size.width * 4, c.size, c.to), area);
    }
}

TEST(ScaleToHostTest, EveryPixelWrittenHasTheBitsAskedFor) {
    // A buffer whose top byte its readers take for alpha: every pixel written is opaque, the
    // blocks at each scale (cut ones too) and the black rest beyond the screen.
    const Framebuffer screen = SixColours();
    constexpr std::uint32_t F = 0xFF000000;
    const std::uint32_t o = kOld;
    struct Case {
        int n;
        Rect from;
        Size size;
        Point to;
        std::vector<std::uint32_t> want;
    };
    const Case cases[] = {
        {1, {1, 0, 3, 2}, {4, 2}, {0, 0}, {F | 2, F | 3, F, F, F | 5, F | 6, F, F}},
        {2, {0, 0, 3, 2}, {7, 5}, {0, 0},
         {F | 1, F | 1, F | 2, F | 2, F | 3, F | 3, F,  //
          F | 1, F | 1, F | 2, F | 2, F | 3, F | 3, F,  //
          F | 4, F | 4, F | 5, F | 5, F | 6, F | 6, F,  //
          F | 4, F | 4, F | 5, F | 5, F | 6, F | 6, F,  //
          F, F, F, F, F, F, F}},
        {2, {1, 0, 2, 1}, {4, 2}, {1, 0}, {o, F | 2, F | 2, o, o, F | 2, F | 2, o}},
        {3, {0, 0, 3, 2}, {7, 4}, {-1, -1},
         {F | 1, F | 1, F | 2, F | 2, F | 2, F | 3, F | 3,  //
          F | 1, F | 1, F | 2, F | 2, F | 2, F | 3, F | 3,  //
          F | 4, F | 4, F | 5, F | 5, F | 5, F | 6, F | 6,  //
          F | 4, F | 4, F | 5, F | 5, F | 5, F | 6, F | 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<std::uint32_t> target(static_cast<std::size_t>(c.size.width) * c.size.height, kOld);
        ScaleToHost(screen, c.from, PixelScale(c.n), target.data(), c.size.width * 4, c.size, c.to, F);
        EXPECT_EQ(target, c.want);
    }
}

TEST(ScaledScreenTest, EveryPixelIsAnNByNBlock) {
    const Framebuffer small = Screen(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    // The result is sized to the blocks exactly, 2 * 3 = 6 each way, so unlike ScaleToHost() there
    // is no rest to blacken.
    const Framebuffer big = ScaledScreen(small, PixelScale(3));
    ASSERT_EQ(big.width, 6);
    ASSERT_EQ(big.height, 6);
    const std::uint32_t r = 0xFF0000, g = 0x00FF00, b = 0x0000FF, w = 0xFFFFFF;
    const std::vector<std::uint32_t> want = {
        r, r, r, g, g, g,  //
        r, r, r, g, g, g,  //
        r, r, r, g, g, g,  //
        b, b, b, w, w, w,  //
        b, b, b, w, w, w,  //
        b, b, b, w, w, w,  //
    };
    EXPECT_EQ(big.pixels, want);
}

}  // namespace
