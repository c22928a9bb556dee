// A protected saver whose control.ini is larger than the profiles kept in memory: the password
// gate still reads PWProtected=1, so a key brings the unlock dialog, and the password unlocks.
#include <filesystem>
#include <fstream>

#include "saver/saver_fixture.h"
#include "support/run_zanto.h"
#include "support/trace_line.h"

namespace zanto::test {
namespace {

namespace fs = std::filesystem;

class LargeProfileRunTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        GetIniEntries();
        folder = fs::temp_directory_path() / ("zanto-large-profile-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "drive_c" / "windows");
    }
    void TearDown() override {
        fs::remove_all(folder);
        SaverTest::TearDown();
    }
    fs::path folder;
};

TEST_F(LargeProfileRunTest, ATwoMegabyteControlIniKeepsThePasswordGate) {
    {
        // 2 MB of other programs' sections, then the saver's.
        std::ofstream ini(folder / "drive_c" / "windows" / "control.ini", std::ios::binary);
        std::string other;
        for (int i = 0; other.size() < (2u << 20); ++i) other += "[Other" + std::to_string(i) + "]\r\nkey=value\r\n";
        ini << other << "[ScreenSaver.Zanto]\r\nPWProtected=1\r\n[スクリーン セーバー]\r\nパスワード="
            << scrambled("Secret") << "\r\n";
    }
    ASSERT_GT(fs::file_size(folder / "drive_c" / "windows" / "control.ini"), 2u << 20);
    std::ofstream(folder / "s.txt") << "100 key A\n"
                                       "200 type secret\n"
                                       "300 key RETURN\n";
    ProgramRun run = RunZanto(folder, "--backend=headless --script=s.txt --trace=t.txt --root=drive_c /s");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");
    const std::string trace = ReadText(folder / "t.txt");
    for (const std::string& line :
         {TraceLine(100, TraceEvent::DialogOpen, "2001"), TraceLine(300, TraceEvent::DialogEnd, "2001 1"),
          TraceLine(300, TraceEvent::WindowDestroy, "\"WindowsScreenSaverClass\"")})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
}

}  // namespace
}  // namespace zanto::test
