// Formation packs end to end, through the zanto program itself: --import of the LZH and ZIP
// packs under tests/fixtures/packs (Shift-JIS names, upper-case DOS paths, a car with a
// 124-byte header, a car the pack lacks, a ../ member), --check of what was imported, and the
// run that follows.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/run_zanto.h"
#include "support/trace_line.h"

namespace {

namespace fs = std::filesystem;
using zanto::test::ProgramRun;
using zanto::test::ReadText;
using zanto::test::RunZanto;
using zanto::test::TraceEvent;
using zanto::test::TraceLine;

// This file's narrow literals are CP932; what the program prints is UTF-8.
std::string U(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const fs::path kPacks = fs::path(ZANTO_FIXTURES) / "packs";

class PackImportTest : public zanto::test::ProgramTest {
protected:
    // The output with the test's folder written as <folder>, cut into lines.
    std::vector<std::string> Lines(const std::string& output) const {
        std::vector<std::string> lines;
        std::string text = output, from = folder.string();
        for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), "<folder>");
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        if (start < text.size()) lines.push_back(text.substr(start));
        return lines;
    }

    // Every file below the test's folder, as a path relative to it, locks left out.
    std::set<std::string> Files() const {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (!entry.is_directory() && entry.path().filename().string().find(".lock") == std::string::npos)
                files.insert(entry.path().lexically_relative(folder).string());
        return files;
    }

};

const std::vector<std::string> kImported = {
    U(u8"C:\\WINDOWS\\ZANTO\\TOKKYU\\TOKKYU.WAV <- 特急/tokkyu.wav: new, 1147 bytes (line 2 of 特急.ZND)"),
    U(u8"C:\\WINDOWS\\ZANTO\\TOKKYU\\クハ.BMP <- 特急/クハ.BMP: new, 630 bytes (line 3 of 特急.ZND)"),
    U(u8"C:\\WINDOWS\\ZANTO\\TOKKYU\\サソ.BMP <- 特急/サソ.BMP: new, 506 bytes (line 4 of 特急.ZND)"),
    U(u8"C:\\WINDOWS\\ZANTO\\TOKKYU\\モハ.BMP <- 特急/モハ.BMP: new, 906 bytes (line 5 of 特急.ZND)"),
    U(u8"C:\\WINDOWS\\ZANTO\\TOKKYU\\特急.ZND <- 特急/特急.ZND: new, 225 bytes (a formation file)"),
    "not imported: ../PACK.TXT: its name climbs out of the pack with \"..\"",
    U(u8"missing: line 6 of 特急.ZND names C:\\WINDOWS\\ZANTO\\TOKKYU\\クモハ.BMP, which is neither in the pack nor "
      u8"on drive C:"),
    U(u8"formation C:\\WINDOWS\\ZANTO\\TOKKYU\\特急.ZND: 特急 テスト編成"),
    U(u8"selected C:\\WINDOWS\\ZANTO\\TOKKYU\\特急.ZND in control.ini"),
    "zanto: --select: the formation falls back when it runs: line 6's file is missing, so the unit ends before "
    "line 6's car",
};

const std::set<std::string> kPlaced = {
    "drive_c/windows/control.ini",
    "drive_c/windows/zanto/tokkyu/tokkyu.wav",
    U(u8"drive_c/windows/zanto/tokkyu/クハ.bmp"),
    U(u8"drive_c/windows/zanto/tokkyu/サソ.bmp"),
    U(u8"drive_c/windows/zanto/tokkyu/モハ.bmp"),
    U(u8"drive_c/windows/zanto/tokkyu/特急.znd"),
};

// Both archives put the same files where the formation file names them (its folder TOKKYU,
// not the archive's 特急), refuse the ../ member and write nothing outside drive C:.
TEST_F(PackImportTest, BothArchivesLandWhereTheFormationFileExpects) {
    for (const char* pack : {"tokkyu.lzh", "tokkyu.zip"}) {
        SCOPED_TRACE(pack);
        fs::remove_all(folder);
        fs::create_directories(folder / "work");
        ProgramRun run = RunZanto(folder / "work", "--root=../drive_c --import '" + (kPacks / pack).string() + "' --select");
        EXPECT_EQ(run.exitCode, 1) << run.output;  // the ../ member was left out
        EXPECT_EQ(Lines(run.output), kImported);
        EXPECT_EQ(Files(), kPlaced);
        EXPECT_EQ(fs::file_size(folder / "drive_c/windows/zanto/tokkyu" / U(u8"モハ.bmp")), 906u);
        // The formation file byte for byte: its title line is Shift-JIS.
        std::string znd = ReadText(folder / "drive_c/windows/zanto/tokkyu" / U(u8"特急.znd"));
        EXPECT_EQ(znd.substr(0, 17), "\x93\xc1\x8b\x7d\x20\x83\x65\x83\x58\x83\x67\x95\xd2\x90\xac\r\n");
        // control.ini names it in CP932: 編成ファイル=C:\WINDOWS\ZANTO\TOKKYU\特急.ZND
        std::string ini = ReadText(folder / "drive_c/windows/control.ini");
        EXPECT_NE(ini.find("\x95\xd2\x90\xac\x83\x74\x83\x40\x83\x43\x83\x8b=C:\\WINDOWS\\ZANTO\\TOKKYU\\\x93\xc1\x8b\x7d.ZND"),
                  std::string::npos)
            << ini;
    }
}

