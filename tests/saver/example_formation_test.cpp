// The sample formation of examples/: its cars found by upper-case DOS names, drawn in order,
// and its own sound at every pass.
#include <filesystem>

#include "gdi/gdi.h"
#include "saver/saver_fixture.h"
#include "support/trace_line.h"

namespace zanto::test {
namespace {

using namespace win16;
namespace fs = std::filesystem;

class ExampleFormationTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        fs::path to = windowsDir() / "zanto" / "kiha";
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(fs::path(ZANTO_SOURCE_DIR) / "examples" / "kiha"))
            fs::copy_file(entry.path(), to / entry.path().filename());
        writeControlIni("[ScreenSaver.Zanto]\r\n編成ファイル=C:\\WINDOWS\\ZANTO\\KIHA\\KIHA.ZND\r\n");
    }
};

TEST_F(ExampleFormationTest, ItsCarsRunInOrderWithItsSound) {
    HWND window = startSaver();
    ASSERT_EQ(xCar_Num, 4);
    EXPECT_EQ(totalwidth, 100 + 100 + 80 + 100);
    ASSERT_TRUE(hWave);
    EXPECT_EQ(GlobalSize(hWave), fs::file_size(windowsDir() / "zanto" / "kiha" / "kiha.wav"));

    runUntil(10 + 54 * 10);  // 55 steps: the leading car's left end at x = 100
    ASSERT_EQ(xPos, 100);
    // Every pixel of the formation on the screen is the pixel of its car, car 1 leftmost.
    HDC memory = CreateCompatibleDC(HDC());
    const host::Framebuffer& screen = host::Screen();
    int x = xPos, lit = 0;
    for (SHORT i = 0; i < xCar_Num; ++i) {
        BITMAP bm;
        GetObject(hbmImage[i], sizeof bm, &bm);
        HBITMAP old = SelectObject(memory, hbmImage[i]);
        for (int row = 0; row < bm.bmHeight; ++row)
            for (int col = 0; col < bm.bmWidth; ++col) {
                COLORREF want = GetPixel(memory, static_cast<SHORT>(col), static_cast<SHORT>(row));
                std::uint32_t got = screen.row(yPos + row)[x + col];
                lit += got != 0;
                ASSERT_EQ(got, gdi::PixelOf(want)) << "car " << i << " at " << col << "," << row;
            }
        SelectObject(memory, old);
        x += bm.bmWidth;
    }
    DeleteDC(memory);
    EXPECT_GT(lit, 380 * 30 / 3);  // the cars are there, not a black strip

    // Known colours of the four files, as another reader (ImageMagick) reads them: an 8-bit
    // core-header file, a 4-bit one of 15 colours, a 24-bit one and an 8-bit one of 32 colours.
    const struct {
        int carLeft;  // of the car, from the formation's left end
        int col, row;  // in the car, rows from the top
        std::uint32_t rgb;
    } known[] = {
        {0, 1, 14, 0x1E449C},   {0, 1, 9, 0xA0C0DA},    {0, 14, 24, 0x9EA0A4},
        {100, 1, 8, 0xF0ECDC},  {100, 15, 3, 0xC6C8CE}, {100, 0, 0, 0x000000},
        {200, 3, 16, 0x0E225C}, {200, 0, 9, 0x3E3E42},
        {280, 3, 23, 0x2E2E32}, {280, 14, 3, 0xC6C8CE},
    };
    for (const auto& k : known)
        EXPECT_EQ(screen.row(yPos + k.row)[xPos + k.carLeft + k.col], k.rgb)
            << "car at " << k.carLeft << ", pixel " << k.col << "," << k.row;
    EXPECT_NE(trace().find(TraceLine(TraceEvent::SoundStart, std::to_string(GlobalSize(hWave)))),
              std::string::npos);
    DestroyWindow(window);
}

}  // namespace
}  // namespace zanto::test
