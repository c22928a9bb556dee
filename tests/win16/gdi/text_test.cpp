// Text in the system font: glyph cells, extents, modes, clipping and alignment of GDI's text
// output, USER's DrawText with its line breaking and mnemonics, and DrawIcon.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <optional>
#include <algorithm>

#include "gdi/gdi.h"
#include "gdi/glyphs.h"
#include "host/platform.h"
#include "common/cp932.h"
#include "support/layer_fixture.h"
#include "user/icon.h"
#include "user/mnemonic.h"
#include "user/text_layout.h"
#include "win16/windows.h"

namespace zanto::test {
namespace {

using namespace win16;

// The three colours are pairwise different, so a pixel read back tells whether it was hit by a
// glyph, by its background or by nothing. A test that sets other colours can no longer read its
// result through Row, which knows just these.
constexpr COLORREF kInk = RGB(255, 0, 0);
constexpr COLORREF kPaper = RGB(0, 0, 255);
constexpr COLORREF kGround = RGB(0, 128, 0);  // what the screen holds before the text

// CP932 bytes of UTF-8 text (the tests are written in UTF-8).
std::string Sjis(std::string_view utf8) { return win16::Utf8ToCp932(utf8).value(); }

// Draws through the emulated GDI and USER calls on a DC of the whole screen, then reads the result
// straight from the host's framebuffer, so that what is checked does not depend on GetPixel. Many
// tests draw an expected picture with TextOut further right and compare the two blocks.
class GdiTextTest : public LayerTest {
protected:
    // The ground is laid before the colours are set, and every probe for an untouched pixel relies
    // on it. If no DC comes back, the fatal assertion ends SetUp and GoogleTest skips the test's
    // body.
    void SetUp() override {
        LayerTest::SetUp();
        dc = GetDC(HWND());
        ASSERT_TRUE(dc);
        Ground({0, 0, 640, 480});
        SetTextColor(dc, kInk);
        SetBkColor(dc, kPaper);
    }
    // The DC goes back before the base fixture takes its layer down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        ReleaseDC(HWND(), dc);
        LayerTest::TearDown();
    }
    // The right and bottom edges are exclusive: {0, 0, 640, 480} covers x 0 to 639 and y 0 to 479.
    // Tests call it again between cases, because ink left by one case would count as touched in
    // the next. The brush lives just for the one fill.
    void Ground(RECT r) {
        HBRUSH brush = CreateSolidBrush(kGround);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    // There is no bounds check, so the point must lie on the screen; callers that probe near an
    // edge have to test first. Rows follow one another without a gap: on a screen 640 wide, (3, 4)
    // is pixel 4 * 640 + 3 = 2563.
    static COLORREF At(int x, int y) {
        const host::Framebuffer& fb = host::Screen();
        return gdi::ColorOf(fb.pixels[static_cast<std::size_t>(y) * fb.width + x]);
    }
    // A row of the screen as '#' (ink), '.' (paper) and ' ' (untouched).
    static std::string Row(int x, int y, int width) {
        std::string row;
        for (int i = 0; i < width; ++i) {
            COLORREF c = At(x + i, y);
            // Any fourth colour becomes '?', which no expected row contains, so a wrongly mixed
            // colour fails the comparison instead of passing for ink or paper.
            row += c == kInk ? '#' : c == kPaper ? '.' : c == kGround ? ' ' : '?';
        }
        return row;
    }
    // How far right from x the text touched the screen in the rows y to y + 15, looking up to
    // x = end.
    static int TouchedWidth(int x, int y, int end = 640) {
        // Starting from x makes an untouched stretch give 0. Paper counts as touched just like
        // ink, so with an opaque background the result is the width of the cells and not of the
        // strokes: a single 'A' at x = 8 touches up to pixel 15, right becomes 16 and the width is
        // 8. Gaps further left go unnoticed.
        int right = x;
        for (int row = y; row < y + 16; ++row)
            for (int i = x; i < end; ++i)
                if (At(i, row) != kGround) right = std::max(right, i + 1);
        return right - x;
    }
    // The length is passed explicitly, so zero bytes and lone lead bytes reach TextOut. A failed
    // assertion here returns from this helper alone; the calling test goes on.
    void Out(int x, int y, const std::string& text) {
        ASSERT_TRUE(TextOut(dc, static_cast<SHORT>(x), static_cast<SHORT>(y), text.data(),
                            static_cast<SHORT>(text.size())));
    }
    // Tests that spell out the pixels of Japanese glyphs ask this first and skip otherwise:
    // without the font file, characters outside ASCII are drawn as boxes. Tests that compare one
    // drawing with another need no such check.
    static bool HaveUnifont() { return gdi::GlyphSet::System().fromFile(); }
    // Whether the screen holds the same pixels in a w x h block at (ax, ay) as at (bx, by),
    // rows `skipRow` aside (-1: none).
    static bool SameBlock(int ax, int ay, int bx, int by, int w, int h, int skipRow = -1) {
        // skipRow counts from the top of the block, not of the screen. Mnemonic tests use it to
        // leave out the underline's row, which they then check pixel by pixel.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (y != skipRow && At(ax + x, ay + y) != At(bx + x, by + y)) return false;
        return true;
    }
    // The rectangle is taken by value, so whatever DrawText writes into it is lost to the caller.
    // Tests that look at the rectangle after DT_CALCRECT call DrawText themselves.
    SHORT Draw(const std::string& text, RECT r, UINT format) {
        return DrawText(dc, text.data(), static_cast<SHORT>(text.size()), &r, format);
    }

    HDC dc;
};

// The row counts from 0 at the top of the 16-row cell, and the pixel string must be exactly as
// long as the width, since Row returns one character per pixel.
struct GlyphCase {
    const char* name;
    std::string text;  // CP932
    int width;
    int row;
    const char* pixels;  // that row of the cell
};

// One telling row per glyph is enough to catch a wrong glyph, a shifted one or a mirrored one. The
// two box characters show the fallback for codes without a glyph: a full cell for a double-byte
// code, a half cell for a single byte.
TEST_F(GdiTextTest, CharactersLandInCellsOfTheirWidthWithTheirGlyph) {
    if (!HaveUnifont()) GTEST_SKIP() << "no /usr/share/unifont/unifont_jp.hex";
    const GlyphCase cases[] = {
        {"ASCII A", "A", 8, 9, ".######."},
        {"ASCII g descends", "g", 8, 15, "..####.."},
        {"hiragana a", Sjis("あ"), 16, 4, "...######......."},
        {"kanji ji", Sjis("時"), 16, 8, ".#..#.##########"},
        {"half-width ka", Sjis("ｶ"), 8, 4, ".#######"},
        {"narrow glyph centred", Sjis("§"), 16, 4, "......####......"},
        {"unassigned double byte: a box", "\x85\x40", 16, 2, ".##############."},
        {"unassigned double byte: its sides", "\x85\x40", 16, 7, ".#............#."},
        {"control code: a half box", "\x01", 8, 7, ".#....#."},
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing 64 x 32 pixels is enough: the widest cell ends at x = 24 and its last row is
        // 23.
        Ground({0, 0, 64, 32});
        Out(8, 8, c.text);
        EXPECT_EQ(TouchedWidth(8, 8), c.width);
        EXPECT_EQ(Row(8, 8 + c.row, c.width), c.pixels);
        // The cell covers x from 8 and y from 8 to 23, so these probes sit directly left of it,
        // above it and below it.
        EXPECT_EQ(At(7, 8), kGround);
        EXPECT_EQ(At(8, 7), kGround);
        EXPECT_EQ(At(8, 24), kGround);
    }
}

// The cells are 8, 16 and 8 pixels wide, so the characters start at x = 0, 8 and 24 and the text
// ends at 32. An advance counted wrongly for one of them would shift all that follow.
TEST_F(GdiTextTest, MixedTextSitsSideBySide) {
    if (!HaveUnifont()) GTEST_SKIP() << "no /usr/share/unifont/unifont_jp.hex";
    Out(0, 0, Sjis("Aあｶ"));
    EXPECT_EQ(TouchedWidth(0, 0), 32);
    EXPECT_EQ(Row(0, 9, 8), ".######.");           // A
    EXPECT_EQ(Row(8, 4, 16), "...######.......");   // あ
    EXPECT_EQ(Row(24, 4, 8), ".#######");           // ｶ
}

// A double-byte character is two bytes and 16 pixels, hence 8 per byte. A lead byte whose trail
// lies beyond the count adds nothing: three bytes of a text of two kana give 16, not 24. The
// height is 16 even for an empty text or a negative count.
TEST_F(GdiTextTest, TextExtentCountsEightPerByteAndNeverHalfACharacter) {
    const struct {
        const char* name;
        std::string text;
        SHORT count;
        int width;
    } cases[] = {
        {"ASCII", "Hello", 5, 40},
        {"mixed", Sjis("時間 5 分ｶﾅ"), 11, 16 * 3 + 8 * 5},
        {"count shorter than the text", "Hello", 2, 16},
        {"trail bytes that look like ASCII", "\x83\x41\x83\x5C", 4, 32},  // アソ
        {"a lone lead byte at the end", "A\x82", 2, 8},
        {"a count that cuts a character", Sjis("あい"), 3, 16},
        {"a zero byte is a character too", std::string("A\0B", 3), 3, 24},
        {"nothing", "", 0, 0},
        {"a negative count", "abc", -3, 0},
    };
    // The older call packs width and height into one DWORD, the newer one fills a SIZE; both must
    // agree for every case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD extent = GetTextExtent(dc, c.text.data(), c.count);
        EXPECT_EQ(LOWORD(extent), c.width);
        EXPECT_EQ(HIWORD(extent), 16);
        SIZE size;
        ASSERT_TRUE(GetTextExtentPoint(dc, c.text.data(), c.count, &size));
        EXPECT_EQ(size.cx, c.width);
        EXPECT_EQ(size.cy, 16);
    }
    // Without a DC even the height is 0, unlike the empty text above, which still reports 16.
    EXPECT_EQ(GetTextExtent(HDC(), "A", 1), 0u);
}

// Drawing must agree with the extent: the cut character takes no cell and leaves no box, so the
// touched width stays at the 8 pixels of the 'A'. With its trail byte the same text is 8 + 16 = 24
// wide.
TEST_F(GdiTextTest, ALoneLeadByteDrawsNothing) {
    Out(0, 0, "A\x82");
    EXPECT_EQ(TouchedWidth(0, 0), 8);
    // The same lead byte with its trail is a whole character.
    Ground({0, 0, 64, 16});
    Out(0, 0, "A\x82\xA0");
    EXPECT_EQ(TouchedWidth(0, 0), 24);
}

// Two pixels of the 'A' cell suffice: its corner is background and column 3 of row 4 is part of
// the letter. The second 'A' stands at x = 20, so the same two pixels are at 20 and 23, on ground
// not yet drawn on.
TEST_F(GdiTextTest, OpaqueFillsTheCellsAndTransparentLeavesThem) {
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    Out(0, 0, "A");
    EXPECT_EQ(At(0, 0), kPaper);
    EXPECT_EQ(At(3, 4), kInk);

    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    Out(20, 0, "A");
    EXPECT_EQ(At(20, 0), kGround);
    EXPECT_EQ(At(23, 4), kInk);
    // SetBkMode returns the previous mode, which is never 0 here, so 0 can stand for failure.
    EXPECT_EQ(SetBkMode(dc, 7), 0);  // no such mode: nothing changes
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
}

// Each setter returns the colour it replaces, which at first is the one SetUp chose. The letter
// drawn at the end shows that output takes the new colours and does not merely store them.
TEST_F(GdiTextTest, ColoursAreKeptAndReturned) {
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), kInk);
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(4, 5, 6)), kPaper);
    EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
    Out(0, 0, "A");
    EXPECT_EQ(At(0, 0), RGB(4, 5, 6));
    EXPECT_EQ(At(3, 4), RGB(1, 2, 3));
}

