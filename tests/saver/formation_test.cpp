// The formation file: its line rules, the cars made from it, and the sound read from it.
#include <cstring>
#include <fstream>

#include "gdi/gdi.h"
#include "mmsystem/wave.h"
#include "saver/saver_fixture.h"

namespace zanto::test {
namespace {

using namespace win16;

// An 8-bit bitmap file of one colour, with the 14-byte file header.
std::string BitmapFile(int width, int height, BYTE red) {
    int stride = (width + 3) & ~3;
    std::string f(14 + 40 + 1024 + stride * height, '\0');
    auto put16 = [&](int at, int v) { f[at] = char(v), f[at + 1] = char(v >> 8); };
    auto put32 = [&](int at, int v) { put16(at, v & 0xFFFF), put16(at + 2, (v >> 16) & 0xFFFF); };
    f[0] = 'B', f[1] = 'M';
    put32(2, static_cast<int>(f.size()));
    put32(10, 14 + 40 + 1024);
    put32(14, 40), put32(18, width), put32(22, height), put16(26, 1), put16(28, 8);
    f[54 + 4 + 2] = static_cast<char>(red);  // entry 1: (red, 0, 0)
    for (int i = 0; i < stride * height; ++i) f[14 + 40 + 1024 + i] = 1;
    return f;
}

// A RIFF file of `size` bytes in all (its RIFF size field says size - 8).
std::string RiffFile(std::size_t size) {
    std::string f(size, '\x11');
    f.replace(0, 4, "RIFF");
    std::uint32_t n = static_cast<std::uint32_t>(size - 8);
    for (int k = 0; k < 4; ++k) f[4 + k] = static_cast<char>(n >> (8 * k));
    f.replace(8, 4, "WAVE");
    return f;
}

class FormationTest : public SaverTest {
protected:
    void useFormation(const std::string& dosPath, const std::string& text) {
        writeControlIni("[ScreenSaver.Zanto]\r\n編成ファイル=" + dosPath + "\r\n");
        writeFile("windows/zanto/train.znd", text);
    }
    std::vector<std::string> lines(const std::string& text) {
        writeFile("windows/zanto/lines.znd", text);
        static char buffer[MAX_LINES][260];
        std::memset(buffer, 0, sizeof buffer);
        SHORT n = ReadFormationLines("C:\\WINDOWS\\ZANTO\\LINES.ZND", buffer, MAX_LINES);
        std::vector<std::string> out;
        for (SHORT i = 0; i < n; ++i) out.push_back(buffer[i]);
        return out;
    }
};

TEST_F(FormationTest, LineRules) {
    using L = std::vector<std::string>;
    struct Case {
        std::string text;
        L expected;
    } cases[] = {
        {"title\r\nsound.wav\r\ncar1.bmp\r\n", {"title", "sound.wav", "car1.bmp"}},
        {"title\nsound.wav\ncar1.bmp", {"title", "sound.wav", "car1.bmp"}},
        {"title\rsound.wav\rcar1.bmp\r", {"title", "sound.wav", "car1.bmp"}},
        {"\r\n\n\r\ntitle\n\n\nsound\n", {"title", "sound"}},
        {" a b \t\n", {" a b \t"}},                             // blanks belong to the line
        {"one\ntwo" + std::string(1, '\0') + "\nthree", {"one", "two"}},  // a zero byte ends the text
        {"\x81\n\x81\rX\n", {"\x81\n\x81\rX"}},                 // CR/LF as trail bytes separate nothing
        {"", {}},
        {"\r\n\r\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.text), c.expected) << c.text;
}

TEST_F(FormationTest, OnlyTheFirst1023BytesAnd102LinesCount) {
    std::string many;
    for (int i = 0; i < 150; ++i) many += std::to_string(i % 10) + "\n";  // 300 bytes, 150 lines
    auto got = lines(many);
    ASSERT_EQ(got.size(), 102u);
    EXPECT_EQ(got[101], "1");
    std::string longText(1020, 'x');
    longText += "\nabcdef";
    got = lines(longText);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::string(259, 'x'));  // a line keeps its first 259 bytes
    EXPECT_EQ(got[1], "ab");                   // the text ends at byte 1023
    EXPECT_EQ(ReadFormationLines("C:\\WINDOWS\\ZANTO\\NONE.ZND", sz_fn, MAX_LINES), -1);
}

// A line longer than an entry keeps a true prefix: once a character does not fit, neither does
// anything after it, not even a single-byte one that would.
TEST_F(FormationTest, ALineCutAt259BytesKeepsAPrefixOfWholeCharacters) {
    const std::string a258(258, 'a'), a257(257, 'a'), a259(259, 'a');
    struct Case {
        std::string text;
        std::string first;
    } cases[] = {
        {a258 + "\x81\x40" + "b\n", a258},                // the double-byte character does not fit
        {a258 + "\x81\x40" + "\x82\xA0" + "bc\n", a258},  // nor what follows it
        {a257 + "\x81\x40" + "b\n", a257 + "\x81\x40"},    // it fits exactly: 259 bytes
        {a259 + "b\x81\x40\n", a259},
        {a258 + "\x81\n" + "b\nnext", a258},               // a lead byte takes the LF with it
    };
    for (const Case& c : cases) {
        std::vector<std::string> got = lines(c.text);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], c.first) << got[0].size();
        // The title reader takes the same first line.
        char title[260] = {};
        ASSERT_TRUE(ReadTitleLine("C:\\WINDOWS\\ZANTO\\LINES.ZND", title));
        EXPECT_EQ(std::string(title), c.first);
    }
    EXPECT_EQ(lines(a258 + "\x81\n" + "b\nnext").size(), 2u);
}

TEST_F(FormationTest, TheFileGivesItsCarsAndSoundByTheirDosNames) {
    writeFile("windows/zanto/ef58.bmp", BitmapFile(100, 30, 200));
    writeFile("windows/zanto/car2.bmp", BitmapFile(60, 30, 100));
    writeFile("windows/zanto/horn.wav", RiffFile(70000));
    useFormation("C:\\WINDOWS\\ZANTO\\TRAIN.ZND",
                 "My train\r\nC:\\WINDOWS\\ZANTO\\HORN.WAV\r\nC:\\WINDOWS\\ZANTO\\EF58.BMP\r\n"
                 "c:\\windows\\zanto\\Car2.bmp\r\n");
    std::size_t before = gdi::LiveObjectCount();
    HWND w = startSaver();
    EXPECT_EQ(znd_num, 4);
    EXPECT_STREQ(sz_fn[0], "My train");
    EXPECT_EQ(xCar_Num, 2);
    EXPECT_EQ(totalwidth, 160);
    ASSERT_TRUE(hWave);
    EXPECT_EQ(GlobalSize(hWave), 70000u);  // read whole
    EXPECT_EQ(static_cast<BYTE>(lpWave[69999]), 0x11);
    EXPECT_FALSE(hresWave);
    DestroyWindow(w);
    EXPECT_EQ(gdi::LiveObjectCount(), before);
    EXPECT_FALSE(hWave);
}

TEST_F(FormationTest, AMissingCarEndsTheUnitAndTheCarsBehindItAreDeletedAtTeardown) {
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "f.bmp"})
        writeFile(std::string("windows/zanto/") + name, BitmapFile(50, 20, 90));
    useFormation("C:\\WINDOWS\\ZANTO\\TRAIN.ZND",
                 "t\nnone.wav\nC:\\WINDOWS\\ZANTO\\A.BMP\nC:\\WINDOWS\\ZANTO\\B.BMP\n"
                 "C:\\WINDOWS\\ZANTO\\C.BMP\nC:\\WINDOWS\\ZANTO\\D.BMP\nC:\\WINDOWS\\ZANTO\\E.BMP\n"
                 "C:\\WINDOWS\\ZANTO\\F.BMP\n");
    std::size_t before = gdi::LiveObjectCount();
    HWND w = startSaver();
    EXPECT_EQ(xCar_Num, 4);            // the fifth car is missing
    EXPECT_TRUE(hbmImage[5]);          // the sixth was made all the same
    EXPECT_TRUE(hresWave);             // no sound file: the built-in sound
    EXPECT_EQ(gdi::LiveObjectCount(), before + 5);
    DestroyWindow(w);
    EXPECT_EQ(gdi::LiveObjectCount(), before);
}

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

