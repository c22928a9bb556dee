// BitBlt, PatBlt and FillRect on the screen: clipped to the source's pixels, to the screen, to
// the window's client area and to the windows above it. Expected pixels are pictures of a
// piece of the framebuffer: '.' the white ground, '#' black, 'r' red, and for the source
// bitmap's pixels the letters 'a' to 'p' (row by row, 'a' at the top left).
#include <string>
#include <vector>

#include "support/layer_fixture.h"
#include "win16/windows.h"

namespace zanto::test {
namespace {

using namespace win16;
using Picture = std::vector<std::string>;

class BlitTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "BlitWindow";
        ASSERT_TRUE(RegisterClass(&wc));
        screen_ = GetDC(HWND());
        // A 4 x 4 source whose pixel at (x, y) is letter y * 4 + x: red 0x10, 0x20 ... 0x100.
        source_ = CreateCompatibleDC(screen_);
        bitmap_ = CreateCompatibleBitmap(screen_, 4, 4);
        SelectObject(source_, bitmap_);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                SetPixel(source_, static_cast<SHORT>(x), static_cast<SHORT>(y), Letter(y * 4 + x));
    }
    void TearDown() override {
        DeleteDC(source_);
        DeleteObject(bitmap_);
        ReleaseDC(HWND(), screen_);
        LayerTest::TearDown();
    }

    // Letter i of the source: red (i + 1) * 16, the last one 255.
    static COLORREF Letter(int i) {
        return RGB(static_cast<BYTE>(i == 15 ? 255 : (i + 1) * 16), 0, 0);
    }