// --check names each problem of the imported formation, one line for each of its lines, and
// exits 1 for a formation that does not run as written; the run then shows the two cars that
// come before the refused one, with the pack's own sound.
TEST_F(PackImportTest, CheckNamesEveryCarThatDoesNotShow) {
    ProgramRun imported = RunZanto(folder, "--root=drive_c --import '" + (kPacks / "tokkyu.lzh").string() + "' --select");
    ASSERT_EQ(imported.exitCode, 1) << imported.output;

    ProgramRun run = RunZanto(folder, "--root=drive_c --check");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::string dir = "<folder>/drive_c/windows/zanto/tokkyu/";
    const std::vector<std::string> expected = {
        U(u8"formation C:\\WINDOWS\\ZANTO\\TOKKYU\\特急.ZND -> ") + dir + U(u8"特急.znd: 225 bytes"),
        U(u8"line 1, title: 特急 テスト編成"),
        "line 2, sound C:\\WINDOWS\\ZANTO\\TOKKYU\\TOKKYU.WAV -> " + dir +
            "tokkyu.wav: RIFF WAVE, PCM, 8 bits, mono, 11025 Hz, 0.10 s, 1147 bytes",
        U(u8"line 3, car 1 C:\\WINDOWS\\ZANTO\\TOKKYU\\クハ.BMP -> ") + dir +
            U(u8"クハ.bmp: 24 x 8, 24 bits, 40-byte header, 630 bytes"),
        U(u8"line 4, car 2 C:\\WINDOWS\\ZANTO\\TOKKYU\\サソ.BMP -> ") + dir +
            U(u8"サソ.bmp: 20 x 8, 24 bits, 12-byte OS/2 header, 506 bytes"),
        U(u8"line 5, car 3 C:\\WINDOWS\\ZANTO\\TOKKYU\\モハ.BMP -> ") + dir +
            U(u8"モハ.bmp: refused: 124-byte header (a Windows 98 bitmap): not a Windows 3.1 bitmap; convert it "
              u8"with `convert in.bmp BMP3:out.bmp`"),
        U(u8"line 6, car 4 C:\\WINDOWS\\ZANTO\\TOKKYU\\クモハ.BMP: not found: no file クモハ.BMP in "
          u8"C:\\WINDOWS\\ZANTO\\TOKKYU (<folder>/drive_c/windows/zanto/tokkyu)"),
        U(u8"line 7, car 5 C:\\WINDOWS\\ZANTO\\TOKKYU\\サソ.BMP -> ") + dir +
            U(u8"サソ.bmp: 20 x 8, 24 bits, 12-byte OS/2 header, 506 bytes; not shown: the unit ends before "
              u8"line 5's car"),
        "runs: 2 cars of the file a unit (lines 3 to 4), 1 unit, 44 pixels, with the sound of line 2",
    };
    EXPECT_EQ(Lines(run.output), expected);

    // Run mode does what --check said: the pack's sound (1147 bytes, not the built-in 61874),
    // and 44 x 8 pixels of cars on the screen.
    ProgramRun saver = RunZanto(folder, "--root=drive_c --backend=headless --run-for=400 --trace=t.txt /s");
    ASSERT_EQ(saver.exitCode, 0) << saver.output;
    EXPECT_NE(ReadText(folder / "t.txt").find(TraceLine(TraceEvent::SoundStart, "1147")), std::string::npos);
}