// 706 bytes naming one 62-byte bitmap of 4096 x 4096 pixels 100 times: each car would be 64 MB
// of device pixels. The session's device bitmaps stop at 256 MB, so four cars are made, the
// fifth cannot be, and the unit ends before it.
TEST_F(FormationTest, AHundredHugeCarsStopAtTheSessionsBitmapMemory) {
    writeFile("windows/h.bmp", MonoBitmapFile(4096, 4096));
    std::string text = "t\r\ns\r\n";
    for (int i = 0; i < 100; ++i) text += "H.BMP\r\n";
    ASSERT_EQ(text.size(), 706u);
    useFormation("C:\\WINDOWS\\ZANTO\\TRAIN.ZND", text);
    std::size_t before = gdi::LiveObjectCount();
    HWND w = startSaver();
    EXPECT_EQ(znd_num, 102);
    EXPECT_EQ(xCar_Num, 4);
    for (int i = 4; i < 100; ++i) ASSERT_FALSE(hbmImage[i]) << i;
    EXPECT_EQ(totalwidth, 16384);
    EXPECT_EQ(gdi::LiveBitmapBytes(), 268435456u);
    EXPECT_EQ(gdi::LiveObjectCount(), before + 4);
    runUntil(20);  // the cars are drawn as any others
    EXPECT_EQ(xPos, 630);
    DestroyWindow(w);
    EXPECT_EQ(gdi::LiveBitmapBytes(), 0u);
    EXPECT_EQ(gdi::LiveObjectCount(), before);
}