    void whiten() {
        RECT all{0, 0, 640, 480};
        FillRect(screen_, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }

    // The framebuffer from (left, top), `width` x `height`, as letters.
    Picture picture(int left, int top, int width, int height) const {
        const host::Framebuffer* fb = const_cast<BlitTest*>(this)->backend().screen();
        Picture rows;
        for (int y = top; y < top + height; ++y) {
            std::string row;
            for (int x = left; x < left + width; ++x) {
                const std::uint32_t p = fb->row(y)[x];
                char c = '?';
                if (p == 0xFFFFFFu) c = '.';
                else if (p == 0x000000u) c = '#';
                else if (p == 0xFF0000u) c = 'p';  // the last letter is full red, as red itself
                else if ((p & 0xFFFF) == 0 && (p >> 16) % 16 == 0) c = static_cast<char>('a' + (p >> 16) / 16 - 1);
                row += c;
            }
            rows.push_back(row);
        }
        return rows;
    }

    HWND window(int x, int y, int width, int height) {
        return CreateWindow("BlitWindow", "", WS_POPUP | WS_VISIBLE, static_cast<SHORT>(x),
                            static_cast<SHORT>(y), static_cast<SHORT>(width),
                            static_cast<SHORT>(height), HWND(), HMENU(), HINSTANCE(), nullptr);
    }

    HDC screen_;
    HDC source_;
    HBITMAP bitmap_;
};

TEST_F(BlitTest, TheSourceIsWhatTheTestSaysItIs) {
    whiten();
    EXPECT_EQ(GetPixel(source_, 0, 0), 0x000010u);  // COLORREF: red in the low byte
    EXPECT_EQ(GetPixel(source_, 3, 3), 0x0000FFu);
    EXPECT_TRUE(BitBlt(screen_, 0, 0, 4, 4, source_, 0, 0, SRCCOPY));
    EXPECT_EQ(backend().screen()->row(0)[0], 0x100000u);  // the framebuffer: 0x00RRGGBB
    EXPECT_EQ(backend().screen()->row(3)[3], 0xFF0000u);
    EXPECT_EQ(picture(0, 0, 5, 5), (Picture{"abcd.", "efgh.", "ijkl.", "mnop.", "....."}));
}

// Only what the source has is copied; the rest of the destination rectangle keeps its pixels.
TEST_F(BlitTest, BitBltCopiesOnlyWhereTheSourceHasPixels) {
    struct Case {
        const char* what;
        SHORT x, y, width, height, xSource, ySource;
        Picture expected;  // the screen from (10, 10), 8 x 6
    };
    const Case cases[] = {
        {"whole", 12, 11, 4, 4, 0, 0,
         {"........", "..abcd..", "..efgh..", "..ijkl..", "..mnop..", "........"}},
        {"source left and above its edges", 12, 11, 4, 4, -2, -1,
         {"........", "........", "....ab..", "....ef..", "....ij..", "........"}},
        {"source past its right and bottom edges", 12, 11, 6, 5, 2, 1,
         {"........", "..gh....", "..kl....", "..op....", "........", "........"}},
        {"source wholly outside", 12, 11, 4, 4, 4, 0,
         {"........", "........", "........", "........", "........", "........"}},
        {"part of the source", 10, 10, 2, 3, 1, 1,
         {"fg......", "jk......", "no......", "........", "........", "........"}},
    };
    for (const Case& c : cases) {
        whiten();
        EXPECT_TRUE(BitBlt(screen_, c.x, c.y, c.width, c.height, source_, c.xSource, c.ySource, SRCCOPY));
        EXPECT_EQ(picture(10, 10, 8, 6), c.expected) << c.what;
    }
}

// The screen's edges cut the copy; nothing wraps round to the other side or the next row.
TEST_F(BlitTest, BitBltStopsAtTheScreenEdges) {
    whiten();
    BitBlt(screen_, -2, -1, 4, 4, source_, 0, 0, SRCCOPY);
    EXPECT_EQ(picture(0, 0, 4, 4), (Picture{"gh..", "kl..", "op..", "...."}));
    EXPECT_EQ(picture(636, 0, 4, 4), (Picture{"....", "....", "....", "...."}));

    whiten();
    BitBlt(screen_, 638, 478, 4, 4, source_, 0, 0, SRCCOPY);
    EXPECT_EQ(picture(636, 476, 4, 4), (Picture{"....", "....", "..ab", "..ef"}));
    EXPECT_EQ(picture(0, 0, 4, 2), (Picture{"....", "...."}));       // no wrap to the top
    EXPECT_EQ(picture(0, 477, 4, 3), (Picture{"....", "....", "...."}));  // nor to the left
}

// A destination one pixel over an edge of the screen draws that pixel's row or column; one that
// only touches the edge from outside, or lies far beyond it, draws nothing and still succeeds.
TEST_F(BlitTest, BitBltDrawsWhatOfTheDestinationIsOnTheScreen) {
    struct Case {
        const char* what;
        SHORT x, y;        // the 4 x 4 destination
        int left, top;     // the picture, 6 x 6
        Picture expected;
    };
    const Case cases[] = {
        {"one column over the left edge", -3, 10, 0, 9,
         {"......", "d.....", "h.....", "l.....", "p.....", "......"}},
        {"left of the left edge", -4, 10, 0, 9,
         {"......", "......", "......", "......", "......", "......"}},
        {"one column over the right edge", 639, 10, 634, 9,
         {"......", ".....a", ".....e", ".....i", ".....m", "......"}},
        {"right of the right edge", 640, 10, 634, 9,
         {"......", "......", "......", "......", "......", "......"}},
        {"one row over the top edge", 10, -3, 9, 0,
         {".mnop.", "......", "......", "......", "......", "......"}},
        {"above the top edge", 10, -4, 9, 0,
         {"......", "......", "......", "......", "......", "......"}},
        {"one row over the bottom edge", 10, 479, 9, 474,
         {"......", "......", "......", "......", "......", ".abcd."}},
        {"below the bottom edge", 10, 480, 9, 474,
         {"......", "......", "......", "......", "......", "......"}},
        {"one pixel over the top left corner", -3, -3, 0, 0,
         {"p.....", "......", "......", "......", "......", "......"}},
        {"one pixel over the bottom right corner", 639, 479, 634, 474,
         {"......", "......", "......", "......", "......", ".....a"}},
        {"far to the left", -30000, 10, 0, 9,
         {"......", "......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        whiten();
        EXPECT_TRUE(BitBlt(screen_, c.x, c.y, 4, 4, source_, 0, 0, SRCCOPY)) << c.what;
        EXPECT_EQ(picture(c.left, c.top, 6, 6), c.expected) << c.what;
    }
}

// A bitmap as the destination is cut at its own edges alike.
TEST_F(BlitTest, BitBltIntoABitmapDrawsWhatOfTheDestinationIsInIt) {
    HDC dest = CreateCompatibleDC(screen_);
    HBITMAP bitmap = CreateCompatibleBitmap(screen_, 4, 4);
    SelectObject(dest, bitmap);
    struct Case {
        const char* what;
        SHORT x, y;
        Picture expected;  // the bitmap
    };
    const Case cases[] = {
        {"one pixel over its top left corner", -3, -3, {"p...", "....", "....", "...."}},
        {"one pixel over its bottom right corner", 3, 3, {"....", "....", "....", "...a"}},
        {"left of it", -4, 0, {"....", "....", "....", "...."}},
        {"below it", 0, 4, {"....", "....", "....", "...."}},
    };
    for (const Case& c : cases) {
        PatBlt(dest, 0, 0, 4, 4, WHITENESS);
        EXPECT_TRUE(BitBlt(dest, c.x, c.y, 4, 4, source_, 0, 0, SRCCOPY)) << c.what;
        // Shown on the screen to be read as a picture.
        whiten();
        BitBlt(screen_, 0, 0, 4, 4, dest, 0, 0, SRCCOPY);
        EXPECT_EQ(picture(0, 0, 4, 4), c.expected) << c.what;
    }
    DeleteDC(dest);
    DeleteObject(bitmap);
}

// A window's context draws only inside its client area and where no window above covers it.
TEST_F(BlitTest, FillRectInAWindowStopsAtItsEdgesAndAtTheWindowAbove) {
    HWND below = window(2, 2, 6, 6);
    window(5, 5, 6, 6);  // above it, shown later
    whiten();
    HDC dc = GetDC(below);
    RECT beyond{-5, -5, 100, 100};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_EQ(FillRect(dc, &beyond, red), 1);
    EXPECT_EQ(picture(0, 0, 12, 12), (Picture{
                                         "............",
                                         "............",
                                         "..pppppp....",
                                         "..pppppp....",
                                         "..pppppp....",
                                         "..ppp.......",
                                         "..ppp.......",
                                         "..ppp.......",
                                         "............",
                                         "............",
                                         "............",
                                         "............",
                                     }));
    // BitBlt into the same window is cut alike.
    whiten();
    BitBlt(dc, 1, 1, 4, 4, source_, 0, 0, SRCCOPY);
    EXPECT_EQ(picture(2, 2, 7, 7), (Picture{
                                       ".......",
                                       ".abcd..",
                                       ".efgh..",
                                       ".ij....",
                                       ".mn....",
                                       ".......",
                                       ".......",
                                   }));
    ReleaseDC(below, dc);
    DeleteObject(red);
}

// A window partly off the right edge draws up to the edge and no further.
TEST_F(BlitTest, AWindowPartlyOffTheScreenDrawsOnlyItsVisiblePart) {
    HWND offside = window(636, 10, 8, 3);
    whiten();
    HDC dc = GetDC(offside);
    RECT all{0, 0, 8, 3};
    EXPECT_EQ(FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH))), 1);
    EXPECT_EQ(picture(632, 9, 8, 5), (Picture{"........", "....####", "....####", "....####",
                                              "........"}));
    EXPECT_EQ(picture(0, 9, 4, 5), (Picture{"....", "....", "....", "....", "...."}));
    ReleaseDC(offside, dc);
}

