// A protected saver run end to end: a key opens the unlock dialog, a wrong password brings the
// notice and the saver runs on, the right one in other letter case ends it.
#include <filesystem>
#include <fstream>

#include "host/png.h"
#include "saver/saver_fixture.h"
#include "support/run_zanto.h"
#include "support/trace_line.h"

namespace zanto::test {
namespace {

namespace fs = std::filesystem;

// The session of SaverTest serves to scramble the password as the saver stores it.
class UnlockRunTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        GetIniEntries();
        folder = fs::temp_directory_path() / ("zanto-unlock-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "drive_c" / "windows");
        std::ofstream(folder / "drive_c" / "windows" / "control.ini")
            << "[ScreenSaver.Zanto]\r\nPWProtected=1\r\n[スクリーン セーバー]\r\nパスワード=" << scrambled("Secret")
            << "\r\n";
    }
    void TearDown() override {
        fs::remove_all(folder);
        SaverTest::TearDown();
    }
    fs::path folder;
};

TEST_F(UnlockRunTest, AWrongPasswordKeepsTheSaverAndTheRightOneEndsIt) {
    std::ofstream(folder / "s.txt") << "100 key A\n"
                                       "200 type guess\n"
                                       "300 key RETURN\n"
                                       "350 snapshot notice.png\n"
                                       "400 key RETURN\n"
                                       "600 key A\n"
                                       "700 type sECRET\n"
                                       "750 snapshot unlock.png\n"
                                       "800 key RETURN\n";
    ProgramRun run = RunZanto(folder, "--backend=headless --script=s.txt --trace=t.txt --root=drive_c /s");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string trace = ReadText(folder / "t.txt");
    for (const std::string& line :
         {TraceLine(100, TraceEvent::DialogOpen, "2001"), TraceLine(300, TraceEvent::DialogOpen, "2002"),
          TraceLine(400, TraceEvent::DialogEnd, "2002 1"), TraceLine(400, TraceEvent::DialogEnd, "2001 0"),
          TraceLine(600, TraceEvent::DialogOpen, "2001"), TraceLine(800, TraceEvent::DialogEnd, "2001 1"),
          TraceLine(800, TraceEvent::WindowDestroy, "\"WindowsScreenSaverClass\""),
          TraceLine(800, TraceEvent::Exit, "0")})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
    // What was typed never reaches the trace.
    EXPECT_EQ(trace.find("guess"), std::string::npos);
    EXPECT_EQ(trace.find("ECRET"), std::string::npos);

    // The dialog stands over the running formation: its white face in the middle of the screen,
    // the black screen and the cars around it.
    std::string error;
    auto shot = win16::host::ReadPng(folder / "unlock.png", &error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->row(shot->height / 2)[shot->width / 2 - 100], 0xFFFFFFu);
    EXPECT_EQ(shot->row(5)[5], 0u);
    EXPECT_TRUE(fs::exists(folder / "notice.png"));
}

// The field takes the 20 characters the limit allows, though 20 marks are wider than it: the
// text scrolls so that the caret and the last mark stay in view, Home brings back the first, and
// the 20 characters unlock.
TEST_F(UnlockRunTest, TwentyCharactersFitTheFieldAndUnlock) {
    std::ofstream(folder / "drive_c" / "windows" / "control.ini")
        << "[ScreenSaver.Zanto]\r\nPWProtected=1\r\n[スクリーン セーバー]\r\nパスワード="
        << scrambled("abcdefghijklmnopqrst") << "\r\n";
    std::ofstream(folder / "s.txt") << "100 key A\n"
                                       "200 type abcdefghijklmnopqrst\n"
                                       "300 snapshot end.png\n"
                                       "400 key HOME\n"
                                       "500 snapshot home.png\n"
                                       "600 key RETURN\n";
    ProgramRun run = RunZanto(folder, "--backend=headless --script=s.txt --trace=t.txt --root=drive_c /s");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string trace = ReadText(folder / "t.txt");
    EXPECT_NE(trace.find(TraceLine(600, TraceEvent::DialogEnd, "2001 1")), std::string::npos) << trace;
    EXPECT_EQ(trace.find(TraceLine(TraceEvent::DialogOpen, "2002")), std::string::npos) << trace;

    // The dialog, 378 x 219 pixels, is centred on the 640 x 480 screen at (131, 131); its client
    // area starts 4 pixels in and 23 down. Field 107 at (85, 55) units, 80 x 14, has its frame at
    // x 305 to 464 and y 264 to 291; the text starts 2 pixels inside its border, at x 308, and its
    // 16 rows are y 270 to 285. A mark is 8 pixels wide, its widest row (y 279) three pixels
    // about its middle; the caret is one pixel across, the height of the text.
    auto shot = [&](const char* name) {
        std::string error;
        auto png = win16::host::ReadPng(folder / name, &error);
        EXPECT_TRUE(png) << name << ": " << error;
        return png;
    };
    auto ink = [](const win16::host::Framebuffer& png, int x, int y) { return png.row(y)[x] == 0u; };
    auto caretAt = [&](const win16::host::Framebuffer& png, int x) {
        for (int y = 270; y <= 285; ++y)
            if (!ink(png, x, y)) return false;
        return true;
    };
    auto markAt = [&](const win16::host::Framebuffer& png, int middle) {
        return ink(png, middle - 1, 279) && ink(png, middle, 279) && ink(png, middle + 1, 279);
    };
    auto end = shot("end.png");
    auto home = shot("home.png");
    ASSERT_TRUE(end && home);
    // After the typing the view has scrolled by 7 pixels: the caret just right of the 20th
    // mark, at x 461, inside the field; nineteen whole marks before it.
    EXPECT_TRUE(caretAt(*end, 461));
    for (int k = 0; k < 19; ++k) EXPECT_TRUE(markAt(*end, 313 + 8 * k)) << "mark " << k + 2;
    EXPECT_FALSE(ink(*end, 462, 279));
    EXPECT_FALSE(ink(*end, 463, 279));
    // Home: the caret at the left edge of the text, the first mark right after it.
    EXPECT_TRUE(caretAt(*home, 308));
    for (int k = 0; k < 19; ++k) EXPECT_TRUE(markAt(*home, 312 + 8 * k)) << "mark " << k + 1;
}

// The session ends (the script's quit) while the unlock dialog, or its notice over it, is up:
// the windows go, the dialogs end with 0, no dialog opens again during the teardown and the
// run ends with 0. The saver's refusal of deactivation and its gate see the teardown's
// deactivations and start nothing.
TEST_F(UnlockRunTest, TheSessionEndingUnderTheDialogsEndsTheRunWithoutAnotherDialog) {
    struct Case {
        const char* script;
        std::vector<std::string> lines;
    } cases[] = {
        {"100 key A\n300 quit\n",
         {TraceLine(100, TraceEvent::DialogOpen, "2001"), TraceLine(300, TraceEvent::DialogEnd, "2001 0"),
          TraceLine(300, TraceEvent::WindowDestroy, "\"WindowsScreenSaverClass\""), TraceLine(300, TraceEvent::Exit, "0")}},
        {"100 key A\n200 type guess\n250 key RETURN\n400 quit\n",
         {TraceLine(100, TraceEvent::DialogOpen, "2001"), TraceLine(250, TraceEvent::DialogOpen, "2002"),
          TraceLine(400, TraceEvent::DialogEnd, "2002 0"), TraceLine(400, TraceEvent::DialogEnd, "2001 0"),
          TraceLine(400, TraceEvent::WindowDestroy, "\"WindowsScreenSaverClass\""), TraceLine(400, TraceEvent::Exit, "0")}},
    };
    for (const Case& c : cases) {
        std::ofstream(folder / "s.txt") << c.script;
        ProgramRun run = RunZanto(folder, "--backend=headless --script=s.txt --trace=t.txt --root=drive_c /s");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string trace = ReadText(folder / "t.txt");
        for (const std::string& line : c.lines) EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
        const std::string opened = TraceLine(TraceEvent::DialogOpen, "2001");
        EXPECT_EQ(trace.find(opened), trace.rfind(opened)) << trace;  // once
    }
}

}  // namespace
}  // namespace zanto::test