// Leaves every message to the default handling, so the window class has the procedure it needs and
// the test's window adds no behaviour of its own.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// The popup has no frame, so its client area begins at the window's corner, (100, 50) on the
// screen. The text at (8, 10) therefore starts at (108, 60), and the window's edges lie at x = 120
// and y = 70.
TEST_F(GdiTextTest, TextStopsAtTheWindowEdge) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "TextTestWindow";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND window = CreateWindow("TextTestWindow", "", WS_POPUP | WS_VISIBLE, 100, 50, 20, 20, HWND(),
                               HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(window);
    // Laid after the window is created and through the screen's DC, so it also covers whatever the
    // window painted when it appeared; the probes on both sides of the edge then start from the
    // same colour.
    Ground({0, 0, 640, 480});
    HDC wdc = GetDC(window);
    ASSERT_TRUE(wdc);
    // Text colours belong to a DC, so those SetUp gave to the screen's DC do not apply to this
    // one.
    SetTextColor(wdc, kInk);
    SetBkColor(wdc, kPaper);
    // Three characters from x = 8: the edge at 20 cuts the second, the third lies beyond it.
    ASSERT_TRUE(TextOut(wdc, 8, 10, "AAA", 3));
    ReleaseDC(window, wdc);
    EXPECT_EQ(At(100 + 19, 50 + 10), kPaper);
    EXPECT_EQ(At(100 + 20, 50 + 10), kGround);
    EXPECT_EQ(At(100 + 8, 50 + 19), kPaper);
    EXPECT_EQ(At(100 + 8, 50 + 20), kGround);
    EXPECT_EQ(Row(100 + 16, 50 + 10 + 9, 8), ".###    ");  // the left half of the second 'A'
    DestroyWindow(window);
}

