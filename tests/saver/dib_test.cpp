// The DIB file reader and BitmapFromDib on small files built here, one shape at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dib/dib.h"
#include "gdi/dib_decode.h"
#include "kernel/global.h"
#include "support/layer_fixture.h"

namespace zanto {
namespace {

using namespace win16;

void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<std::uint16_t>(v));
    Put16(s, static_cast<std::uint16_t>(v >> 16));
}

std::string InfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                       std::uint32_t clrUsed = 0, std::uint32_t sizeImage = 0,
                       std::uint32_t compression = BI_RGB, std::uint32_t size = 40) {
    std::string s;
    Put32(s, size);
    Put32(s, static_cast<std::uint32_t>(width));
    Put32(s, static_cast<std::uint32_t>(height));
    Put16(s, 1);
    Put16(s, bitCount);
    Put32(s, compression);
    Put32(s, sizeImage);
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, clrUsed);
    Put32(s, 7);  // biClrImportant, copied as it is
    s.resize(size, '\0');
    return s;
}

std::string CoreHeader(std::int16_t width, std::int16_t height, std::uint16_t bitCount) {
    std::string s;
    Put32(s, 12);
    Put16(s, static_cast<std::uint16_t>(width));
    Put16(s, static_cast<std::uint16_t>(height));
    Put16(s, 1);
    Put16(s, bitCount);
    return s;
}

std::string FileHeader(std::uint32_t offBits) {
    std::string s = "BM";
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, offBits);
    return s;
}

// Entries of `n` colours, `bytes` each: entry i is (blue i, green 2i, red 3i[, 0x55]).
std::string Table(int n, int bytes) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += static_cast<char>(i);
        s += static_cast<char>(2 * i);
        s += static_cast<char>(3 * i);
        if (bytes == 4) s += '\x55';
    }
    return s;
}

std::string Pattern(std::size_t n, int seed = 1) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return s;
}

class DibTest : public test::LayerTest {
protected:
    void TearDown() override {
        EXPECT_EQ(win16::kernel::LiveBlockCount(), blocksAtStart_) << "blocks left allocated";
        test::LayerTest::TearDown();
    }
    void SetUp() override {
        test::LayerTest::SetUp();
        blocksAtStart_ = win16::kernel::LiveBlockCount();
    }

    // Writes the file as C:\PIC.BMP and reads it with OpenDIB; the block's bytes, or nothing.
    std::optional<std::string> Read(const std::string& file) {
        writeFile("pic.bmp", file);
        HGLOBAL hdib = OpenDIB("C:\\PIC.BMP");
        if (!hdib) return std::nullopt;
        EXPECT_EQ(GlobalFlags(hdib) & GMEM_LOCKCOUNT, 0u);
        const char* p = static_cast<const char*>(GlobalLock(hdib));
        std::string bytes(p, GlobalSize(hdib));
        GlobalUnlock(hdib);
        GlobalFree(hdib);
        return bytes;
    }

    static BITMAPINFOHEADER HeaderOf(const std::string& block) {
        BITMAPINFOHEADER bi;
        std::memcpy(&bi, block.data(), sizeof bi);
        return bi;
    }

private:
    std::size_t blocksAtStart_ = 0;
};

// Where the bits come from: right behind the table, or at bfOffBits past a gap; a file without
// its file header is read from its first byte.
TEST_F(DibTest, BitsComeFromBehindTheTableOrFromBfOffBits) {
    const std::string header = InfoHeader(8, 2, 8, 4, 16);
    const std::string table = Table(4, 4);
    const std::string bits = Pattern(16);
    const std::string gap(37, '\xEE');
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"no file header", header + table + bits},
        {"bfOffBits 0", FileHeader(0) + header + table + bits},
        {"bfOffBits exact", FileHeader(14 + 40 + 16) + header + table + bits},
        {"bfOffBits past a gap", FileHeader(14 + 40 + 16 + 37) + header + table + gap + bits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = Read(c.file);
        ASSERT_TRUE(block);
        EXPECT_EQ(*block, header + table + bits);
    }
}

