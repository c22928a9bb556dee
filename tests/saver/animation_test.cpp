// The saver window: creation with the built-in formation, the animation step, passes, heights,
// the erase of the background and teardown.
#include <algorithm>
#include <set>
#include <sstream>

#include "gdi/gdi.h"
#include "saver/saver_fixture.h"
#include "support/trace_line.h"

namespace zanto::test {
namespace {

using namespace win16;

// Times (ms) of the sound-start lines of a trace.
std::vector<long> SoundStarts(const std::string& trace) {
    std::vector<long> times;
    std::istringstream in(trace);
    long t;
    std::string word, rest;
    while (in >> t >> word) {
        std::getline(in, rest);
        if (word == TraceLine(TraceEvent::SoundStart)) times.push_back(t);
    }
    return times;
}

bool AnyLitPixel(const host::Framebuffer& fb, int top = 0, int bottom = -1) {
    if (bottom < 0) bottom = fb.height;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < fb.width; ++x)
            if (fb.row(y)[x] != 0) return true;
    return false;
}

using AnimationTest = SaverTest;

TEST_F(AnimationTest, BuiltInFormationIsEightSlotsOfFiveBitmapsAndEightHundredPixels) {
    std::size_t before = gdi::LiveObjectCount();
    HWND hwnd = startSaver();
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(xCar_Num, 8);
    EXPECT_EQ(totalwidth, 800);
    EXPECT_EQ(hbmImage[4], hbmImage[3]);
    EXPECT_EQ(hbmImage[5], hbmImage[1]);
    EXPECT_EQ(hbmImage[6], hbmImage[2]);
    std::set<WORD> distinct;
    for (int i = 0; i < 8; ++i) distinct.insert(hbmImage[i].value());
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_FALSE(hbmImage[8]);
    EXPECT_EQ(gdi::LiveObjectCount(), before + 5);
    BITMAP bm{};
    GetObject(hbmImage[0], sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 100);
    EXPECT_EQ(bm.bmHeight, 25);

    // Teardown deletes each of the five once and stops the sound before freeing it.
    DestroyWindow(hwnd);
    EXPECT_EQ(gdi::LiveObjectCount(), before);
    EXPECT_EQ(backend().soundsStopped(), 1);
    EXPECT_FALSE(lpWave);
    EXPECT_NE(trace().find(TraceLine(TraceEvent::TimerKill, "101")), std::string::npos);
}

TEST_F(AnimationTest, FirstStepStartsAPassAtTheRightEdgeWithTheSound) {
    startSaver();
    EXPECT_EQ(xPos, -30000);
    runUntil(10);  // the first tick
    EXPECT_EQ(xPos, 640);
    EXPECT_GE(yPos, 0);
    EXPECT_LE(yPos, 455);
    EXPECT_EQ(backend().soundsStarted(), 1);
    EXPECT_FALSE(AnyLitPixel(host::Screen()));  // the formation is still right of the screen
}

TEST_F(AnimationTest, PassesFollowEvery195StepsAtRandomHeights) {
    startSaver();
    std::vector<SHORT> heights;
    SHORT lastX = 0;
    for (std::uint32_t t = 10; t <= 10 + 195 * 10 * 4; t += 10) {
        runUntil(t);
        if (xPos == 640 && lastX != 640) heights.push_back(yPos);
        lastX = xPos;
    }
    std::vector<long> starts = SoundStarts(trace());
    ASSERT_EQ(starts.size(), 5u);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 1950);
    ASSERT_EQ(heights.size(), 5u);
    for (SHORT h : heights) {
        EXPECT_GE(h, 0);
        EXPECT_LE(h, 455);
    }
    EXPECT_GT(std::set<SHORT>(heights.begin(), heights.end()).size(), 1u);
}

TEST_F(AnimationTest, TheFormationIsDrawnWholeAndLeavesNoMarks) {
    startSaver();
    runUntil(10 + 60 * 10);  // 60 steps: 600 pixels in
    const host::Framebuffer& fb = host::Screen();
    // Cars occupy rows yPos..yPos+25 from x = 40 on; nothing anywhere else.
    EXPECT_EQ(xPos, 40);
    EXPECT_TRUE(AnyLitPixel(fb, yPos, yPos + 25));
    EXPECT_FALSE(AnyLitPixel(fb, 0, yPos));
    EXPECT_FALSE(AnyLitPixel(fb, yPos + 25, fb.height));
    for (int y = yPos; y < yPos + 25; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(fb.row(y)[x], 0u) << x << "," << y;
}

TEST(FoldHeight, FoldsRandomValuesIntoTheWindow) {
    struct Case {
        SHORT r, expected;
    } cases[] = {{0, 0}, {455, 455}, {456, 1}, {910, 455}, {911, 1}, {32767, 7}};
    for (const Case& c : cases) EXPECT_EQ(FoldHeight(c.r, 455), c.expected) << c.r;
    EXPECT_EQ(FoldHeight(32767, 0), 0);
    EXPECT_EQ(FoldHeight(100, -5), 0);
}

TEST_F(AnimationTest, ZeroUnitsDrawNothingAndPassEvery115Steps) {
    writeControlIni("[ScreenSaver.Zanto]\r\nユニット数=0\r\n");
    startSaver();
    EXPECT_EQ(totalwidth, 0);
    runUntil(10 + 115 * 10 * 2);
    std::vector<long> starts = SoundStarts(trace());
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1] - starts[0], 1150);
    EXPECT_EQ(starts[2] - starts[1], 1150);
    EXPECT_FALSE(AnyLitPixel(host::Screen()));
}

