// A protected saver run end to end: a key opens the unlock dialog, a wrong password brings the
// notice and the saver runs on, the right one in other letter case ends it.
#include <filesystem>
#include <fstream>

#include "host/png.h"
#include "saver/saver_fixture.h"
#include "support/run_zanto.h"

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
    for (const char* line : {"100 dialog-open 2001", "300 dialog-open 2002", "400 dialog-end 2002 1",
                             "400 dialog-end 2001 0", "600 dialog-open 2001", "800 dialog-end 2001 1",
                             "800 window-destroy \"WindowsScreenSaverClass\"", "800 exit 0"})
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

}  // namespace
}  // namespace zanto::test