TEST_F(DibTest, CoreHeaderBecomesAnInfoHeaderWithFourByteEntries) {
    const std::string bits = Pattern(4 * 3);  // 3 rows of 3 pixels, padded to 4 bytes
    auto block = Read(FileHeader(0) + CoreHeader(3, -3, 8) + Table(256, 3) + bits);
    ASSERT_TRUE(block);
    BITMAPINFOHEADER bi = HeaderOf(*block);
    EXPECT_EQ(bi.biSize, 40u);
    EXPECT_EQ(bi.biWidth, 3);
    EXPECT_EQ(bi.biHeight, -3);  // widened with its sign
    EXPECT_EQ(bi.biPlanes, 1);
    EXPECT_EQ(bi.biBitCount, 8);
    EXPECT_EQ(bi.biCompression, BI_RGB);
    EXPECT_EQ(bi.biXPelsPerMeter, 0);
    EXPECT_EQ(bi.biClrUsed, 256u);
    EXPECT_EQ(bi.biClrImportant, 256u);
    std::string widened = Table(256, 4);
    for (int i = 0; i < 256; ++i) widened[i * 4 + 3] = '\0';
    EXPECT_EQ(block->substr(40, 1024), widened);
    EXPECT_EQ(block->substr(40 + 1024), bits);
}

// A 24-bit file has no table, with a core header or with biClrUsed 0; 20 colours make a table of
// 20 entries, and the bits are taken from right behind them.
TEST_F(DibTest, TableHasTheColoursTheHeaderCounts) {
    struct Case {
        const char* name;
        std::string head;
        std::size_t tableBytes, bitBytes;
    } cases[] = {
        {"core 24-bit", CoreHeader(4, 4, 24), 0, 48},
        {"info 24-bit", InfoHeader(2, 2, 24), 0, 16},
        {"core 1-bit", CoreHeader(2, 8, 1) + Table(2, 3), 8, 32},
        {"info 4-bit", InfoHeader(2, 2, 4) + Table(16, 4), 64, 8},
        {"info 8-bit, 20 colours", InfoHeader(2, 2, 8, 20) + Table(20, 4), 80, 8},
        {"info 24-bit, 3 colours", InfoHeader(2, 2, 24, 3) + Table(3, 4), 12, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bits = Pattern(c.bitBytes);
        auto block = Read(c.head + bits);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->size(), 40 + c.tableBytes + c.bitBytes);
        EXPECT_EQ(block->substr(40 + c.tableBytes), bits);
        EXPECT_EQ(HeaderOf(*block).biClrUsed, c.tableBytes / 4);
    }
}

TEST_F(DibTest, SizeImageIsComputedOnlyWhenZero) {
    struct Case {
        std::int32_t width, height;
        std::uint16_t bitCount;
        std::uint32_t sizeImage, expect;
    } cases[] = {
        {100, 25, 8, 0, 2500},  // 100-byte rows
        {100, 25, 4, 0, 1300},  // 50 bytes rounded up to 52
        {100, 25, 1, 0, 400},
        {100, 25, 24, 0, 7500},
        {100, 25, 8, 2600, 2600},  // kept as the file says
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bitCount
                                        << " biSizeImage " << c.sizeImage);
        std::string head = InfoHeader(c.width, c.height, c.bitCount, 0, c.sizeImage);
        if (c.bitCount <= 8) head += Table(1 << c.bitCount, 4);
        auto block = Read(head + Pattern(c.expect));
        ASSERT_TRUE(block);
        EXPECT_EQ(HeaderOf(*block).biSizeImage, c.expect);
        EXPECT_EQ(block->size(), head.size() + c.expect);

        // DibInfo completes a header whose fields are still 0, leaving the block as it is.
        BITMAPINFOHEADER raw = HeaderOf(head);
        raw.biSizeImage = 0;
        raw.biClrUsed = 0;
        HGLOBAL hbi = GlobalAlloc(GHND, sizeof raw);
        *static_cast<BITMAPINFOHEADER*>(GlobalLock(hbi)) = raw;
        GlobalUnlock(hbi);
        BITMAPINFOHEADER bi{};
        EXPECT_TRUE(DibInfo(hbi, &bi));
        EXPECT_EQ(bi.biSizeImage, static_cast<DWORD>((c.width * c.bitCount + 31) / 32 * 4 * c.height));
        EXPECT_EQ(bi.biClrUsed, c.bitCount <= 8 ? 1u << c.bitCount : 0u);
        EXPECT_EQ(static_cast<BITMAPINFOHEADER*>(GlobalLock(hbi))->biSizeImage, 0u);
        GlobalUnlock(hbi);
        GlobalFree(hbi);
    }
    BITMAPINFOHEADER bi{};
    EXPECT_FALSE(DibInfo(HGLOBAL(), &bi));
}

