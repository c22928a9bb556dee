// GetObject: an object's record, whole or its first bytes, into any buffer. Expected bytes are
// the records as they lie in memory (little-endian); a record's padding is nobody's business
// and is not compared.
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/layer_fixture.h"
#include "win16/windows.h"

namespace zanto::test {
namespace {

using namespace win16;
using Bytes = std::vector<int>;  // -1: a byte that is not compared
constexpr std::uint8_t kUntouched = 0xAA;

class GetObjectTest : public LayerTest {
protected:
    // GetObject into `buffer` + `offset` (a buffer of 64 untouched bytes); returns the bytes
    // from there, `compared` of them.
    Bytes record(HGDIOBJ object, SHORT size, int offset, int compared, SHORT* copied) {
        alignas(8) std::uint8_t buffer[64];
        std::memset(buffer, kUntouched, sizeof buffer);
        *copied = GetObject(object, size, buffer + offset);
        Bytes bytes;
        for (int i = 0; i < compared; ++i) bytes.push_back(buffer[offset + i]);
        return bytes;
    }
    // `got` with the bytes that `expected` does not compare blanked.
    static Bytes compared(Bytes got, const Bytes& expected) {
        for (std::size_t i = 0; i < got.size() && i < expected.size(); ++i)
            if (expected[i] == -1) got[i] = -1;
        return got;
    }
};

TEST_F(GetObjectTest, ABitmapsRecordComesWholeOrItsFirstBytesAlignedOrNot) {
    HDC screen = GetDC(HWND());
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 30, 25);
    ReleaseDC(HWND(), screen);
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(sizeof(BITMAP), 24u);
    // bmType 0, bmWidth 30, bmHeight 25, bmWidthBytes 120, bmPlanes 1, bmBitsPixel 32, padding,
    // bmBits null; then the buffer's own bytes.
    const Bytes whole = {0x00, 0x00, 0x1E, 0x00, 0x19, 0x00, 0x78, 0x00, 0x01, 0x20,
                         -1,   -1,   -1,   -1,   -1,   -1,   0x00, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0xAA};
    struct Case {
        const char* what;
        SHORT size;
        int offset;
        SHORT copied;
        Bytes expected;
    };
    const Case cases[] = {
        {"whole", 24, 0, 24, whole},
        {"whole, misaligned", 24, 3, 24, whole},
        {"a larger buffer", 64 - 8, 8, 24, whole},
        {"the first five bytes", 5, 0, 5, {0x00, 0x00, 0x1E, 0x00, 0x19, 0xAA, 0xAA, 0xAA}},
        {"the first five bytes, misaligned", 5, 1, 5, {0x00, 0x00, 0x1E, 0x00, 0x19, 0xAA, 0xAA}},
        {"all but the last byte", 23, 0, 23,
         {0x00, 0x00, 0x1E, 0x00, 0x19, 0x00, 0x78, 0x00, 0x01, 0x20, -1, -1, -1, -1, -1, -1,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0xAA}},
    };
    for (const Case& c : cases) {
        SHORT copied = 0;
        Bytes got = record(bitmap, c.size, c.offset, static_cast<int>(c.expected.size()), &copied);
        EXPECT_EQ(copied, c.copied) << c.what;
        EXPECT_EQ(compared(got, c.expected), c.expected) << c.what;
    }
    DeleteObject(bitmap);
}

TEST_F(GetObjectTest, ABrushsRecordComesTheSameWay) {
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    ASSERT_EQ(sizeof(LOGBRUSH), 12u);
    // lbStyle BS_SOLID (16 bits), padding, lbColor 0x00563412, lbHatch 0, padding; then the
    // buffer's own bytes.
    const Bytes whole = {0x00, 0x00, -1, -1, 0x12, 0x34, 0x56, 0x00, 0x00, 0x00, -1, -1, 0xAA};
    SHORT copied = 0;
    EXPECT_EQ(compared(record(brush, 12, 0, 13, &copied), whole), whole);
    EXPECT_EQ(copied, 12);
    EXPECT_EQ(compared(record(brush, 12, 1, 13, &copied), whole), whole);
    EXPECT_EQ(copied, 12);
    const Bytes firstSix = {0x00, 0x00, -1, -1, 0x12, 0x34, 0xAA};
    EXPECT_EQ(compared(record(brush, 6, 0, 7, &copied), firstSix), firstSix);
    EXPECT_EQ(copied, 6);
    DeleteObject(brush);
}

}  // namespace
}  // namespace zanto::test
