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

// The step's arithmetic at the ends of the settings' ranges: positions wrap in 16 bits as the
// saver has them, nothing else does.
TEST_F(FormationEdgeTest, ExtremeSpeedsAndUnitsStepWithoutOverflow) {
    struct Case {
        const char* settings;
        std::uint32_t until;
        SHORT xPos;
        int sounds;
    } cases[] = {
        // 800 x 32767 = 26,213,600 pixels: the first pass never begins; -30000 - 32767 wraps.
        {"ユニット数=32767\r\nスピード=32767\r\n", 10, 2769, 0},
        // -30000 + 32768 = 2768; then 2768 + 32768 wraps to -30000 again.
        {"ユニット数=32767\r\nスピード=32768\r\n", 20, -30000, 0},
        // One unit, speed 32767: -30000 - 32767 wraps to 2769, not below -1300: no pass yet;
        // 2769 - 32767 = -29998 ends one.
        {"スピード=32767\r\n", 20, 640, 1},
        // Speed -32768 (65535 - 32767 in the profile's unsigned reading): 65536 wraps back.
        {"スピード=32768\r\n", 10, 2768, 0},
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