TEST_F(DibTest, RefusesWhatItCannotRead) {
    const std::string bits = Pattern(64);
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"108-byte header", FileHeader(0) + InfoHeader(4, 4, 24, 0, 0, BI_RGB, 108) + bits},
        {"124-byte header", FileHeader(0) + InfoHeader(4, 4, 24, 0, 0, BI_RGB, 124) + bits},
        {"64-byte header", InfoHeader(4, 4, 24, 0, 0, BI_RGB, 64) + bits},
        {"16-byte header", InfoHeader(4, 4, 24, 0, 0, BI_RGB, 16) + bits},
        {"13 bytes", std::string("BM") + std::string(11, '\0')},
        {"file header and 39 bytes", FileHeader(0) + InfoHeader(4, 4, 24).substr(0, 39)},
        {"core header in fewer than 40 bytes", CoreHeader(2, 2, 24) + std::string(27, '\0')},
        // Colour tables whose bytes (with room for three masks) would not fit in 16 bits.
        {"16381 colours", InfoHeader(2, 2, 8, 16381) + bits},
        {"65536 colours", InfoHeader(2, 2, 8, 65536) + bits},
        {"305402420 colours", InfoHeader(2, 2, 8, 305402420) + bits},
        // Rows that no block can hold.
        {"32767 x 32767 x 24", InfoHeader(32767, 32767, 24, 0, 16) + bits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Read(c.file));
    }
    EXPECT_FALSE(OpenDIB("C:\\NONE.BMP"));
    EXPECT_FALSE(ReadDibBitmapInfo(HFILE_ERROR));
}

// The largest table that fits: 16380 entries, 65520 bytes.
TEST_F(DibTest, KeepsTheLargestTableThatFits) {
    const std::string table = Table(16380, 4);
    auto block = Read(InfoHeader(2, 2, 8, 16380) + table + Pattern(8));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 40u + 65520 + 8);
    EXPECT_EQ(block->substr(40, 65520), table);
}

// Bits the file lacks stay 0: a file that ends inside its bits, or inside its table.
TEST_F(DibTest, MissingBytesStayZero) {
    const std::string bits = Pattern(2500);
    auto block = Read(FileHeader(0) + InfoHeader(100, 25, 8) + Table(256, 4) + bits.substr(0, 1000));
    ASSERT_TRUE(block);
    ASSERT_EQ(block->size(), 40u + 1024 + 2500);
    EXPECT_EQ(block->substr(40 + 1024, 1000), bits.substr(0, 1000));
    EXPECT_EQ(block->substr(40 + 1024 + 1000), std::string(1500, '\0'));

    block = Read(InfoHeader(2, 2, 8) + Table(100, 4));
    ASSERT_TRUE(block);
    ASSERT_EQ(block->size(), 40u + 1024 + 8);
    EXPECT_EQ(block->substr(40, 400), Table(100, 4));
    EXPECT_EQ(block->substr(440), std::string(1024 - 400 + 8, '\0'));
}