// The text starts above the bitmap and runs past its right side: at y = -6 the cell's row 6 lands
// on the bitmap's row 0, and the 'B' would begin at x = 14 in a bitmap 12 wide. The results are
// read with GetPixel because At sees just the screen.
TEST_F(GdiTextTest, TextIntoAMemoryBitmapStaysInsideIt) {
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 12, 10);
    HBITMAP old = SelectObject(memory, bitmap);
    SetTextColor(memory, kInk);
    SetBkColor(memory, kPaper);
    ASSERT_TRUE(TextOut(memory, 6, -6, "AB", 2));
    EXPECT_EQ(GetPixel(memory, 6, 0), kPaper);
    EXPECT_EQ(GetPixel(memory, 5, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(memory, 7, 3), kInk);  // row 9 of the 'A': .######.
    // The old bitmap goes back in before the new one is deleted, since a GDI object must not be
    // deleted while a DC holds it.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// The rectangle spans x 10 to 29 and y 10 to 19, while the three cells span x 14 to 37 and y 8 to
// 23. They overlap just in part, so filling and clipping can be told apart for each combination of
// the two flags.
TEST_F(GdiTextTest, ExtTextOutFillsAndClipsToItsRectangle) {
    RECT r{10, 10, 30, 20};
    ASSERT_TRUE(ExtTextOut(dc, 14, 8, ETO_OPAQUE | ETO_CLIPPED, &r, "AAA", 3, nullptr));
    EXPECT_EQ(At(10, 10), kPaper);  // filled though no character is there
    EXPECT_EQ(At(29, 19), kPaper);
    EXPECT_EQ(At(30, 12), kGround);
    EXPECT_EQ(At(14, 9), kGround);  // the cells begin above the rectangle
    // Column 1 of row 9 of the first 'A', the row that reads .######.
    EXPECT_EQ(At(14 + 1, 8 + 9), kInk);

    Ground({0, 0, 64, 40});
    // Without ETO_OPAQUE the rectangle itself is not filled, so its corner keeps the ground; the
    // cells inside still get paper, because that comes from the DC's background mode.
    ASSERT_TRUE(ExtTextOut(dc, 14, 8, ETO_CLIPPED, &r, "AAA", 3, nullptr));
    EXPECT_EQ(At(10, 10), kGround);
    EXPECT_EQ(At(14, 10), kPaper);
    EXPECT_EQ(At(14, 9), kGround);
    EXPECT_EQ(At(30, 10), kGround);

    Ground({0, 0, 64, 40});
    ASSERT_TRUE(ExtTextOut(dc, 14, 8, ETO_OPAQUE, &r, "AAA", 3, nullptr));
    EXPECT_EQ(At(10, 10), kPaper);
    EXPECT_EQ(At(14, 9), kPaper);    // not clipped: the cells show above
    // The last column of the third cell: 14 + 3 * 8 - 1 = 37, well right of the rectangle.
    EXPECT_EQ(At(37, 8), kPaper);
}

// The advances are given per byte, not per character, so the array must have as many entries as
// the text has bytes. The starts are 0, 10 and 10 + 20 + 0 = 30, and the end is 30 + 8 = 38.
TEST_F(GdiTextTest, ExtTextOutSpacesCharactersByItsAdvances) {
    const std::string text = "A" + Sjis("あ") + "A";
    const SHORT dx[] = {10, 20, 0, 8};  // the double-byte character moves on by 20 + 0
    ASSERT_TRUE(ExtTextOut(dc, 0, 0, 0, nullptr, text.data(), static_cast<UINT>(text.size()), dx));
    EXPECT_EQ(TouchedWidth(0, 0), 38);
    EXPECT_EQ(Row(30, 9, 8), ".######.");
    EXPECT_EQ(Row(8, 9, 2), "..");  // the gap after the first 'A' is background too
}

// For a 16 x 16 text the point (100, 100) moves left by 16 for right and by 8 for centre. Bottom
// moves up by the full 16, baseline by the ascent of 14, which gives 86.
TEST_F(GdiTextTest, AlignmentMovesTheReferencePoint) {
    const struct {
        const char* name;
        UINT align;
        int left, top;  // where the cell of "AB" (16 x 16) lands for the point (100, 100)
    } cases[] = {
        {"left top", TA_LEFT | TA_TOP, 100, 100},
        {"right", TA_RIGHT | TA_TOP, 84, 100},
        {"centre", TA_CENTER | TA_TOP, 92, 100},
        {"bottom", TA_LEFT | TA_BOTTOM, 100, 84},
        {"baseline", TA_LEFT | TA_BASELINE, 100, 86},
        {"centre baseline", TA_CENTER | TA_BASELINE, 92, 86},
    };
    UINT previous = GetTextAlign(dc);
    EXPECT_EQ(previous, TA_LEFT | TA_TOP);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ground({0, 0, 640, 480});
        // SetTextAlign returns the alignment it replaces, so each case also checks that the one
        // before it was kept.
        EXPECT_EQ(SetTextAlign(dc, c.align), previous);
        previous = c.align;
        Out(100, 100, "AB");
        // Two opposite corners must be paper and the four pixels just outside the block must be
        // ground, which pins the block to exactly one position.
        EXPECT_EQ(At(c.left, c.top), kPaper);
        EXPECT_EQ(At(c.left + 15, c.top + 15), kPaper);
        EXPECT_EQ(At(c.left - 1, c.top), kGround);
        EXPECT_EQ(At(c.left, c.top - 1), kGround);
        EXPECT_EQ(At(c.left + 16, c.top + 15), kGround);
        EXPECT_EQ(At(c.left, c.top + 16), kGround);
    }
}

