// The saver follows a new screen size: the next pass starts at the new right edge, at a height
// inside the new screen, and the formation crosses all of it.
#include "saver/saver_fixture.h"

namespace zanto::test {
namespace {

using namespace win16;

bool AnyLitPixelIn(const host::Framebuffer& fb, int left, int right) {
    for (int y = 0; y < fb.height; ++y)
        for (int x = left; x < right; ++x)
            if (fb.row(y)[x] != 0) return true;
    return false;
}

using SaverResizeTest = SaverTest;

TEST_F(SaverResizeTest, TheNextPassRunsAcrossTheNewScreen) {
    HWND hwnd = startSaver();
    ASSERT_TRUE(hwnd);
    runUntil(10);
    ASSERT_EQ(xPos, 640);

    backend().screenResized({1000, 300});
    RECT rc{};
    GetClientRect(hwnd, &rc);
    EXPECT_EQ(rc.right, 1000);
    EXPECT_EQ(rc.bottom, 300);

    // Run to the start of the next pass.
    std::uint32_t t = 10;
    while (xPos != 1000 && t < 10 + 200 * 10) runUntil(t += 10);
    ASSERT_EQ(xPos, 1000);
    EXPECT_GE(yPos, 0);
    EXPECT_LE(yPos, 300 - 25);
    // 60 steps on the formation runs from x = 400 past the old right edge.
    runUntil(t + 60 * 10);
    EXPECT_EQ(xPos, 400);
    EXPECT_TRUE(AnyLitPixelIn(host::Screen(), 640, 1000));
}

TEST_F(SaverResizeTest, AShrunkenScreenKeepsTheFormationInside) {
    HWND hwnd = startSaver();
    ASSERT_TRUE(hwnd);
    runUntil(10);
    backend().screenResized({320, 100});
    std::uint32_t t = 10;
    while (xPos != 320 && t < 10 + 200 * 10) runUntil(t += 10);
    ASSERT_EQ(xPos, 320);
    EXPECT_LE(yPos, 100 - 25);
    runUntil(t + 20 * 10);  // 200 pixels in
    EXPECT_TRUE(AnyLitPixelIn(host::Screen(), 120, 320));
}

}  // namespace
}  // namespace zanto::test