// The bits reserved: never more than the file holds, and never fewer than the rows.
TEST_F(DibTest, BitsReservedFollowTheRowsAndTheFile) {
    const std::string bits = Pattern(7500);  // 100 x 25 x 24
    struct Case {
        const char* name;
        std::uint32_t sizeImage;
        std::size_t fileBits, reserved;
    } cases[] = {
        // An absurd size must neither fail nor wrap the block's length past 32 bits.
        {"0xFFFFFFF0", 0xFFFFFFF0u, 7500, 7500},
        {"0x7EEEEEEE", 0x7EEEEEEEu, 7500, 7500},
        {"larger than the rows, all in the file", 8000, 8000, 8000},
        {"larger than the rows, partly in the file", 9000, 8000, 8000},
        {"smaller than the rows", 100, 7500, 7500},
        {"smaller than the rows, file short", 100, 3000, 7500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string fileBits = Pattern(c.fileBits, 3);
        auto block = Read(InfoHeader(100, 25, 24, 0, c.sizeImage) + fileBits);
        ASSERT_TRUE(block);
        ASSERT_EQ(block->size(), 40 + c.reserved);
        std::string held = block->substr(40);
        EXPECT_EQ(held.substr(0, c.fileBits), fileBits.substr(0, c.reserved));
        EXPECT_EQ(held.substr(std::min(c.fileBits, c.reserved)),
                  std::string(c.reserved - std::min(c.fileBits, c.reserved), '\0'));
        EXPECT_EQ(HeaderOf(*block).biSizeImage, c.sizeImage);  // the header is the file's
    }
}

// A bit-field bitmap keeps its three masks right behind the header, and its bits behind them.
TEST_F(DibTest, BitFieldMasksTravelWithTheTable) {
    std::string masks;
    Put32(masks, 0xF800);
    Put32(masks, 0x07E0);
    Put32(masks, 0x001F);
    const std::string bits = Pattern(8);
    std::string head = InfoHeader(2, 2, 16, 0, 0, BI_BITFIELDS);
    auto block = Read(FileHeader(14 + 40 + 12) + head + masks + bits);
    ASSERT_TRUE(block);
    EXPECT_EQ(*block, head.substr(0, 20) + std::string("\x08\0\0\0", 4) + head.substr(24) + masks + bits);
    BITMAPINFOHEADER bi = HeaderOf(*block);
    EXPECT_EQ(PaletteSize(&bi), 12);
    EXPECT_EQ(DibNumColors(&bi), 0);
}

TEST_F(DibTest, LreadReadsInPiecesAndTellsWhetherAllCame) {
    struct Case {
        std::size_t fileBytes;
        DWORD request, result;
    } cases[] = {
        {32768, 32768, 32768}, {32769, 32769, 32769}, {32768, 32769, 0},
        {70000, 70000, 70000}, {69999, 70000, 0},     {100, 0, 0},
        {65536, 65536, 65536},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.request << " of " << c.fileBytes);
        const std::string bytes = Pattern(c.fileBytes, 5);
        writeFile("data.bin", bytes);
        OFSTRUCT of;
        HFILE fh = OpenFile("C:\\DATA.BIN", &of, OF_READ);
        ASSERT_NE(fh, HFILE_ERROR);
        std::string buffer(c.request + 16, '\xAA');
        EXPECT_EQ(lread(fh, buffer.data(), c.request), c.result);
        std::size_t landed = std::min<std::size_t>(c.fileBytes, c.request);
        EXPECT_EQ(buffer.substr(0, landed), bytes.substr(0, landed));
        EXPECT_EQ(buffer.substr(c.request), std::string(16, '\xAA'));  // nothing past the request
        EXPECT_EQ(_llseek(fh, 0, 1), static_cast<LONG>(landed));
        _lclose(fh);
    }
}

