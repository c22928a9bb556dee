// Configure mode end to end through headless scripts: what OK and Cancel leave in control.ini,
// the formation-file picker, and a first password that a later run unlocks with.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/png.h"
#include "support/run_zanto.h"
#include "support/trace_line.h"

namespace zanto::test {
namespace {

namespace fs = std::filesystem;

class ConfigureRunTest : public zanto::test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        fs::create_directories(folder / "drive_c" / "windows" / "zanto");
    }

    fs::path ini() const { return folder / "drive_c" / "windows" / "control.ini"; }
    void writeIni(const std::string& text) { std::ofstream(ini(), std::ios::binary) << text; }
    // Runs `zanto /c` (or `commandLine`) with the script's lines.
    ProgramRun run(const std::string& script, const std::string& commandLine = "/c") {
        std::ofstream(folder / "s.txt") << script;
        return RunZanto(folder, "--backend=headless --script=s.txt --trace=t.txt --root=drive_c " + commandLine);
    }
    std::string trace() const { return ReadText(folder / "t.txt"); }

};

// Another program's section, a comment and an odd line, which no write may touch.
const std::string kOthers = "; written by hand\r\n[Desktop]\r\nPattern=(None)\r\nodd line\r\n\r\n";

TEST_F(ConfigureRunTest, OkSavesTheSettingsAndLeavesTheRestOfTheFileAlone) {
    writeIni(kOthers + "[ScreenSaver.Zanto]\r\nスピード=65535\r\n");
    ProgramRun r = run("100 type 50\n"        // the tick interval, its text selected at the start
                       "200 key alt+N\n"      // to the number of units
                       "300 type abc\n"
                       "400 key alt+S\n"      // sound off
                       "500 snapshot settings.png\n"
                       "600 key RETURN\n");   // OK
    ASSERT_EQ(r.exitCode, 1) << r.output;
    std::string text = ReadText(ini());
    EXPECT_EQ(text.substr(0, kOthers.size()), kOthers);
    for (const char* entry : {"タイマー=50\r\n", "スピード=65535\r\n", "ユニット数=0\r\n", "サウンド=0\r\n",
                              "PWProtected=0\r\n", "編成ファイル=\r\n"})
        EXPECT_NE(text.find(entry), std::string::npos) << entry << "\n" << text;
    EXPECT_NE(trace().find(TraceLine(TraceEvent::DialogEnd, "2003 1")), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "settings.png"));
}

TEST_F(ConfigureRunTest, CancelWritesNothing) {
    writeIni(kOthers);
    ProgramRun r = run("100 type 99\n200 key alt+R\n300 key ESCAPE\n");
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(ReadText(ini()), kOthers);
    EXPECT_EQ(trace().find(TraceLine(TraceEvent::ProfileWrite)), std::string::npos);
}

TEST_F(ConfigureRunTest, ThePickerChoosesAFormationFileAndShowsItsTitle) {
    fs::copy_file(fs::path(ZANTO_SOURCE_DIR) / "examples" / "kiha" / "kiha.znd",
                  folder / "drive_c" / "windows" / "zanto" / "kiha.znd");
    ProgramRun r = run("100 key alt+L\n"       // 参照(L)...: the Open dialog
                       "300 type kiha.znd\n"
                       "400 key RETURN\n"
                       "500 snapshot picked.png\n"
                       "600 key alt+O\n");     // OK
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(ReadText(ini()).find("編成ファイル=C:\\WINDOWS\\ZANTO\\KIHA.ZND\r\n"), std::string::npos)
        << ReadText(ini()) << trace();
    // The title of the sample (its first non-empty line) reached static 1005: "急行" in UTF-8,
    // as the trace writes it (this file's literals are CP932).
    EXPECT_NE(trace().find(TraceLine(TraceEvent::WindowDestroy, "\"STATIC\" \"\xE6\x80\xA5\xE8\xA1\x8C")),
              std::string::npos)
        << trace();
}