// When the bitmaps already alive leave no room for the first car, the built-in formation runs.
TEST_F(FormationTest, WhenTheFirstCarFindsNoRoomTheBuiltInCarsRun) {
    writeFile("windows/h.bmp", MonoBitmapFile(4096, 4096));
    useFormation("C:\\WINDOWS\\ZANTO\\TRAIN.ZND", "t\ns\nH.BMP\nH.BMP\n");
    // 256 MB less 1.5 MB: room for the five small built-in bitmaps, not for a 64 MB car.
    HBITMAP held[] = {CreateCompatibleBitmap(HDC(), 4096, 4096), CreateCompatibleBitmap(HDC(), 4096, 4096),
                      CreateCompatibleBitmap(HDC(), 4096, 4096), CreateCompatibleBitmap(HDC(), 4096, 4000)};
    for (HBITMAP hbm : held) ASSERT_TRUE(hbm);
    HWND w = startSaver();
    EXPECT_EQ(xCar_Num, 8);
    EXPECT_EQ(totalwidth, 800);
    BITMAP bm{};
    GetObject(hbmImage[0], sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 100);
    DestroyWindow(w);
    for (HBITMAP hbm : held) DeleteObject(hbm);
    EXPECT_EQ(gdi::LiveBitmapBytes(), 0u);
}

TEST_F(FormationTest, WithoutAFirstCarTheBuiltInCarsRunWithTheFilesSound) {
    writeFile("windows/zanto/b.bmp", BitmapFile(50, 20, 90));
    writeFile("windows/zanto/s.wav", RiffFile(100));
    useFormation("C:\\WINDOWS\\ZANTO\\TRAIN.ZND",
                 "t\nC:\\WINDOWS\\ZANTO\\S.WAV\nC:\\WINDOWS\\ZANTO\\MISSING.BMP\nC:\\WINDOWS\\ZANTO\\B.BMP\n");
    std::size_t before = gdi::LiveObjectCount();
    HWND w = startSaver();
    EXPECT_EQ(xCar_Num, 8);
    EXPECT_EQ(totalwidth, 800);
    EXPECT_TRUE(hWave);
    // The file's second car is made, then deleted with the built-in formation's arrival or at
    // teardown: either way exactly once.
    DestroyWindow(w);
    EXPECT_EQ(gdi::LiveObjectCount(), before);
}