// The cars of the sample formation, a folder with lower-case names: the import finds every
// file, and --check (of the file named on the command line) says it runs as written.
TEST_F(PackImportTest, AFolderImportsAndAFormationThatRunsAsWrittenChecksClean) {
    ProgramRun imported = RunZanto(folder, "--root=drive_c --import '" + (fs::path(ZANTO_SOURCE_DIR) / "examples/kiha").string() + "'");
    EXPECT_EQ(imported.exitCode, 0) << imported.output;
    const std::vector<std::string> lines = Lines(imported.output);
    ASSERT_EQ(lines.size(), 7u) << imported.output;
    EXPECT_EQ(lines[0], "C:\\WINDOWS\\ZANTO\\KIHA\\KIHA.WAV <- kiha.wav: new, 57374 bytes (line 2 of kiha.znd)");
    EXPECT_EQ(lines[5], "C:\\WINDOWS\\ZANTO\\KIHA\\KIHA.ZND <- kiha.znd: new, 194 bytes (a formation file)");
    EXPECT_EQ(lines[6], U(u8"formation C:\\WINDOWS\\ZANTO\\KIHA\\KIHA.ZND: 急行気動車 キハ (サンプル)"));

    ProgramRun run = RunZanto(folder, "--root=drive_c --check 'C:\\WINDOWS\\ZANTO\\KIHA\\KIHA.ZND'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> check = Lines(run.output);
    ASSERT_EQ(check.size(), 8u) << run.output;
    EXPECT_EQ(check[7], "runs: 4 cars of the file a unit (lines 3 to 6), 1 unit, 380 pixels, with the sound of line 2");
}

// A file of the same name and other bytes stops the import before anything is written; with
// --replace it is replaced; the same bytes are left as they are.
TEST_F(PackImportTest, AnotherFileOfTheSameNameIsNeverOverwrittenUnasked) {
    const std::string pack = "'" + (kPacks / "tokkyu.zip").string() + "'";
    const fs::path car = folder / "drive_c/windows/zanto/tokkyu" / U(u8"クハ.bmp");
    fs::create_directories(car.parent_path());
    std::ofstream(car) << "mine";

    ProgramRun refused = RunZanto(folder, "--root=drive_c --import " + pack);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(Lines(refused.output),
              (std::vector<std::string>{
                  U(u8"zanto: --import: C:\\WINDOWS\\ZANTO\\TOKKYU\\クハ.BMP (<folder>/drive_c/windows/zanto/tokkyu/"
                    u8"クハ.bmp) is there already with other bytes than 特急/クハ.BMP"),
                  "zanto: --import: nothing was written; move those files away, or give --replace to replace them",
              }));
    EXPECT_EQ(ReadText(car), "mine");
    EXPECT_FALSE(fs::exists(folder / "drive_c/windows/zanto/tokkyu/tokkyu.wav"));

    ProgramRun replaced = RunZanto(folder, "--root=drive_c --import " + pack + " --replace");
    EXPECT_EQ(replaced.exitCode, 1) << replaced.output;  // the ../ member
    EXPECT_EQ(Lines(replaced.output)[1],
              U(u8"C:\\WINDOWS\\ZANTO\\TOKKYU\\クハ.BMP <- 特急/クハ.BMP: replaced, 630 bytes (line 3 of 特急.ZND)"));
    EXPECT_EQ(fs::file_size(car), 630u);

    ProgramRun again = RunZanto(folder, "--root=drive_c --import " + pack);
    EXPECT_EQ(Lines(again.output)[0],
              U(u8"C:\\WINDOWS\\ZANTO\\TOKKYU\\TOKKYU.WAV <- 特急/tokkyu.wav: unchanged, the same bytes, 1147 bytes (line 2 "
                u8"of 特急.ZND)"));
}

// A place that leads out of drive C: through a link is refused, and nothing is written.
TEST_F(PackImportTest, ALinkOutOfDriveCIsNotFollowed) {
    fs::create_directories(folder / "drive_c/windows/zanto");
    fs::create_directories(folder / "outside");
    fs::create_directory_symlink(folder / "outside", folder / "drive_c/windows/zanto/tokkyu");
    ProgramRun run = RunZanto(folder, "--root=drive_c --import '" + (kPacks / "tokkyu.lzh").string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("cannot be made inside drive C:"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(folder / "outside"));
}

// What --check says of a formation it cannot use, and the usage errors of both options.
TEST_F(PackImportTest, CheckWithoutAFormationAndUsageErrors) {
    ProgramRun none = RunZanto(folder, "--root=drive_c --check");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(Lines(none.output), (std::vector<std::string>{
                                      U(u8"formation: none is set (control.ini, [ScreenSaver.Zanto] 編成ファイル=)"),
                                      "runs: the built-in formation (8 cars a unit) with the built-in sound",
                                  }));
    ProgramRun missing = RunZanto(folder, "--root=drive_c --check 'C:\\WINDOWS\\ZANTO\\NONE\\X.ZND'");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(Lines(missing.output)[0],
              "formation C:\\WINDOWS\\ZANTO\\NONE\\X.ZND: not found: there is no folder C:\\WINDOWS\\ZANTO\\NONE on "
              "drive C: (<folder>/drive_c)");

    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"--check --backend=headless", "zanto: --check runs no saver: it takes only --root=DIR\n"},
        {"--select", "zanto: --select goes with --import\n"},
        {"--import a.lzh b.lzh", "zanto: --import takes one archive or folder, not also \"b.lzh\"\n"},
        {"--import a.lzh --check", "zanto: --import and --check are separate steps: give one\n"},
        {"--import", "zanto: --import takes an archive or a folder: --import pack.lzh\n"},
        {"--import nothing-here.lzh", "zanto: --import: nothing-here.lzh: no such archive or folder\n"},
        {"--import pipe", "zanto: --import: pipe is a named pipe (FIFO), not an archive or a folder\n"},
        {"--import /dev/zero", "zanto: --import: /dev/zero is a character device, not an archive or a folder\n"},
    };
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        ProgramRun run = RunZanto(folder, std::string("--root=drive_c ") + c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.output, c.message);
    }
}

}  // namespace