// Ascent and descent add up to the height, 14 + 2 = 16, and the other tests lean on these numbers:
// baseline alignment on the ascent, cell widths on the 8 and 16.
TEST_F(GdiTextTest, MetricsAreThoseOfTheJapaneseSystemFont) {
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAscent, 14);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmMaxCharWidth, 16);
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
    EXPECT_FALSE(GetTextMetrics(HDC(), &tm));
}

// Whatever size, weight or face is asked for, the font reports 16 x 8 and measures like the system
// font, so "AB" stays 16 wide. Each font is still an object of its own, with a handle to select
// and delete.
TEST_F(GdiTextTest, CreatedFontsAreTheSystemFont) {
    LOGFONT want{};
    want.lfHeight = 40;
    want.lfWeight = FW_BOLD;
    HFONT fonts[] = {CreateFontIndirect(&want),
                     CreateFont(24, 12, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "Mincho")};
    for (HFONT font : fonts) {
        ASSERT_TRUE(font);
        LOGFONT got{};
        ASSERT_EQ(GetObject(font, sizeof got, &got), static_cast<SHORT>(sizeof got));
        EXPECT_EQ(got.lfHeight, 16);
        EXPECT_EQ(got.lfWidth, 8);
        EXPECT_EQ(got.lfCharSet, SHIFTJIS_CHARSET);
        HFONT old = SelectObject(dc, font);
        EXPECT_EQ(old, HFONT(GetStockObject(SYSTEM_FONT)));
        EXPECT_EQ(LOWORD(GetTextExtent(dc, "AB", 2)), 16);
        // The refused deletion must leave the font intact: the same handle is deleted successfully
        // once the old font is selected again.
        EXPECT_FALSE(DeleteObject(font));  // still selected
        SelectObject(dc, old);
        EXPECT_TRUE(DeleteObject(font));
    }
}

// ---- DrawText ------------------------------------------------------------------------------