TEST_F(AnimationTest, SpeedZeroKeepsTheFormationOutsideAndPlaysOnce) {
    writeControlIni("[ScreenSaver.Zanto]\r\nスピード=0\r\n");
    startSaver();
    runUntil(3000);
    EXPECT_EQ(xPos, 640);
    EXPECT_EQ(backend().soundsStarted(), 1);
    EXPECT_FALSE(AnyLitPixel(host::Screen()));
}

// The sound setting decides the sounds only: the passes run on alike either way.
class AnimationSoundTest : public SaverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnimationSoundTest, SoundSettingDecidesOnlyTheSound) {
    const bool soundOn = GetParam();
    writeControlIni(std::string("[ScreenSaver.Zanto]\r\nサウンド=") + (soundOn ? "1" : "0") + "\r\n");
    startSaver();
    int passes = 0;
    for (std::uint32_t t = 10; t <= 5000; t += 10) {  // passes start at 10, 1960 and 3910
        runUntil(t);
        passes += xPos == 640;
    }
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(backend().soundsStarted(), soundOn ? 3 : 0);
    const std::vector<long> expected = soundOn ? std::vector<long>{10, 1960, 3910} : std::vector<long>{};
    EXPECT_EQ(SoundStarts(trace()), expected);
}

INSTANTIATE_TEST_SUITE_P(OffAndOn, AnimationSoundTest, ::testing::Bool());

TEST_F(AnimationTest, TimerIntervalComesFromTheSettings) {
    writeControlIni("[ScreenSaver.Zanto]\r\nタイマー=50\r\n");
    startSaver();
    EXPECT_NE(trace().find(TraceLine(TraceEvent::TimerSet, "101 50")), std::string::npos);
    runUntil(50);
    EXPECT_EQ(xPos, 640);
    runUntil(100);
    EXPECT_EQ(xPos, 630);
}

TEST_F(AnimationTest, EraseBackgroundFillsBlackAndReturnsZero) {
    HWND hwnd = startSaver();
    host::Framebuffer& fb = host::Screen();
    std::fill(fb.pixels.begin(), fb.pixels.end(), 0xFFFFFFu);
    HDC dc = GetDC(hwnd);
    EXPECT_EQ(SendMessage(hwnd, WM_ERASEBKGND, dc.value(), 0), 0);
    ReleaseDC(hwnd, dc);
    EXPECT_FALSE(AnyLitPixel(fb));
}

// Faster than the last car is wide: the strip cleared behind the tail is as wide as that car
// (100 pixels), at the old height, from the tail's new end; the rest of the old tail stays.
TEST_F(AnimationTest, TheEraseStripIsAsWideAsTheLastCarWhenTheSpeedIsGreater) {
    writeControlIni("[ScreenSaver.Zanto]\r\nスピード=150\r\n");
    startSaver();
    runUntil(70);  // 7 steps: x = 640, 490, 340, 190, 40, -110, -260; the tail ends at 540
    ASSERT_EQ(xPos, -260);
    const SHORT top = yPos;
    host::Framebuffer& fb = host::Screen();
    std::fill(fb.pixels.begin(), fb.pixels.end(), 0xFFFFFFu);  // the old image, all white
    runUntil(80);  // x = -410: the tail ends at 390
    ASSERT_EQ(xPos, -410);
    ASSERT_EQ(yPos, top);  // the same pass
    for (int y = 0; y < fb.height; ++y) {
        const bool inStrip = y >= top && y < top + 25;
        for (int x = 390; x < 640; ++x) {
            const std::uint32_t expected = inStrip && x < 490 ? 0x000000u : 0xFFFFFFu;
            ASSERT_EQ(fb.row(y)[x], expected) << x << "," << y;
        }
    }
}

class ShortWindowTest : public SaverTest {
protected:
    host::Size screenSize() const override { return {640, 25}; }
};

TEST_F(ShortWindowTest, AWindowNoTallerThanTheFirstCarRunsEveryPassAtHeightZero) {
    writeControlIni("[ScreenSaver.Zanto]\r\nスピード=200\r\n");
    startSaver();
    for (std::uint32_t t = 10; t <= 400; t += 10) {
        runUntil(t);
        EXPECT_EQ(yPos, 0);
    }
    EXPECT_GT(SoundStarts(trace()).size(), 3u);
}

}  // namespace
}  // namespace zanto::test