TEST_F(DibTest, BitmapFromDibPutsTheCursorBackAndLeavesTheDibAlone) {
    HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
    ASSERT_TRUE(arrow);
    ASSERT_NE(arrow, LoadCursor(HINSTANCE(), IDC_WAIT));
    SetCursor(arrow);
    EXPECT_FALSE(BitmapFromDib(HGLOBAL(), HPALETTE()));
    EXPECT_EQ(hcurSave, arrow);
    EXPECT_EQ(SetCursor(arrow), arrow);

    // A 2 x 2 picture of four colours, bottom row first.
    writeFile("pic.bmp", FileHeader(0) + InfoHeader(2, 2, 8, 4) + Table(4, 4) +
                             std::string("\x00\x01\0\0\x02\x03\0\0", 8));
    HGLOBAL hdib = OpenDIB("C:\\PIC.BMP");
    ASSERT_TRUE(hdib);
    std::string before(static_cast<const char*>(GlobalLock(hdib)), GlobalSize(hdib));
    UINT locks = GlobalFlags(hdib) & GMEM_LOCKCOUNT;

    HBITMAP hbm = BitmapFromDib(hdib, HPALETTE());
    ASSERT_TRUE(hbm);
    EXPECT_EQ(GlobalFlags(hdib) & GMEM_LOCKCOUNT, locks);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(hdib)), GlobalSize(hdib)), before);
    GlobalUnlock(hdib);
    GlobalUnlock(hdib);
    EXPECT_EQ(hcurSave, arrow);
    EXPECT_EQ(SetCursor(arrow), arrow);
    GlobalFree(hdib);  // the bitmap does not depend on the DIB

    BITMAP bm{};
    ASSERT_EQ(GetObject(hbm, sizeof bm, &bm), static_cast<SHORT>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmHeight, 2);
    HDC hdc = CreateCompatibleDC(HDC());
    HBITMAP old = SelectObject(hdc, hbm);
    EXPECT_EQ(GetPixel(hdc, 0, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(hdc, 1, 1), RGB(3, 2, 1));
    EXPECT_EQ(GetPixel(hdc, 0, 0), RGB(6, 4, 2));
    EXPECT_EQ(GetPixel(hdc, 1, 0), RGB(9, 6, 3));
    SelectObject(hdc, old);
    DeleteDC(hdc);
    DeleteObject(hbm);
}