TEST_F(GdiTextTest, DrawTextPlacesASingleLineInItsRectangle) {
    // In the rectangle of 100 x 40, centring gives (100 - 16) / 2 = 42 and (40 - 16) / 2 = 12 as
    // offsets. The returned height runs from the rectangle's top to the text's bottom, not just
    // over the text: 12 + 16 = 28 when centred vertically and 24 + 16 = 40 at the bottom.
    const struct {
        const char* name;
        UINT format;
        int left, top;  // of "AB" in the rectangle (100, 100)-(200, 140)
        SHORT height;
    } cases[] = {
        {"left top", DT_LEFT | DT_TOP, 100, 100, 16},
        {"centre", DT_CENTER, 142, 100, 16},
        {"right", DT_RIGHT, 184, 100, 16},
        {"vertical centre", DT_VCENTER | DT_CENTER, 142, 112, 28},
        {"bottom right", DT_BOTTOM | DT_RIGHT, 184, 124, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ground({0, 0, 640, 480});
        // DT_SINGLELINE is added to every case because vertical centring and bottom alignment
        // apply to single lines only.
        EXPECT_EQ(Draw("AB", {100, 100, 200, 140}, c.format | DT_SINGLELINE), c.height);
        EXPECT_EQ(At(c.left, c.top), kPaper);
        EXPECT_EQ(At(c.left + 15, c.top + 15), kPaper);
        EXPECT_EQ(At(c.left - 1, c.top), kGround);
        EXPECT_EQ(At(c.left + 16, c.top), kGround);
        EXPECT_EQ(At(c.left, c.top - 1), kGround);
        EXPECT_EQ(At(c.left, c.top + 16), kGround);
    }
}

// Each case: the text, the rectangle's width and the lines DrawText is to make of it.
struct WrapCase {
    const char* name;
    std::string text;
    int width;
    UINT format;
    // The lines as they are drawn: without the blanks at a break and without the line feeds. An
    // empty string still stands for a line of 16 pixels.
    std::vector<std::string> lines;
};

// The expected lines are drawn with TextOut at x = 300 and compared with what DrawText made at x =
// 0, so no glyph pixels need to be known and the font file is not required. For example "ab cd ef"
// in 40 pixels: "ab cd" takes 5 * 8 = 40 and just fits, the next blank is dropped and "ef" goes to
// the second line.
TEST_F(GdiTextTest, DrawTextBreaksLinesAsTextOutWouldDrawThem) {
    const WrapCase cases[] = {
        {"at the last blank that fits", "ab cd ef", 40, DT_WORDBREAK, {"ab cd", "ef"}},
        {"blanks at the break vanish", "ab   cd", 32, DT_WORDBREAK, {"ab", "cd"}},
        {"between kanji", Sjis("時間の間隔"), 40, DT_WORDBREAK, {Sjis("時間"), Sjis("の間"), Sjis("隔")}},
        {"between ASCII and kanji", Sjis("abc時間"), 32, DT_WORDBREAK, {Sjis("abc"), Sjis("時間")}},
        {"a word too long for any line stays whole", "abcdefghij", 32, DT_WORDBREAK | DT_NOCLIP, {"abcdefghij"}},
        {"each word too long on its own line", "line1 line2", 1, DT_WORDBREAK | DT_NOCLIP, {"line1", "line2"}},
        {"each word wider than the line", "line1 line2", 30, DT_WORDBREAK | DT_NOCLIP, {"line1", "line2"}},
        {"a long word between short ones", "ab cdefgh ij", 32, DT_WORDBREAK | DT_NOCLIP, {"ab", "cdefgh", "ij"}},
        {"a long word before kanji", Sjis("abcdef時間"), 32, DT_WORDBREAK | DT_NOCLIP, {"abcdef", Sjis("時間")}},
        {"a long DOS path", "C:\\WINDOWS\\ZANTO\\TRAIN.ZND: no file", 64, DT_WORDBREAK | DT_NOCLIP,
         {"C:\\WINDOWS\\ZANTO\\TRAIN.ZND:", "no file"}},
        {"line feeds and CR LF", "a\nbc\r\nd\re", 100, 0, {"a", "bc", "d", "e"}},
        {"an empty line", "a\n\nb", 100, DT_WORDBREAK, {"a", "", "b"}},
        {"no wrapping without DT_WORDBREAK", "ab cd ef", 24, DT_NOCLIP, {"ab cd ef"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ground({0, 0, 640, 480});
        const SHORT height = static_cast<SHORT>(16 * c.lines.size());
        EXPECT_EQ(Draw(c.text, {0, 0, static_cast<SHORT>(c.width), 200}, c.format), height);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            Out(300, static_cast<int>(16 * i), c.lines[i]);
        // The block reaches 16 rows below the last line, so a surplus line would show. It is 100
        // pixels wide, which leaves the tail of the DOS path (27 characters, 216 pixels) to the
        // width check below.
        EXPECT_TRUE(SameBlock(0, 0, 300, 0, 100, height + 16));

        // The rectangle is one pixel high and does not start at the origin, so the results must
        // come from the text's size and be added to the top left corner.
        RECT r{10, 20, static_cast<SHORT>(10 + c.width), 21};
        EXPECT_EQ(DrawText(dc, c.text.data(), static_cast<SHORT>(c.text.size()), &r, c.format | DT_CALCRECT),
                  height);
        EXPECT_EQ(r.bottom, 20 + height);
        // The rectangle becomes as wide as the widest line, whether that is less or more than the
        // width given: "ab   cd" in 32 pixels shrinks to 16, and "line1 line2" in 1 pixel grows to
        // 40.
        int widest = 0;
        for (const std::string& line : c.lines)
            widest = std::max<int>(widest, LOWORD(GetTextExtent(dc, line.data(), static_cast<SHORT>(line.size()))));
        EXPECT_EQ(r.right, 10 + widest);
    }
}

}  // namespace
}  // namespace zanto::test

namespace win16::user {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of TextLine. It is used when a comparison of lines fails.
void PrintTo(const TextLine& line, std::ostream* out) {
    *out << '{';
    // Going through unsigned char keeps bytes from 0x80 up from turning into negative numbers, and
    // the return to decimal matters for the width printed next.
    for (unsigned char c : line.bytes) *out << "\\x" << std::hex << static_cast<int>(c) << std::dec;
    *out << ", " << line.width << (line.wrapped ? ", wrapped}" : "}");
}
}  // namespace win16::user

namespace zanto::test {
namespace {

// Japanese line breaking: no line begins with a closing bracket, a mark such as 、 or a small
// kana, and none ends with an opening bracket; the character before goes down with it. The
// texts are CP932 bytes (full-width characters 16 pixels wide, half-width ones 8).
TEST(DrawTextLayout, JapaneseLinesNeitherBeginNorEndWithTheForbiddenCharacters) {
    // A width of 0 marks a case without word wrapping. For the first case, the two kana fill the
    // 32 pixels, but the mark that follows may not begin a line, so the second kana moves down
    // with it: lines of 16 and 32 pixels. Where every character is forbidden at the start there is
    // nothing to move, and the line is cut after the two that fit.
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::vector<user::TextLine> lines;
    } cases[] = {
        {"、 does not begin a line", "\x82\xa0\x82\xa2\x81\x41", 32,  // あい、
         {{"\x82\xa0", 16}, {"\x82\xa2\x81\x41", 32}}},
        {"。 neither", "\x82\xa0\x82\xa2\x82\xa4\x81\x42", 48,  // あいう。
         {{"\x82\xa0\x82\xa2", 32}, {"\x82\xa4\x81\x42", 32}}},
        {"」 and 。 go down together", "\x82\xa0\x82\xa2\x81\x76\x81\x42", 48,  // あい」。
         {{"\x82\xa0", 16}, {"\x82\xa2\x81\x76\x81\x42", 48}}},
        {"「 does not end a line", "\x82\xa0\x82\xa2\x81\x75\x82\xa4\x81\x76", 48,  // あい「う」
         {{"\x82\xa0\x82\xa2", 32}, {"\x81\x75\x82\xa4\x81\x76", 48}}},
        {"（ neither", "\x82\xa0\x81\x69\x82\xa2\x81\x6a", 48,  // あ（い）
         {{"\x82\xa0", 16}, {"\x81\x69\x82\xa2\x81\x6a", 48}}},
        {"a small kana does not begin a line", "\x82\xa0\x82\xbf\x82\xe5", 32,  // あちょ
         {{"\x82\xa0", 16}, {"\x82\xbf\x82\xe5", 32}}},
        {"small katakana ッ", "\x83\x41\x83\x4c\x83\x62\x83\x67", 48,  // アキット
         {{"\x83\x41\x83\x4c\x83\x62", 48}, {"\x83\x67", 16}}},
        {"ッ at the edge", "\x83\x41\x83\x4c\x83\x62\x83\x67", 32,
         {{"\x83\x41", 16}, {"\x83\x4c\x83\x62", 32}, {"\x83\x67", 16}}},
        {"ー and ・", "\x83\x66\x81\x5b\x83\x5e\x81\x45\x83\x78\x81\x5b\x83\x58", 48,  // データ・ベース
         {{"\x83\x66\x81\x5b", 32}, {"\x83\x5e\x81\x45", 32}, {"\x83\x78\x81\x5b\x83\x58", 48}}},
        {"？ and ！", "\x96\x7b\x93\x96\x81\x48\x81\x49", 48,  // 本当？！
         {{"\x96\x7b", 16}, {"\x93\x96\x81\x48\x81\x49", 48}}},
        {"half-width ｣", "\x82\xa0\x82\xa2\xa3", 32,  // あい｣
         {{"\x82\xa0", 16}, {"\x82\xa2\xa3", 24}}},
        {"、 after a blank", "\x82\xa0\x82\xa2 \x81\x41", 40,  // あい 、
         {{"\x82\xa0", 16}, {"\x82\xa2 \x81\x41", 40}}},
        {"「 before a blank", "\x82\xa0\x81\x75 \x82\xa2", 40,  // あ「 い
         {{"\x82\xa0", 16}, {"\x81\x75 \x82\xa2", 40}}},
        {"half-width ｢ does not end a line", "\x82\xa0\xa2\x82\xa2", 24,  // あ｢い
         {{"\x82\xa0", 16}, {"\xa2\x82\xa2", 24}}},
        {"a word too wide stays whole with its 、", "abcdefgh\x81\x41\x82\xa0", 32,
         {{"abcdefgh\x81\x41", 80}, {"\x82\xa0", 16}}},
        {"nothing but closers: cut where they stop fitting", "\x81\x76\x81\x76\x81\x76", 32,
         {{"\x81\x76\x81\x76", 32}, {"\x81\x76", 16}}},
        {"kanji break anywhere, as before", "\x8e\x9e\x8a\xd4\x82\xcc\x8a\xd4\x8a\x75", 40,  // 時間の間隔
         {{"\x8e\x9e\x8a\xd4", 32}, {"\x82\xcc\x8a\xd4", 32}, {"\x8a\x75", 16}}},
        {"without DT_WORDBREAK nothing moves", "\x82\xa0\x82\xa2\x81\x41", 0, {{"\x82\xa0\x82\xa2\x81\x41", 48}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unwrapped case still passes 32 to the layout, less than its text's 48 pixels, so an
        // unwanted break would show.
        const UINT format = c.width ? DT_WORDBREAK | DT_NOPREFIX : DT_NOPREFIX;
        std::vector<user::TextLine> expected = c.lines;
        // The flag says that a line came from wrapping and not from a line feed; the first line of
        // a paragraph never has it, hence the start at 1.
        for (std::size_t i = 1; i < expected.size(); ++i) expected[i].wrapped = true;  // one paragraph each
        EXPECT_EQ(user::LayOutText(c.text, c.width ? c.width : 32, format), expected);
    }
}

// A line that begins a paragraph may begin with anything: the rule is the word wrap's.
TEST(DrawTextLayout, OnlyWrappedLinesKeepTheRule) {
    // Three paragraphs, of which just the last is too wide at 48 pixels and wraps, so its second
    // line alone is flagged. The second paragraph keeps its leading mark although a wrapped line
    // could not begin with it.
    const std::vector<user::TextLine> expected = {
        {"\x82\xa0", 16, false}, {"\x81\x45\x82\xa0", 32, false}, {"\x82\xa0", 16, false},
        {"\x82\xa2\x81\x41", 32, true}};  // あ / ・あ / あ / い、
    EXPECT_EQ(user::LayOutText("\x82\xa0\r\n\x81\x45\x82\xa0\r\n\x82\xa0\x82\xa2\x81\x41", 32, DT_WORDBREAK),
              expected);
}

// DT_CALCRECT with words wider than the rectangle: each on a line of its own, uncut, and the
// rectangle as wide as the widest word.
TEST_F(GdiTextTest, DrawTextWidensTheRectangleToTheWidestWord) {
    // Each word is 5 * 8 = 40 wide and both with the blank 88. Below 88 there are two lines and
    // the right edge is 10 + 40 = 50, even where the width given was 1; at exactly 88 everything
    // fits on one line and the edge is 98.
    struct Case {
        SHORT width;
        SHORT height, right;
    } cases[] = {{1, 32, 50}, {30, 32, 50}, {40, 32, 50}, {88, 16, 98}};
    for (const Case& c : cases) {
        RECT r{10, 20, static_cast<SHORT>(10 + c.width), 21};
        EXPECT_EQ(DrawText(dc, "line1 line2", -1, &r, DT_CALCRECT | DT_WORDBREAK), c.height) << c.width;
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 20);
        EXPECT_EQ(r.right, c.right) << c.width;
        EXPECT_EQ(r.bottom, 20 + c.height) << c.width;
    }
}

// What DrawText draws is the layout's lines.
TEST_F(GdiTextTest, DrawTextDrawsTheLinesOfItsLayout) {
    // Ties the layout tested on its own above to the pixels: if DrawText broke lines in some other
    // way, the kana would stay on the first line.
    const std::string text = "\x82\xa0\x82\xa2\x81\x41";  // あい、 in 32 pixels
    EXPECT_EQ(Draw(text, {0, 0, 32, 200}, DT_WORDBREAK | DT_NOPREFIX), 32);
    Out(300, 0, "\x82\xa0");
    Out(300, 16, "\x82\xa2\x81\x41");
    // The block is 16 pixels wider and 16 rows higher than the two lines, so anything drawn beyond
    // them is caught.
    EXPECT_TRUE(SameBlock(0, 0, 300, 0, 48, 48));
    RECT r{0, 0, 32, 1};
    EXPECT_EQ(DrawText(dc, text.data(), static_cast<SHORT>(text.size()), &r, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT), 32);
    EXPECT_EQ(r.right, 32);
}

// DT_SINGLELINE wins over both the line feed and DT_WORDBREAK. The three characters take 24 pixels
// in a rectangle of 8, and DT_NOCLIP is there to let them all show.
TEST_F(GdiTextTest, DrawTextKeepsASingleLineWhole) {
    EXPECT_EQ(Draw("a\nb", {0, 0, 8, 100}, DT_SINGLELINE | DT_WORDBREAK | DT_NOCLIP), 16);
    EXPECT_EQ(TouchedWidth(0, 0), 24);  // the line feed shows as a character
}

// Left and top stay, while right and bottom follow from the text: 2 * 16 + 3 * 8 = 56 wide and 16
// high. The last check scans the full width of the screen for stray pixels.
TEST_F(GdiTextTest, DrawTextWithCalcRectDrawsNothing) {
    RECT r{5, 5, 6, 6};
    EXPECT_EQ(DrawText(dc, Sjis("時間 ab").c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE), 16);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right, 5 + 56);
    EXPECT_EQ(r.bottom, 5 + 16);
    EXPECT_EQ(TouchedWidth(0, 5), 0);
}

TEST_F(GdiTextTest, DrawTextClipsToItsRectangleUnlessTold) {
    // The height returned is that of the line, 16, although just 10 of its rows are visible in
    // this rectangle.
    EXPECT_EQ(Draw("AAAA", {10, 10, 30, 20}, 0), 16);
    EXPECT_EQ(At(29, 10), kPaper);
    EXPECT_EQ(At(30, 10), kGround);
    EXPECT_EQ(At(10, 20), kGround);
    Ground({0, 0, 640, 480});
    EXPECT_EQ(Draw("AAAA", {10, 10, 30, 20}, DT_NOCLIP), 16);
    // The last pixel of the four unclipped cells: 10 + 4 * 8 - 1 = 41 across and 10 + 15 = 25
    // down.
    EXPECT_EQ(At(41, 25), kPaper);
}

// Tab stops lie 8 average characters apart, 8 * 8 = 64 pixels, so the 'b' starts at 64, and at 364
// in the drawing it is compared with.
TEST_F(GdiTextTest, DrawTextExpandsTabs) {
    EXPECT_EQ(Draw("a\tb", {0, 0, 200, 16}, DT_EXPANDTABS | DT_NOCLIP), 16);
    Out(300, 0, "a");
    Out(364, 0, "b");
    EXPECT_TRUE(SameBlock(0, 0, 300, 0, 8, 16));
    EXPECT_TRUE(SameBlock(64, 0, 364, 0, 8, 16));
}

TEST_F(GdiTextTest, DrawTextTakesTheCountOrTheZeroByte) {
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(DrawText(dc, "abc", -1, &r, DT_CALCRECT), 16);
    EXPECT_EQ(r.right, 24);
    // The rectangle is set afresh because the call before has widened it to 24; otherwise the
    // second result could not be told from a leftover.
    r = {0, 0, 1, 1};
    EXPECT_EQ(DrawText(dc, "abc", 2, &r, DT_CALCRECT), 16);
    EXPECT_EQ(r.right, 16);
    EXPECT_EQ(DrawText(HDC(), "abc", 2, &r, 0), 0);
}

// The underline of a mnemonic lies on the bottom row of the cell.
constexpr int kUnderline = 15;

// The text must look like TextOut's drawing of the shown string in all rows but the last, where
// the underline goes. "&&&X" reads as a pair, which shows one ampersand, and then a marker for the
// X, which is the second cell shown and so underlined from pixel 8.
TEST_F(GdiTextTest, AmpersandsUnderlineOrShowThemselves) {
    const struct {
        const char* name;
        std::string text;
        UINT format;
        std::string shown;   // what TextOut draws the same
        int underlineFrom;   // -1: none
    } cases[] = {
        {"&O underlines the O", "&OK", 0, "OK", 0},
        {"in the middle", "Y&es", 0, "Yes", 8},
        {"&& is an ampersand", "A&&B", 0, "A&B", -1},
        {"&& then a mnemonic", "&&&X", 0, "&X", 8},
        {"no prefixes", "&OK", DT_NOPREFIX, "&OK", -1},
        {"an ampersand at the end", "OK&", 0, "OK", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ground({0, 0, 640, 480});
        EXPECT_EQ(Draw(c.text, {0, 0, 200, 16}, c.format), 16);
        Out(300, 0, c.shown);
        const int width = 8 * static_cast<int>(c.shown.size());
        // The search ends at 300, where the drawing for comparison begins.
        EXPECT_EQ(TouchedWidth(0, 0, 300), width);
        EXPECT_TRUE(SameBlock(0, 0, 300, 0, width, 16, kUnderline));
        for (int x = 0; x < width; ++x) {
            // The line covers the letter's whole cell of 8 pixels. Elsewhere in this row the
            // pixels must equal those of the plain text, since a glyph may have strokes of its own
            // there.
            const bool under = c.underlineFrom >= 0 && x >= c.underlineFrom && x < c.underlineFrom + 8;
            EXPECT_EQ(At(x, kUnderline), under ? kInk : At(300 + x, kUnderline)) << "x = " << x;
        }
    }
}

// The byte 0x1E stands before the letter to underline and 0x1F before the katakana to hide.
// Neither takes a cell, so the marked text must come out as wide as the plain one: five full-width
// characters and four half-width ones, 112 pixels.
TEST_F(GdiTextTest, JapaneseMnemonicMarkersUnderlineTheLetterAndHideTheKatakana) {
    const std::string marked = Sjis("時間の間隔(") + "\x1eT\x1f" + Sjis("ｶ):");
    const std::string plain = Sjis("時間の間隔(T):");
    const int width = LOWORD(GetTextExtent(dc, plain.data(), static_cast<SHORT>(plain.size())));
    ASSERT_EQ(width, 5 * 16 + 4 * 8);
    // DT_NOPREFIX is about ampersands; these marks stay marks.
    EXPECT_EQ(Draw(marked, {0, 0, 300, 16}, DT_NOPREFIX), 16);
    Out(320, 0, plain);
    EXPECT_EQ(TouchedWidth(0, 0, 320), width);  // the katakana takes no cell
    EXPECT_TRUE(SameBlock(0, 0, 320, 0, width, 16, kUnderline));
    const int t = 5 * 16 + 8;  // where the T lies
    for (int x = 0; x < width; ++x) {
        const bool under = x >= t && x < t + 8;
        EXPECT_EQ(At(x, kUnderline), under ? kInk : At(320 + x, kUnderline)) << "x = " << x;
    }
    RECT r{0, 0, 1, 1};
    // Measuring has to leave out the marks and the hidden katakana just as drawing does, or the
    // rectangle would be too wide. This call omits DT_NOPREFIX, which makes no difference to a
    // text without ampersands.
    DrawText(dc, marked.data(), static_cast<SHORT>(marked.size()), &r, DT_CALCRECT);
    EXPECT_EQ(r.right, width);
}

TEST(MnemonicTest, LetterOfAControlText) {
    // The letter comes back in upper case, and a double-byte character after the marker gives
    // none. The text has to be read by character, not by byte: the 0x26 after the lead byte 0x81
    // belongs to it and is no ampersand. In that case the literal is split before the A, which
    // would otherwise be read as another hex digit.
    const struct {
        const char* name;
        std::string text;
        std::optional<char> letter;
    } cases[] = {
        {"ampersand", "&OK", 'O'},
        {"lower case comes up", "Can&cel", 'C'},
        {"a digit", "Level &3", '3'},
        {"the first one counts", "&Yes &No", 'Y'},
        {"double ampersands are none", "Save && Quit", std::nullopt},
        {"after a double ampersand", "A&&&B", 'B'},
        {"Japanese markers", Sjis("時間の間隔(") + "\x1et\x1f" + Sjis("ｶ):"), 'T'},
        {"trail bytes that look like '&' are no marker", "\x81\x26" "A", std::nullopt},
        {"a double-byte mnemonic", "&" + Sjis("時"), std::nullopt},
        {"none", Sjis("パスワード"), std::nullopt},
        {"an ampersand at the end", "OK&", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(user::MnemonicOf(c.text), c.letter);
    }
}

// ---- DrawIcon ------------------------------------------------------------------------------

TEST_F(GdiTextTest, DrawIconPaintsOnlyWhereTheIconIsOpaque) {
    HICON icon = LoadIcon(HINSTANCE(), IDI_HAND);
    // The icon's own pixels and opacity flags serve as the expected picture, so the test depends
    // on the icon's size but not on how it looks.
    const user::Icon* image = user::FindIcon(icon);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, 32);
    ASSERT_EQ(image->height, 32);
    // The icon must have both clear and opaque pixels; with one kind alone, half of the rule would
    // go unchecked.
    std::size_t clear = 0;
    for (bool o : image->opaque) clear += o ? 0 : 1;
    ASSERT_GT(clear, 0u);
    ASSERT_LT(clear, image->opaque.size());

    const struct {
        const char* name;
        int x, y;
    } places[] = {{"inside", 40, 30}, {"over the top left corner", -10, -20}, {"over the bottom right", 620, 460}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        Ground({0, 0, 640, 480});
        EXPECT_TRUE(DrawIcon(dc, static_cast<SHORT>(p.x), static_cast<SHORT>(p.y), icon));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int sx = p.x + x, sy = p.y + y;
                // Parts of the icon beyond the screen cannot be read back, as At does not check
                // its range. At (-10, -20) the first pixel compared is the icon's (10, 20); at
                // (620, 460) just its top left 20 x 20 pixels are.
                if (sx < 0 || sy < 0 || sx >= 640 || sy >= 480) continue;
                const std::size_t i = static_cast<std::size_t>(y * 32 + x);
                // A fatal assertion, so the first wrong pixel ends the test instead of up to 1024
                // being reported one by one.
                ASSERT_EQ(At(sx, sy), image->opaque[i] ? gdi::ColorOf(image->pixels[i]) : kGround)
                    << x << "," << y;
            }
        // The left neighbour exists just for places that begin on the screen.
        if (p.x >= 0) {
            EXPECT_EQ(At(p.x - 1, p.y), kGround);
        }
    }
    // Neither an unknown icon handle nor a missing DC may draw; both are reported as failure.
    EXPECT_FALSE(DrawIcon(dc, 0, 0, HICON(0x7777)));
    EXPECT_FALSE(DrawIcon(HDC(), 0, 0, icon));
}

// Loads a set from a path that does not exist to force the fallback, whatever fonts the machine
// has. The 95 glyphs are the printable ASCII characters from 0x20 to 0x7E; any other character
// must still yield a glyph of the right width, a box.
TEST(GlyphSetTest, WithoutTheFontFileASCIIIsBuiltInAndTheRestAreBoxes) {
    const gdi::GlyphSet fallback = gdi::GlyphSet::Load("/nonexistent/unifont_jp.hex");
    EXPECT_FALSE(fallback.fromFile());
    EXPECT_EQ(fallback.size(), 95u);
    const gdi::Glyph& a = fallback[gdi::CharAt("A", 0)];
    EXPECT_EQ(a.width, 8);
    // A row is 16 bits with the leftmost pixel in the highest bit, and a glyph 8 wide uses the
    // upper byte: 0x7E00 is .######. and 0x4200 is .#....#. For the full-width box, 0x7FFE is its
    // top edge and 0x4002 its two sides.
    EXPECT_EQ(a.rows[9], 0x7E00);
    const gdi::Glyph& kanji = fallback[gdi::CharAt("\x8E\x9E", 0)];
    EXPECT_EQ(kanji.width, 16);
    EXPECT_EQ(kanji.rows[2], 0x7FFE);
    EXPECT_EQ(kanji.rows[7], 0x4002);
    EXPECT_EQ(fallback[gdi::CharAt("\xB6", 0)].rows[7], 0x4200);  // half-width katakana: a half box
    const gdi::GlyphSet& system = gdi::GlyphSet::System();
    // The comparison needs the real font, so on a machine without the file this part is passed
    // over and the checks above still count.
    if (system.fromFile()) {
        // The built-in glyphs are Unifont's own.
        for (char c = 0x20; c < 0x7F; ++c) {
            const std::string one(1, c);
            EXPECT_EQ(fallback[gdi::CharAt(one, 0)].rows, system[gdi::CharAt(one, 0)].rows) << c;
        }
        EXPECT_GT(system.size(), 7000u);
    }
}

}  // namespace
}  // namespace zanto::test