// A sound file shorter than its RIFF size: the image keeps the size the header states, the
// bytes read, and silence after them (0x80 in unsigned 8-bit samples, 0 in any other format)
// rather than whatever the block held.
TEST_F(FormationTest, ASoundFileShorterThanItsRiffSizeEndsInSilence) {
    // 20,000 bytes that claim 100,008: RIFF size 100,000, a 16-byte fmt chunk, data 99,964.
    const std::string pcm8 = std::string("RIFF\xA0\x86\x01\x00WAVEfmt \x10\x00\x00\x00", 20) +
                             std::string("\x01\x00\x01\x00\x11\x2B\x00\x00\x11\x2B\x00\x00\x01\x00\x08\x00", 16) +
                             std::string("data\x7C\x86\x01\x00", 8);
    const std::string pcm16 = std::string("RIFF\xA0\x86\x01\x00WAVEfmt \x10\x00\x00\x00", 20) +
                              std::string("\x01\x00\x01\x00\x11\x2B\x00\x00\x22\x56\x00\x00\x02\x00\x10\x00", 16) +
                              std::string("data\x7C\x86\x01\x00", 8);
    // A-law (format 6) and mu-law (7), 8 bits a sample, whose silence is no zero byte: a zero
    // decodes to -5504 and -32124.
    const std::string aLaw = std::string("RIFF\xA0\x86\x01\x00WAVEfmt \x10\x00\x00\x00", 20) +
                             std::string("\x06\x00\x01\x00\x11\x2B\x00\x00\x11\x2B\x00\x00\x01\x00\x08\x00", 16) +
                             std::string("data\x7C\x86\x01\x00", 8);
    std::string muLaw = aLaw;
    muLaw[20] = '\x07';
    struct Case {
        std::string header;
        BYTE silence;
        std::int16_t lastSample;    // the last one read, as played
        std::int16_t silentSample;  // the padding, as played
        std::size_t nRead, nSamples;
    } cases[] = {
        {pcm8, 0x80, -0x4000, 0, 19956, 99964},
        {pcm16, 0x00, 0x4040, 0, 9978, 49982},
        {aLaw, 0xD5, -344, 8, 19956, 99964},
        {muLaw, 0xFF, -1884, 0, 19956, 99964},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        ASSERT_EQ(c.header.size(), 44u);
        writeFile("windows/zanto/cut.wav", c.header + std::string(20000 - 46, '\xC0') + std::string("\x40\x40", 2));
        useFormation("C:\\WINDOWS\\ZANTO\\TRAIN.ZND", "t\nC:\\WINDOWS\\ZANTO\\CUT.WAV\n");
        HWND w = startSaver();
        ASSERT_TRUE(hWave);
        ASSERT_EQ(GlobalSize(hWave), 100008u);
        const BYTE* image = reinterpret_cast<const BYTE*>(lpWave);
        EXPECT_EQ(image[19998], 0x40);
        EXPECT_EQ(image[19999], 0x40);
        for (DWORD i = 20000; i < 100008; ++i) ASSERT_EQ(image[i], c.silence) << i;
        // What the sound device gets: the samples read, then silence to the stated end.
        std::optional<host::Pcm> pcm = mmsystem::DecodeWave({image, 100008});
        ASSERT_TRUE(pcm);
        ASSERT_EQ(pcm->samples.size(), c.nSamples);
        EXPECT_EQ(pcm->samples[c.nRead - 1], c.lastSample);
        for (std::size_t i = c.nRead; i < c.nSamples; ++i) ASSERT_EQ(pcm->samples[i], c.silentSample) << i;
        DestroyWindow(w);
    }
}

TEST_F(FormationTest, SoundLinesThatAreNoRiffFileGiveTheBuiltInSound) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"bitmap.wav", BitmapFile(4, 4, 1)}, {"short.wav", "RIFF\x04"}, {"empty.wav", ""}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        writeFile(std::string("windows/zanto/") + c.name, c.bytes);
        useFormation("C:\\WINDOWS\\ZANTO\\TRAIN.ZND", std::string("t\nC:\\WINDOWS\\ZANTO\\") + c.name + "\n");
        HWND w = startSaver();
        EXPECT_FALSE(hWave) << c.name;
        EXPECT_TRUE(hresWave) << c.name;
        DestroyWindow(w);
    }
}

TEST_F(FormationTest, AnEmptyOrMissingSettingGivesTheBuiltInFormation) {
    HWND w = startSaver();
    EXPECT_EQ(znd_num, 0);
    EXPECT_EQ(xCar_Num, 8);
    DestroyWindow(w);
    TearDown();
    SetUp();
    writeControlIni("[ScreenSaver.Zanto]\r\n編成ファイル=C:\\WINDOWS\\ZANTO\\NOWHERE.ZND\r\n");
    w = startSaver();
    EXPECT_EQ(xCar_Num, 8);
    EXPECT_TRUE(hresWave);
}

}  // namespace
}  // namespace zanto::test
