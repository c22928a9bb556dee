// The formation's length and the animation step at the ends of their integer ranges: long cars,
// many units, extreme speeds and screens of odd heights.
#include <sstream>

#include "saver/saver_fixture.h"
#include "support/trace_line.h"

namespace zanto::test {
namespace {

using namespace win16;

// A 1-bit bitmap file of 62 bytes (file header, info header, two colours) and no bits: the
// reader gives the rows the file lacks as 0.
std::string MonoBitmapFile(int width, int height) {
    std::string f(62, '\0');
    auto put16 = [&](int at, int v) { f[at] = char(v), f[at + 1] = char(v >> 8); };
    auto put32 = [&](int at, int v) { put16(at, v & 0xFFFF), put16(at + 2, (v >> 16) & 0xFFFF); };
    f[0] = 'B', f[1] = 'M';
    put32(2, 62), put32(10, 62);
    put32(14, 40), put32(18, width), put32(22, height), put16(26, 1), put16(28, 1);
    f[58] = f[59] = f[60] = '\xFF';  // entry 1 white
    return f;
}

// The same with every pixel set: a white car.
std::string WhiteBitmapFile(int width, int height) {
    std::string f = MonoBitmapFile(width, height);
    const int rowBytes = (width + 31) / 32 * 4;
    f.append(std::size_t(rowBytes) * height, '\xFF');
    return f;
}

int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST(FormationLength, IsTheUnitTimesTheUnitsCutToWhatThePassEndTestCompares) {
    struct Case {
        LONG lUnitWidth;
        SHORT nUnits;
        LONG expected;
    } cases[] = {
        {800, 1, 800},
        {800, 0, 0},
        {0, 32767, 0},
        {800, 32767, 26213600},
        {3276700, 655, 2146238500},  // 100 cars of 32,767 pixels: the longest that fits
        {3276700, 656, 2147483147},  // 2,149,515,200 would wrap: the longest the test compares
        {3276700, 32767, 2147483147},
        {3273602, 656, 2147482912},  // the longest unit that 656 units take uncut
        {3273603, 656, 2147483147},  // 2,147,483,568: one pixel more a unit is cut
        {2147483147, 1, 2147483147},  // exactly the longest
        {2147483148, 1, 2147483147},
        {3342234, 32767, 2147483147},  // 102 cars of 32,767 pixels, the most units
        {800, -1, 0},                  // negative units draw nothing, as none do
        {3276700, -656, 0},
        {3342234, -32768, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormationLength(c.lUnitWidth, c.nUnits), c.expected) << c.lUnitWidth << " x " << c.nUnits;
}

class FormationEdgeTest : public SaverTest {
protected:
    // A formation of `nCars` copies of one bitmap file, named bare so that 100 of them fit in
    // the 1023 bytes that count; the Windows folder is on OpenFile's search path.
    void useCars(const std::string& bitmap, int nCars) {
        writeFile("windows/w.bmp", bitmap);
        std::string text = "t\nnone.wav\n";
        for (int i = 0; i < nCars; ++i) text += "W.BMP\n";
        writeFile("windows/zanto/train.znd", text);
        writeControlIni("[ScreenSaver.Zanto]\r\n編成ファイル=C:\\WINDOWS\\ZANTO\\TRAIN.ZND\r\n" + settings);
    }
    std::string settings;
};

// 100 cars of 32,767 pixels in 656 units are 2,149,515,200 pixels long, more than 32 bits
// hold: the length is cut, not wrapped to a negative one that would end a pass at every tick.
TEST_F(FormationEdgeTest, AFormationLongerThan32BitsDoesNotRestartAPassEveryTick) {
    settings = "ユニット数=656\r\n";
    useCars(MonoBitmapFile(32767, 1), 100);
    HWND w = startSaver();
    ASSERT_EQ(xCar_Num, 100);
    EXPECT_EQ(totalwidth, 2147483147);
    runUntil(30);  // three ticks
    // Far too long to start its first pass at the first step (as any formation of 29,510
    // pixels or more at speed 10): it moves on from -30000, and no sound starts.
    EXPECT_EQ(xPos, -30030);
    EXPECT_EQ(backend().soundsStarted(), 0);
    DestroyWindow(w);
}

// One step of the position (xPos, speed, length before; whether the pass ended, and xPos after
// a step that did not end it, since a new pass puts it at the right edge):
// the pass ends when the right end would be more than 500 pixels past the left edge, at every
// length up to the longest, and the position never wraps. Moving right, it stops at the
// largest position.
TEST(FormationStep, EndsThePassWhenTheTailIsPastWithoutWrapping) {
    struct Case {
        LONG lPos;
        SHORT nSpeed;
        LONG lLength;
        BOOL bEnded;
        LONG lAfter;
    } cases[] = {
        {-30000, 10, 800, TRUE, 0},
        {-1290, 10, 800, FALSE, -1300},  // the right end 500 past the edge: not more
        {-1291, 10, 800, TRUE, 0},
        {-30000, 10, 32800, FALSE, -30010},  // 41 built-in units
        {-33290, 10, 32800, FALSE, -33300},
        {-33291, 10, 32800, TRUE, 0},
        {-32760, 32767, 800, TRUE, 0},
        {-30000, 32767, 26213600, FALSE, -62767},
        {-2147450880, 32767, 2147483147, FALSE, -2147483647},  // the longest formation
        {-2147450881, 32767, 2147483147, TRUE, 0},
        {-2147483647, 32767, 2147483147, TRUE, 0},
        {-30000, 0, 0, TRUE, 0},
        {640, 0, 800, FALSE, 640},
        {-30000, -32768, 800, FALSE, 2768},
        {-30000, -1, 800, TRUE, 0},
        {2147450879, -32768, 800, FALSE, 2147483647},
        {2147483640, -32768, 800, FALSE, 2147483647},
    };
    for (const Case& c : cases) {
        xPos = c.lPos;
        xSpeed = c.nSpeed;
        totalwidth = c.lLength;
        EXPECT_EQ(StepPosition(), c.bEnded) << c.lPos << " " << c.nSpeed << " " << c.lLength;
        if (!c.bEnded) {
            EXPECT_EQ(xPos, c.lAfter) << c.lPos << " " << c.nSpeed << " " << c.lLength;
        }
    }
}

// 41 built-in units are 32,800 pixels: the first pass starts when -30000 less the steps is
// past -33,300 (step 34 at speed 100), and the next one (640 + 32,800 + 500) / 100 + 1 = 340
// steps later, as for any shorter formation.
TEST_F(FormationEdgeTest, FortyOneBuiltInUnitsEndTheirPasses) {
    writeControlIni("[ScreenSaver.Zanto]\r\nユニット数=41\r\nスピード=100\r\n");
    HWND w = startSaver();
    ASSERT_EQ(totalwidth, 32800);
    struct Step {
        std::uint32_t nStep;
        LONG lPos;
        int sounds;
    } steps[] = {{33, -33300, 0}, {34, 640, 1}, {373, -33260, 1}, {374, 640, 2}, {714, 640, 3}};
    for (const Step& s : steps) {
        runUntil(10 * s.nStep);
        EXPECT_EQ(xPos, s.lPos) << s.nStep;
        EXPECT_EQ(backend().soundsStarted(), s.sounds) << s.nStep;
    }
    DestroyWindow(w);
}

// Two white cars of 32,767 pixels: when a pass starts at x = 640 the second car is at 33,407,
// right of the screen; nothing of it may be drawn (a 16-bit running x would put it at -32,129,
// over the whole screen).
TEST_F(FormationEdgeTest, CarsBeyondSixteenBitsAreNotDrawnOnTheScreen) {
    settings = "スピード=1000\r\n";
    useCars(WhiteBitmapFile(32767, 1), 2);
    HWND w = startSaver();
    ASSERT_EQ(xCar_Num, 2);
    runUntil(360);  // x = -66000: both cars left of the screen, the strip behind cleared
    ASSERT_EQ(xPos, -66000);
    runUntil(370);  // -67000 is past -66034: a pass at 640
    ASSERT_EQ(xPos, 640);
    const host::Framebuffer& fb = host::Screen();
    for (int y = 0; y < fb.height; ++y)
        for (int x = 0; x < fb.width; ++x) ASSERT_EQ(fb.row(y)[x], 0u) << x << "," << y;
    runUntil(380);  // x = -360: the first car over the screen, at the pass's height
    int lit = 0;
    for (int x = 0; x < fb.width; ++x) lit += fb.row(yPos)[x] != 0;
    EXPECT_EQ(lit, 640);
    DestroyWindow(w);
}

// The step's arithmetic at the ends of the settings' ranges: the position moves by the speed in
// 32 bits and never wraps.
TEST_F(FormationEdgeTest, ExtremeSpeedsAndUnitsStepWithoutOverflow) {
    struct Case {
        const char* settings;
        std::uint32_t until;
        LONG xPos;
        int sounds;
    } cases[] = {
        // 800 x 32767 = 26,213,600 pixels: the first pass is far off; -30000 - 32767.
        {"ユニット数=32767\r\nスピード=32767\r\n", 10, -62767, 0},
        // Speed -32768 (32768 in the profile's unsigned reading) moves it right: -30000 + 2 x 32768.
        {"ユニット数=32767\r\nスピード=32768\r\n", 20, 35536, 0},
        // One unit, speed 32767: every step is a pass, (640 + 800 + 500) / 32767 + 1 = 1.
        {"スピード=32767\r\n", 20, 640, 2},
        // Speed -32768, one unit: right of the screen and moving away.
        {"スピード=32768\r\n", 10, 2768, 0},
        {"スピード=32768\r\n", 30, 68304, 0},
        // 65535 units read as -1: no cars drawn and, as with none, the length 0: a pass at the
        // first step and the next one 115 steps later, not 35.
        {"ユニット数=65535\r\n", 10, 640, 1},
        {"ユニット数=65535\r\n", 360, 290, 1},
        // -100 units: not 80,000 pixels of negative length, which would end a pass every tick.
        {"ユニット数=65436\r\n", 50, 600, 1},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        writeControlIni(std::string("[ScreenSaver.Zanto]\r\n") + c.settings);
        HWND w = startSaver();
        runUntil(c.until);
        EXPECT_EQ(xPos, c.xPos) << c.settings;
        EXPECT_EQ(backend().soundsStarted(), c.sounds) << c.settings;
        DestroyWindow(w);
    }
}

// The random height's range is the window's height less the first car's, in 16 bits: in the
// tallest screen the host makes, with cars from one row to taller than the screen, the height
// stays in range.
class TallWindowTest : public FormationEdgeTest {
protected:
    host::Size screenSize() const override { return {64, 16384}; }
};

TEST_F(TallWindowTest, HeightsStayBetweenZeroAndTheRange) {
    struct Case {
        int carHeight;
        SHORT maxY;
    } cases[] = {{1, 16383}, {16383, 1}, {32767, 0}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        settings = "スピード=1000\r\n";
        useCars(MonoBitmapFile(8, c.carHeight), 1);
        HWND w = startSaver();
        ASSERT_EQ(xCar_Num, 1);
        for (std::uint32_t t = 10; t <= 200; t += 10) {
            runUntil(t);
            EXPECT_GE(yPos, 0) << c.carHeight;
            EXPECT_LE(yPos, c.maxY) << c.carHeight;
        }
        EXPECT_GT(Count(trace(), TraceLine(TraceEvent::SoundStart)), 1) << c.carHeight;
        DestroyWindow(w);
    }
}

}  // namespace
}  // namespace zanto::test