// With a palette, the screen context gets its own palette back before it is released, so the
// caller's palette is free again afterwards; a DIB the platform cannot draw gives 0 and still
// puts the cursor back.
TEST_F(DibTest, BitmapFromDibWithAPaletteAndOnFailure) {
    writeFile("pic.bmp", InfoHeader(2, 2, 24) + Pattern(16));
    HGLOBAL hdib = OpenDIB("C:\\PIC.BMP");
    ASSERT_TRUE(hdib);
    LOGPALETTE lp{0x300, 1, {{1, 2, 3, 0}}};
    HPALETTE hpal = CreatePalette(&lp);
    ASSERT_TRUE(hpal);
    HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
    SetCursor(arrow);
    HBITMAP hbm = BitmapFromDib(hdib, hpal);
    EXPECT_TRUE(hbm);
    EXPECT_EQ(SetCursor(arrow), arrow);
    EXPECT_TRUE(DeleteObject(hpal));
    DeleteObject(hbm);

    // Planes other than 1: read, but not drawn.
    static_cast<BITMAPINFOHEADER*>(GlobalLock(hdib))->biPlanes = 3;
    GlobalUnlock(hdib);
    EXPECT_FALSE(BitmapFromDib(hdib, HPALETTE()));
    EXPECT_EQ(GlobalFlags(hdib) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(SetCursor(arrow), arrow);
    GlobalFree(hdib);
}

// Why a file is refused, as the reader notes it for whoever explains it to the user: the reason
// and the value that decided it; a file that is read clears an earlier reason.
TEST_F(DibTest, TheReaderSaysWhyItRefusedAFile) {
    std::string gif = "GIF89a";
    gif.resize(60, '\0');
    struct Case {
        const char* name;
        std::string file;  // "" for no file at all
        WORD error;
        DWORD value;
    } cases[] = {
        {"no file", "", DIBERR_OPEN, 2},
        {"10 bytes", FileHeader(0).substr(0, 10), DIBERR_SHORTFILE, 10},
        {"a header cut at 30 bytes", FileHeader(0) + InfoHeader(4, 2, 24).substr(0, 30), DIBERR_SHORTHEADER, 30},
        {"no bitmap at all", gif, DIBERR_NOTDIB, 0x38464947},
        {"124-byte header", FileHeader(0) + InfoHeader(4, 2, 24, 0, 0, BI_RGB, 124) + Pattern(32),
         DIBERR_HEADERSIZE, 124},
        {"108-byte header", FileHeader(0) + InfoHeader(4, 2, 24, 0, 0, BI_RGB, 108) + Pattern(32),
         DIBERR_HEADERSIZE, 108},
        {"a 124-byte header without a file header", InfoHeader(4, 2, 24, 0, 0, BI_RGB, 124) + Pattern(32),
         DIBERR_NOTDIB, 124},
        {"20000 colours", FileHeader(0) + InfoHeader(4, 2, 8, 20000) + Pattern(64), DIBERR_COLORS, 20000},
        {"rows of 3.6 GB", FileHeader(0) + InfoHeader(30000, 30000, 32), DIBERR_MEMORY, 3600000000u},
        {"a good one", FileHeader(0) + InfoHeader(4, 2, 24) + Pattern(32), DIBERR_NONE, 0},
        {"a good core one", CoreHeader(4, 2, 24) + Pattern(40), DIBERR_NONE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(driveC() / "pic.bmp");
        if (!c.file.empty()) writeFile("pic.bmp", c.file);
        wDibError = DIBERR_CONVERT;  // from an earlier call
        dwDibErrorValue = 99;
        HGLOBAL hdib = OpenDIB("C:\\PIC.BMP");
        EXPECT_EQ(static_cast<bool>(hdib), c.error == DIBERR_NONE);
        EXPECT_EQ(wDibError, c.error);
        if (c.error != DIBERR_NONE) {
            EXPECT_EQ(dwDibErrorValue, c.value);
        }
        // Handed the 0 of a refusal, the converter keeps its reason.
        HBITMAP hbm = BitmapFromDib(hdib, HPALETTE());
        EXPECT_EQ(static_cast<bool>(hbm), c.error == DIBERR_NONE);
        EXPECT_EQ(wDibError, c.error);
        DeleteObject(hbm);
        GlobalFree(hdib);
    }
}

// A DIB the reader takes but the platform cannot draw: the converter says so, and the layer
// says why in words.
TEST_F(DibTest, TheConverterSaysWhenItCannotDrawADib) {
    struct Case {
        const char* name;
        std::string file;
        const char* problem;
    } cases[] = {
        {"7 bits", FileHeader(0) + InfoHeader(4, 2, 7) + Pattern(32), "a depth other than 1, 4, 8, 16, 24 or 32 bits"},
        {"RLE8 on 4 bits", FileHeader(0) + InfoHeader(4, 2, 4, 0, 8, BI_RLE8) + Pattern(8),
         "a run-length compression that does not fit its depth"},
        {"compression 9", FileHeader(0) + InfoHeader(4, 2, 24, 0, 0, 9) + Pattern(32),
         "a compression other than none, RLE8, RLE4 or bit fields"},
        {"no width", FileHeader(0) + InfoHeader(0, 2, 24) + Pattern(32), "no pixels: a width or height of 0 or less"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("pic.bmp", c.file);
        HGLOBAL hdib = OpenDIB("C:\\PIC.BMP");
        ASSERT_TRUE(hdib);
        EXPECT_EQ(wDibError, DIBERR_NONE);
        BITMAPINFOHEADER bi;
        DibInfo(hdib, &bi);
        EXPECT_FALSE(BitmapFromDib(hdib, HPALETTE()));
        EXPECT_EQ(wDibError, DIBERR_CONVERT);
        const char* problem = win16::gdi::DibHeaderProblem(bi);
        EXPECT_STREQ(problem, c.problem);
        GlobalFree(hdib);
    }
    // A usable header has no problem.
    BITMAPINFOHEADER good{};
    good.biSize = 40;
    good.biWidth = 100;
    good.biHeight = -30;
    good.biPlanes = 1;
    good.biBitCount = 8;
    EXPECT_EQ(win16::gdi::DibHeaderProblem(good), nullptr);
}

}  // namespace
}  // namespace zanto
