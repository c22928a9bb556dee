// The host program on a drive C: that cannot be written: configure mode tells the user that
// the settings and the password were not stored before its dialogs close, and run mode starts
// without the folders it cannot make. Root writes where permissions forbid it, so the drive is
// made unwritable by what stands in the way (a folder or a dangling link where control.ini
// belongs, files where folders belong).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/cp932.h"
#include "support/run_zanto.h"
#include "support/trace_line.h"

namespace zanto::test {
namespace {

namespace fs = std::filesystem;

class UnwritableDriveTest : public zanto::test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        fs::create_directories(windows());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(windows(), fs::perms::owner_all, fs::perm_options::add, ignored);
        ProgramTest::TearDown();
    }

    fs::path windows() const { return folder / "drive_c" / "windows"; }
    ProgramRun run(const std::string& script, const std::string& commandLine = "/c") {
        std::ofstream(folder / "s.txt") << script;
        return RunZanto(folder, "--backend=headless --script=s.txt --trace=t.txt --root=drive_c " + commandLine);
    }
    std::string trace() const { return ReadText(folder / "t.txt"); }

};

// The trace lines that hold `word`, in order.
std::vector<std::string> LinesWith(const std::string& text, const std::string& word) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        if (line.find(word) != std::string::npos) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

TEST_F(UnwritableDriveTest, OkOnSettingsThatCannotBeStoredTellsSoBeforeTheDialogCloses) {
    fs::create_directory(windows() / "control.ini");
    ProgramRun r = run("100 key alt+R\n"          // protection on
                       "200 key RETURN\n"         // OK: the first write fails, a box says so
                       "300 snapshot told.png\n"
                       "400 key RETURN\n");       // the box's OK; the dialog then ends
    ASSERT_EQ(r.exitCode, 1) << r.output;
    const std::string t = trace();
    const std::vector<std::string> boxes = LinesWith(t, TraceLine(TraceEvent::MessageBox));
    // One box for the dialog, however many of its writes failed.
    ASSERT_EQ(boxes.size(), 1u) << t;
    EXPECT_EQ(boxes[0].substr(0, 16), TraceLine(200, TraceEvent::MessageBox) + " ") << t;
    // The system's reason in the box's language; nothing was stored.
    EXPECT_NE(boxes[0].find(win16::Cp932ToUtf8("C:\\\\WINDOWS\\\\CONTROL.INI: フォルダーです")), std::string::npos) << t;
    EXPECT_NE(boxes[0].find(win16::Cp932ToUtf8("変更は保存されず、パスワードとパスワードによる保護も前のままです。")),
              std::string::npos)
        << t;
    EXPECT_NE(t.find(TraceLine(400, TraceEvent::DialogEnd, "2003 1")), std::string::npos) << t;
    EXPECT_LT(t.find(TraceLine(TraceEvent::MessageBox)), t.find(TraceLine(TraceEvent::DialogEnd, "2003 1"))) << t;
    EXPECT_EQ(LinesWith(t, TraceLine(TraceEvent::ProfileWriteFailed)).size(), 6u) << t;
    EXPECT_EQ(t.find(TraceLine(TraceEvent::ProfileWrite, "\"")), std::string::npos) << t;
    // stderr names the host file and the reason, once for each write that failed.
    const std::string told = (windows() / "control.ini").string() + ": Is a directory";
    EXPECT_EQ(LinesWith(r.output, told).size(), 6u) << r.output;
    EXPECT_TRUE(fs::exists(folder / "told.png"));
    EXPECT_TRUE(fs::is_directory(windows() / "control.ini"));
}

TEST_F(UnwritableDriveTest, APasswordThatCannotBeStoredIsToldBeforeTheChangeDialogCloses) {
    fs::create_symlink("nowhere/control.ini", windows() / "control.ini");
    ProgramRun r = run("100 key alt+R\n"          // protection on: the set-password button opens
                       "200 key shift+TAB\n"      // back to the set-password button
                       "300 key SPACE\n"          // the change-password dialog: a first password
                       "400 type Secret\n"
                       "500 key TAB\n"
                       "600 type Secret\n"
                       "700 key RETURN\n"         // its OK: the write fails, a box says so
                       "800 key RETURN\n"         // the box's OK; the change dialog then ends
                       "900 key RETURN\n"         // the settings' OK: a box of its own
                       "1000 key RETURN\n");
    ASSERT_EQ(r.exitCode, 1) << r.output;
    const std::string t = trace();
    const std::vector<std::string> boxes = LinesWith(t, TraceLine(TraceEvent::MessageBox));
    ASSERT_EQ(boxes.size(), 2u) << t;
    EXPECT_EQ(boxes[0].substr(0, 16), TraceLine(700, TraceEvent::MessageBox) + " ") << t;
    EXPECT_EQ(boxes[1].substr(0, 16), TraceLine(900, TraceEvent::MessageBox) + " ") << t;
    EXPECT_NE(boxes[0].find(win16::Cp932ToUtf8("そのようなファイルやフォルダーはありません")), std::string::npos) << t;
    EXPECT_NE(t.find(TraceLine(800, TraceEvent::DialogEnd, "2000 1")), std::string::npos) << t;
    EXPECT_NE(t.find(TraceLine(1000, TraceEvent::DialogEnd, "2003 1")), std::string::npos) << t;
    EXPECT_NE(r.output.find((windows() / "control.ini").string() + ": No such file or directory"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(windows() / "nowhere"));
}

// Run mode needs no writes: a drive C: whose Windows folder lacks SYSTEM and ZANTO, and cannot
// get them, still runs, and says once what it could not make.
TEST_F(UnwritableDriveTest, RunModeStartsWithoutTheFoldersItCannotMake) {
    std::ofstream(windows() / "system") << "not a folder";
    std::ofstream(windows() / "zanto") << "not a folder";
    ProgramRun r = run("100 key A\n", "/s");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(trace().find(TraceLine(100, TraceEvent::Exit, "0")), std::string::npos) << trace();
    const std::vector<std::string> told = LinesWith(r.output, "cannot make");
    ASSERT_EQ(told.size(), 1u) << r.output;
    EXPECT_NE(told[0].find("C:\\WINDOWS\\SYSTEM"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("C:\\WINDOWS\\ZANTO"), std::string::npos) << told[0];

    if (::geteuid() == 0) return;  // root makes folders whatever the permissions say
    fs::remove(windows() / "system");
    fs::remove(windows() / "zanto");
    fs::permissions(windows(), fs::perms::owner_read | fs::perms::owner_exec);
    ProgramRun readOnly = run("100 key A\n", "/s");
    ASSERT_EQ(readOnly.exitCode, 0) << readOnly.output;
    EXPECT_EQ(LinesWith(readOnly.output, "cannot make").size(), 1u) << readOnly.output;
}

}  // namespace
}  // namespace zanto::test
