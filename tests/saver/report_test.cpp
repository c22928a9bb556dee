// The formation report: what the saver window's load came to, as it fills the report at its
// creation, and ReportFormation's load for no window, which leaves nothing behind.
#include <cstring>

#include "gdi/gdi.h"
#include "saver/saver_fixture.h"

namespace zanto::test {
namespace {

using namespace win16;

// A 24-bit bitmap file of `width` x 2 (rows of 3 x width bytes padded to 4), cut to `bytes`.
std::string Car(int width, std::size_t bytes = std::string::npos) {
    const int row = (width * 3 + 3) & ~3;
    std::string f(14 + 40 + row * 2, '\x20');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) f[at + k] = static_cast<char>(v >> (8 * k));
    };
    f[0] = 'B', f[1] = 'M';
    put32(2, static_cast<std::uint32_t>(f.size()));
    put32(10, 54);
    put32(14, 40), put32(18, static_cast<std::uint32_t>(width)), put32(22, 2);
    f[26] = 1, f[27] = 0, f[28] = 24, f[29] = 0;
    for (std::size_t at = 30; at < 54; ++at) f[at] = 0;
    return f.substr(0, bytes);
}

class ReportTest : public SaverTest {};

// Each line as the window met it: the cars made and refused with the reader's reason, a car cut
// short with the bytes and rows it lacks, the sound's answer, the unit and its length.
TEST_F(ReportTest, TheSaverWindowReportsWhatItLoaded) {
    writeFile("windows/zanto/a.bmp", Car(10));
    writeFile("windows/zanto/cut.bmp", Car(10, 54 + 32 + 4));  // one whole row of 32 bytes and 4
    writeFile("windows/zanto/text.bmp", "hello, this is a text file and no bitmap at all\r\n");
    writeFile("windows/zanto/s.wav", "RIFF");
    writeFile("windows/zanto/f.znd",
              "Title\r\nC:\\WINDOWS\\ZANTO\\S.WAV\r\nC:\\WINDOWS\\ZANTO\\A.BMP\r\nC:\\WINDOWS\\ZANTO\\CUT.BMP\r\n"
              "C:\\WINDOWS\\ZANTO\\TEXT.BMP\r\nC:\\WINDOWS\\ZANTO\\NONE.BMP\r\nC:\\WINDOWS\\ZANTO\\A.BMP\r\n");
    writeControlIni("[ScreenSaver.Zanto]\r\n編成ファイル=C:\\WINDOWS\\ZANTO\\F.ZND\r\nユニット数=3\r\n");
    HWND w = startSaver();
    const FORMATIONREPORT& fr = frLoaded;
    EXPECT_TRUE(fr.fOpened);
    EXPECT_EQ(fr.dwFileSize, 159u);
    EXPECT_EQ(fr.nLines, 7);
    EXPECT_STREQ(fr.aszLines[0], "Title");

    struct Car {
        WORD wDibError;
        BOOL fMade;
        DWORD dwBitsMissing;
        LONG lRowsBlank;
        WORD nErrCode;
    } expected[] = {
        {DIBERR_NONE, TRUE, 0, 0, 0},
        {DIBERR_NONE, TRUE, 28, 1, 0},
        {DIBERR_NOTDIB, FALSE, 0, 0, 0},
        {DIBERR_OPEN, FALSE, 0, 0, 2},
        {DIBERR_NONE, TRUE, 0, 0, 0},
    };
    for (SHORT i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fr.acar[i].wDibError, expected[i].wDibError);
        EXPECT_EQ(fr.acar[i].fMade, expected[i].fMade);
        EXPECT_EQ(fr.acar[i].dri.dwBitsMissing, expected[i].dwBitsMissing);
        EXPECT_EQ(fr.acar[i].dri.lRowsBlank, expected[i].lRowsBlank);
        EXPECT_EQ(fr.acar[i].dri.of.nErrCode, expected[i].nErrCode);
    }
    EXPECT_EQ(fr.acar[0].lWidth, 10);
    EXPECT_EQ(fr.acar[0].dri.dwHeaderSize, 40u);
    EXPECT_EQ(fr.acar[2].dri.cbHead, 4);
    EXPECT_EQ(std::memcmp(fr.acar[2].dri.abHead, "hell", 4), 0);
    EXPECT_EQ(fr.sound.wResult, SR_SHORT);
    EXPECT_EQ(fr.sound.dwFileSize, 4u);
    EXPECT_EQ(fr.nFileCars, 2);
    EXPECT_FALSE(fr.fBuiltInCars);
    EXPECT_EQ(fr.nUnitCars, 2);
    EXPECT_EQ(fr.lUnitWidth, 20);
    EXPECT_EQ(fr.nUnits, 3);
    EXPECT_EQ(fr.lLength, 60);
    EXPECT_TRUE(fr.fBuiltInSound);
    DestroyWindow(w);
}

// A report for no window loads what the window would (the built-in unit when the first car
// fails) and lets every bitmap and block go again; the setting of control.ini stays.
TEST_F(ReportTest, AReportForNoWindowLeavesNothingBehind) {
    writeFile("windows/zanto/g.znd", "t\r\nC:\\WINDOWS\\ZANTO\\NONE.WAV\r\nC:\\WINDOWS\\ZANTO\\NONE.BMP\r\n");
    writeControlIni("[ScreenSaver.Zanto]\r\n編成ファイル=C:\\WINDOWS\\ZANTO\\OTHER.ZND\r\n");
    GetIniEntries();
    const std::size_t before = gdi::LiveObjectCount();
    static FORMATIONREPORT fr;
    ReportFormation("C:\\WINDOWS\\ZANTO\\G.ZND", &fr, nullptr);
    EXPECT_EQ(gdi::LiveObjectCount(), before);
    EXPECT_FALSE(hWave);
    EXPECT_EQ(lpWave, nullptr);
    EXPECT_STREQ(szZNDfn, "C:\\WINDOWS\\ZANTO\\OTHER.ZND");
    EXPECT_TRUE(fr.fBuiltInCars);
    EXPECT_EQ(fr.nUnitCars, 8);
    EXPECT_EQ(fr.sound.wResult, SR_NOFILE);
    EXPECT_EQ(fr.sound.ofs.nErrCode, 2);
    EXPECT_STREQ(fr.szIniSection, "ScreenSaver.Zanto");
}

}  // namespace
}  // namespace zanto::test