// More formation files than the layer has far-pointer selectors, each of which the Open dialog
// converts to fill its list: the dialog keeps its own state through them, and a pick works.
TEST_F(ConfigureRunTest, ThePickerOverAFolderOfTwentyThousandFiles) {
    fs::path zanto = folder / "drive_c" / "windows" / "zanto";
    for (int i = 0; i < 20000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%05d.znd", i);
        std::ofstream(zanto / name) << "F" << i << "\r\n";
    }
    ProgramRun r = run("100 key alt+L\n"       // the Open dialog over the folder
                       "300 key TAB\n"         // its file list
                       "400 key END\n"         // the last file into the name field
                       "500 key alt+N\n"
                       "600 type f12345.znd\n"
                       "700 key RETURN\n"
                       "800 key alt+O\n");     // the settings' OK
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(ReadText(ini()).find("編成ファイル=C:\\WINDOWS\\ZANTO\\F12345.ZND\r\n"), std::string::npos)
        << ReadText(ini());
    EXPECT_NE(trace().find(TraceLine(TraceEvent::DialogEnd, "commdlg-open 1")), std::string::npos);
    EXPECT_NE(trace().find(TraceLine(TraceEvent::WindowDestroy, "\"STATIC\" \"F12345\"")),
              std::string::npos) << "its title line was shown";
}

TEST_F(ConfigureRunTest, AFirstPasswordSetHereUnlocksALaterRun) {
    ProgramRun r = run("100 key alt+R\n"          // protection on: the set-password button opens
                       "200 key shift+TAB\n"      // back to the set-password button
                       "300 key SPACE\n"          // the change-password dialog: a first password
                       "400 type Secret\n"
                       "500 key TAB\n"
                       "600 type sECRET\n"
                       "700 snapshot password.png\n"
                       "800 key RETURN\n"         // its OK
                       "900 key RETURN\n");       // the settings' OK, which has the focus now
    ASSERT_EQ(r.exitCode, 1) << r.output;
    std::string text = ReadText(ini());
    EXPECT_NE(text.find("PWProtected=1\r\n"), std::string::npos) << text << trace();
    EXPECT_NE(text.find("パスワード="), std::string::npos) << text;
    EXPECT_EQ(text.find("ECRET"), std::string::npos);  // stored scrambled, never as typed
    EXPECT_NE(trace().find(TraceLine(TraceEvent::DialogEnd, "2000 1")), std::string::npos) << trace();

    ProgramRun unlock = run("100 key A\n200 type SECRET\n300 key RETURN\n", "/s");
    ASSERT_EQ(unlock.exitCode, 0) << unlock.output;
    EXPECT_NE(trace().find(TraceLine(300, TraceEvent::Exit, "0")), std::string::npos) << trace();
}

TEST_F(ConfigureRunTest, TheAboutBoxClosesOnOkAndOnEsc) {
    ProgramRun r = run("100 key alt+A\n200 snapshot about.png\n300 key RETURN\n"
                       "400 key alt+A\n500 key ESCAPE\n600 key ESCAPE\n");
    ASSERT_EQ(r.exitCode, 1) << r.output;
    std::string t = trace();
    EXPECT_NE(t.find(TraceLine(300, TraceEvent::DialogEnd, "102 1")), std::string::npos) << t;
    EXPECT_NE(t.find(TraceLine(500, TraceEvent::DialogEnd, "102 1")), std::string::npos) << t;
    EXPECT_NE(t.find(TraceLine(600, TraceEvent::DialogEnd, "2003 0")), std::string::npos) << t;
}

TEST_F(ConfigureRunTest, F1ShowsTheHelpNotice) {
    ProgramRun r = run("100 key F1\n200 snapshot help.png\n300 key RETURN\n400 key ESCAPE\n");
    ASSERT_EQ(r.exitCode, 1) << r.output;
    // The notice's text, in UTF-8 in the trace (this file's literals are CP932).
    EXPECT_NE(trace().find(TraceLine(TraceEvent::MessageBox, "\"\" \"WinHelp()")), std::string::npos) << trace();
}

}  // namespace
}  // namespace zanto::test
