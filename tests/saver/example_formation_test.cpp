// The sample formation of examples/: its cars found by upper-case DOS names, drawn in order,
// and its own sound at every pass.
#include <filesystem>

#include "gdi/gdi.h"
#include "saver/saver_fixture.h"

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
    EXPECT_NE(trace().find("sound-start " + std::to_string(GlobalSize(hWave))), std::string::npos);
    DestroyWindow(window);
}

}  // namespace
}  // namespace zanto::test