// PatBlt with negative extents fills leftwards and upwards from the point, the point's own
// column and row left out: all four rectangles here are the same one.
TEST_F(BlitTest, PatBltWithNegativeExtentsFillsLeftwardsAndUpwards) {
    struct Case {
        SHORT x, y, width, height;
        Picture expected;  // the screen from (4, 4), 6 x 5
    };
    const Case cases[] = {
        {6, 5, 3, 2, {"......", "..###.", "..###.", "......", "......"}},
        {9, 7, -3, -2, {"......", "..###.", "..###.", "......", "......"}},
        {9, 5, -3, 2, {"......", "..###.", "..###.", "......", "......"}},
        {6, 7, 3, -2, {"......", "..###.", "..###.", "......", "......"}},
        {6, 5, 0, 2, {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        whiten();
        EXPECT_TRUE(PatBlt(screen_, c.x, c.y, c.width, c.height, BLACKNESS));
        EXPECT_EQ(picture(4, 4, 6, 5), c.expected) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
}

// CreateBitmap: monochrome rows are padded to 16 bits and a set bit is white; 32-bit pixels
// are taken as they are (0x00RRGGBB); anything else is refused.
TEST_F(BlitTest, CreateBitmapTakesMonochromeRowsOfWholeWordsAndTrueColourPixels) {
    // 18 pixels a row: two words, the last 14 bits of the second (0xFF here) padding.
    const BYTE mono[] = {0xA0, 0x00, 0xC0, 0xFF,
                         0x01, 0x80, 0x00, 0x3F};
    HBITMAP monoBitmap = CreateBitmap(18, 2, 1, 1, mono);
    ASSERT_TRUE(monoBitmap);
    BITMAP info{};
    ASSERT_EQ(GetObject(monoBitmap, sizeof info, &info), static_cast<SHORT>(sizeof info));
    EXPECT_EQ(info.bmWidth, 18);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmWidthBytes, 4);
    EXPECT_EQ(info.bmBitsPixel, 1);

    HDC memory = CreateCompatibleDC(screen_);
    HGDIOBJ before = SelectObject(memory, monoBitmap);
    whiten();
    ASSERT_TRUE(BitBlt(screen_, 10, 10, 18, 2, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(picture(10, 10, 19, 3),
              (Picture{".#.#############...", "#######..#########.", "..................."}));

    const std::uint32_t colour[] = {0x100000, 0xFF0000, 0x000000, 0x200000};
    HBITMAP colourBitmap = CreateBitmap(2, 2, 1, 32, colour);
    ASSERT_TRUE(colourBitmap);
    SelectObject(memory, colourBitmap);
    whiten();
    ASSERT_TRUE(BitBlt(screen_, 10, 10, 2, 2, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(picture(10, 10, 3, 3), (Picture{"ap.", "#b.", "..."}));
    SelectObject(memory, before);
    DeleteDC(memory);
    EXPECT_TRUE(DeleteObject(monoBitmap));
    EXPECT_TRUE(DeleteObject(colourBitmap));

    EXPECT_FALSE(CreateBitmap(4, 4, 2, 1, nullptr));   // two planes
    EXPECT_FALSE(CreateBitmap(4, 4, 1, 8, nullptr));   // a palette format
    EXPECT_FALSE(CreateBitmap(4, -1, 1, 32, nullptr));
}

// A copy within one surface whose source and destination overlap copies the source as it was
// before the copy, whichever way it moves.
TEST_F(BlitTest, AnOverlappingCopyWithinOneSurfaceKeepsItsSource) {
    struct Case {
        const char* what;
        SHORT x, y;  // where the 4 x 4 block at (11, 11) goes
        Picture expected;  // the screen from (10, 10), 6 rows
    };
    const Case cases[] = {
        {"down and right", 12, 12, {"......", ".abcd.", ".eabcd", ".iefgh", ".mijkl", "..mnop"}},
        {"up and left", 10, 10, {"abcd..", "efghd.", "ijklh.", "mnopl.", ".mnop.", "......"}},
        {"right on its rows", 13, 11, {".......", ".ababcd", ".efefgh", ".ijijkl", ".mnmnop", "......."}},
        {"left on its rows", 10, 11, {"......", "abcdd.", "efghh.", "ijkll.", "mnopp.", "......"}},
        {"down in its columns", 11, 13, {"......", ".abcd.", ".efgh.", ".abcd.", ".efgh.", ".ijkl."}},
        {"up in its columns", 11, 10, {".abcd.", ".efgh.", ".ijkl.", ".mnop.", ".mnop.", "......"}},
    };
    for (const Case& c : cases) {
        whiten();
        ASSERT_TRUE(BitBlt(screen_, 11, 11, 4, 4, source_, 0, 0, SRCCOPY));
        ASSERT_TRUE(BitBlt(screen_, c.x, c.y, 4, 4, screen_, 11, 11, SRCCOPY));
        EXPECT_EQ(picture(10, 10, static_cast<int>(c.expected[0].size()), 6), c.expected) << c.what;
    }
}

// Between monochrome and colour, SRCCOPY goes by the contexts' colours: into colour, a set bit
// (white) becomes the destination's background colour and a clear one its text colour; into
// monochrome, a pixel of the source's background colour becomes white (1) and every other
// black (0).
TEST_F(BlitTest, MonochromeAndColourMeetThroughTheContextsColours) {
    const BYTE bits[] = {0x80, 0x00};  // 2 x 1: bit 0 set, bit 1 clear
    HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
    HDC monoDc = CreateCompatibleDC(screen_);
    HGDIOBJ monoBefore = SelectObject(monoDc, mono);
    HBITMAP colour = CreateBitmap(2, 1, 1, 32, nullptr);
    HDC colourDc = CreateCompatibleDC(screen_);
    HGDIOBJ colourBefore = SelectObject(colourDc, colour);
    SetTextColor(colourDc, RGB(255, 0, 0));
    SetBkColor(colourDc, RGB(0, 0, 255));
    SetTextColor(monoDc, RGB(0, 255, 0));  // the source's own colours play no part
    SetBkColor(monoDc, RGB(0, 255, 0));
    ASSERT_TRUE(BitBlt(colourDc, 0, 0, 2, 1, monoDc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(colourDc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(colourDc, 1, 0), RGB(255, 0, 0));
    // And onto the screen with its default colours: black text on white.
    whiten();
    ASSERT_TRUE(BitBlt(screen_, 10, 10, 2, 1, monoDc, 0, 0, SRCCOPY));
    EXPECT_EQ(picture(10, 10, 3, 1), (Picture{".#."}));

    // Colour to monochrome: the source's background colour, and only it, is white.
    const std::uint32_t pixels[] = {0x0000FF, 0xFFFFFF, 0xFF0000, 0x000000};
    HBITMAP four = CreateBitmap(4, 1, 1, 32, pixels);
    HBITMAP monoFour = CreateBitmap(4, 1, 1, 1, nullptr);
    SelectObject(colourDc, four);
    SelectObject(monoDc, monoFour);
    SetBkColor(colourDc, RGB(0, 0, 255));
    ASSERT_TRUE(BitBlt(monoDc, 0, 0, 4, 1, colourDc, 0, 0, SRCCOPY));
    const COLORREF expected[] = {RGB(255, 255, 255), 0, 0, 0};
    for (SHORT x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(monoDc, x, 0), expected[x]) << x;
    SetBkColor(colourDc, RGB(255, 255, 255));
    ASSERT_TRUE(BitBlt(monoDc, 0, 0, 4, 1, colourDc, 0, 0, SRCCOPY));
    const COLORREF expectedWhite[] = {0, RGB(255, 255, 255), 0, 0};
    for (SHORT x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(monoDc, x, 0), expectedWhite[x]) << x;

    SelectObject(monoDc, monoBefore);
    SelectObject(colourDc, colourBefore);
    DeleteDC(monoDc);
    DeleteDC(colourDc);
    for (HBITMAP b : {mono, colour, four, monoFour}) EXPECT_TRUE(DeleteObject(b));
}

// A bitmap compatible with a memory context that holds its first 1 x 1 monochrome bitmap is
// monochrome; one compatible with the screen, or with a context holding a colour bitmap, has
// the screen's format. A zero size gives that stock 1 x 1 monochrome bitmap.
TEST_F(BlitTest, CompatibleBitmapsTakeTheFormatOfTheContextsBitmap) {
    HDC memory = CreateCompatibleDC(screen_);
    struct Case {
        HDC dc;
        SHORT width;
        BYTE bitsPixel;
        SHORT widthBytes;
    } cases[] = {{memory, 1, 1, 2}, {memory, 10, 1, 2}, {memory, 17, 1, 4},
                 {screen_, 1, 32, 4}, {screen_, 10, 32, 40}, {source_, 10, 32, 40}};
    for (const Case& c : cases) {
        HBITMAP made = CreateCompatibleBitmap(c.dc, c.width, 3);
        ASSERT_TRUE(made) << c.width;
        BITMAP bm{};
        GetObject(made, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, c.width);
        EXPECT_EQ(bm.bmHeight, 3);
        EXPECT_EQ(bm.bmBitsPixel, c.bitsPixel) << c.width;
        EXPECT_EQ(bm.bmWidthBytes, c.widthBytes) << c.width;
        EXPECT_TRUE(DeleteObject(made));
    }
    // The stock bitmap, the one a new memory context holds: SelectObject gives it back.
    HBITMAP other = CreateBitmap(2, 2, 1, 32, nullptr);
    HBITMAP stock = SelectObject(memory, other);
    ASSERT_TRUE(stock);
    SelectObject(memory, stock);
    EXPECT_TRUE(DeleteObject(other));
    for (HBITMAP zero : {CreateCompatibleBitmap(screen_, 0, 5), CreateCompatibleBitmap(memory, 5, 0),
                         CreateCompatibleBitmap(screen_, 0, 0), CreateBitmap(0, 4, 1, 1, nullptr),
                         CreateBitmap(4, 0, 1, 32, nullptr)}) {
        EXPECT_EQ(zero, stock);
        BITMAP bm{};
        GetObject(zero, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 1);
        EXPECT_EQ(bm.bmHeight, 1);
        EXPECT_EQ(bm.bmBitsPixel, 1);
        EXPECT_FALSE(DeleteObject(zero));  // stock objects stay
    }
    EXPECT_FALSE(CreateCompatibleBitmap(screen_, -1, 5));

    // CreateDIBitmap on that context: a monochrome bitmap, dark colours black and light ones
    // white.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[2];
    } info{};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = 10;
    info.h.biHeight = 1;
    info.h.biPlanes = 1;
    info.h.biBitCount = 24;
    const BYTE row[32] = {0, 0, 0, 255, 255, 255, 0, 0, 200, 220, 220, 220, 20, 20, 20};  // BGR
    HBITMAP dib = CreateDIBitmap(memory, &info.h, CBM_INIT, row, reinterpret_cast<const BITMAPINFO*>(&info),
                                 DIB_RGB_COLORS);
    ASSERT_TRUE(dib);
    BITMAP bm{};
    GetObject(dib, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidthBytes, 2);
    HDC look = CreateCompatibleDC(screen_);
    HGDIOBJ lookBefore = SelectObject(look, dib);
    const COLORREF shades[] = {0, RGB(255, 255, 255), 0, RGB(255, 255, 255), 0};
    for (SHORT x = 0; x < 5; ++x) EXPECT_EQ(GetPixel(look, x, 0), shades[x]) << x;
    SelectObject(look, lookBefore);
    DeleteDC(look);
    EXPECT_TRUE(DeleteObject(dib));
    HBITMAP blank = CreateDIBitmap(memory, &info.h, 0, nullptr, nullptr, 0);
    ASSERT_TRUE(blank);
    GetObject(blank, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_TRUE(DeleteObject(blank));
    // On the screen's context it has the screen's format.
    HBITMAP screenDib = CreateDIBitmap(screen_, &info.h, CBM_INIT, row, reinterpret_cast<const BITMAPINFO*>(&info),
                                       DIB_RGB_COLORS);
    GetObject(screenDib, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_TRUE(DeleteObject(screenDib));
    DeleteDC(memory);
}

}  // namespace
}  // namespace zanto::test
