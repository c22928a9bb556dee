// The host program at a pixel scale: --scale and control.ini's Scale setting, the doubled
// snapshot, and the saver's ending rules in Win16 pixels while the pointer moves in host ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/options.h"
#include "app/scale_setting.h"
#include "host/backend.h"
#include "host/png.h"
#include "support/run_zanto.h"

namespace {

namespace fs = std::filesystem;
using win16::host::kAutoScale;
using zanto::test::ProgramRun;
using zanto::test::ReadText;
using zanto::test::RunZanto;

// The tests share one pattern: files are put into the inherited folder, the program runs there
// with relative names such as one.png and drive_c, and what it left behind is read back from the
// same folder.
class ScaleRunTest : public zanto::test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // An ofstream makes no directories, so without this one writeControlIni would write
        // nothing and report no error.
        fs::create_directories(folder / "drive_c" / "windows");
    }
    // Replaces the whole file. Binary mode keeps the \r\n as given, and the temporary stream
    // closes at the end of the statement, so the text is on disk before a run or a read follows.
    void writeControlIni(const std::string& text) {
        std::ofstream(folder / "drive_c" / "windows" / "control.ini", std::ios::binary) << text;
    }
    // The time of the trace's exit line: when the run ended.
    std::string exitTime(const fs::path& trace) {
        std::istringstream lines(ReadText(trace));
        // The time is the text before the line's first space, so "200 exit 0" gives "200". The
        // first matching line counts.
        for (std::string line; std::getline(lines, line);)
            if (line.find(" exit ") != std::string::npos) return line.substr(0, line.find(' '));
        // No case expects "none", so a trace without an exit line fails the comparison.
        return "none";
    }
};

TEST_F(ScaleRunTest, ASnapshotAtTwoIsTheSnapshotAtOneWithEveryPixelDoubled) {
    ProgramRun one = RunZanto(folder, "--backend=headless --screen=640x480 --run-for=2500 --snapshot=one.png "
                                      "--root=drive_c /s");
    ASSERT_EQ(one.exitCode, 0) << one.output;
    // 1280x960 at 2 leaves the saver the same 640x480 screen as the first run. Both runs stop at
    // 2500 ms and must draw the same frame, so anything random in the picture has to come out
    // alike.
    ProgramRun two = RunZanto(folder, "--backend=headless --screen=1280x960 --scale=2 --run-for=2500 "
                                      "--snapshot=two.png --root=drive_c /s");
    ASSERT_EQ(two.exitCode, 0) << two.output;
    std::string error;
    auto small = win16::host::ReadPng(folder / "one.png", &error);
    ASSERT_TRUE(small) << error;
    auto big = win16::host::ReadPng(folder / "two.png", &error);
    ASSERT_TRUE(big) << error;
    // The loops below use fixed bounds, so wrong sizes must end the test before a row is read past
    // its end.
    ASSERT_EQ(small->width, 640);
    ASSERT_EQ(small->height, 480);
    ASSERT_EQ(big->width, 1280);
    ASSERT_EQ(big->height, 960);
    int lit = 0, differ = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; ++x) {
            // Integer division maps a 2 x 2 block to one pixel: (0,0), (1,0), (0,1) and (1,1) all
            // compare with small (0,0). Counting gives one failure message instead of one for each
            // differing pixel.
            differ += big->row(y)[x] != small->row(y / 2)[x / 2];
            lit += big->row(y)[x] != 0;
        }
    EXPECT_EQ(differ, 0);
    // Two black pictures would also match. A lit screen pixel counts four times here, so this asks
    // for more than 1000 of them.
    EXPECT_GT(lit, 4 * 1000);  // the formation is on the screen
}

// The pointer moves in host pixels; the saver's test (more than 3 pixels from where it was
// first seen) is in its own. At 2, 6 host pixels are 3 of the screen and the saver runs on; 8
// are 4 and end it. The run ends at 1000 ms unless the move ended it.
TEST_F(ScaleRunTest, TheMouseTestCountsScreenPixels) {
    // Positions are divided, not distances: at 3, a move of 10 goes from 66 to 70 and ends the
    // run, though 10 / 3 is 3. The rows with both dx and dy show that the axes are added: 4,4 is 2
    // on either axis, within the limit alone, but 4 together.
    struct Case {
        const char* screen;
        int scale;
        int dx, dy;
        const char* ends;
    } cases[] = {
        {"1280x960", 2, 6, 0, "1000"}, {"1280x960", 2, 7, 0, "1000"}, {"1280x960", 2, 8, 0, "200"},
        {"1280x960", 2, 4, 3, "1000"},  // 2 + 1
        {"1280x960", 2, 4, 4, "200"},   // 2 + 2
        {"1280x960", 2, 3, 0, "1000"},  // 1
        {"640x480", 1, 3, 0, "1000"},   {"640x480", 1, 4, 0, "200"},
        // At 3, host 200 is in the block of 66 (198 to 200): 209 is 69, 210 is 70.
        {"1920x1440", 3, 9, 0, "1000"}, {"1920x1440", 3, 10, 0, "200"},
    };
    for (const Case& c : cases) {
        // The first move sets the point that the second is measured from, so a run ended by the
        // pointer ends at 200.
        std::ofstream(folder / "input.txt") << "100 move 200 200\n200 move " << 200 + c.dx << " " << 200 + c.dy
                                            << "\n";
        ProgramRun run = RunZanto(folder, std::string("--backend=headless --screen=") + c.screen +
                                              " --scale=" + std::to_string(c.scale) +
                                              " --script=input.txt --run-for=1000 --trace=t.txt --root=drive_c /s");
        // Both endings exit with 0, so the exit time alone tells them apart.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(exitTime(folder / "t.txt"), c.ends) << c.screen << " at " << c.scale << ", " << c.dx << "," << c.dy;
    }
}

TEST_F(ScaleRunTest, TheSettingScalesTheRunAndTheOptionOverridesItWithoutWritingIt) {
    const std::string ini = "[ScreenSaver.Zanto]\r\nScale=2\r\n";
    writeControlIni(ini);
    ProgramRun set = RunZanto(folder, "--backend=headless --screen=640x480 --run-for=100 --snapshot=set.png "
                                      "--root=drive_c /s");
    ASSERT_EQ(set.exitCode, 0) << set.output;
    ProgramRun overridden = RunZanto(folder, "--backend=headless --screen=640x480 --scale=1 --run-for=100 "
                                             "--snapshot=one.png --root=drive_c /s");
    ASSERT_EQ(overridden.exitCode, 0) << overridden.output;
    std::string error;
    // At 2 the screen is 320 x 240, its snapshot 640 x 480 of 2 x 2 blocks.
    auto atTwo = win16::host::ReadPng(folder / "set.png", &error);
    ASSERT_TRUE(atTwo) << error;
    // Steps from block to block and compares the top left pixel with the other three.
    for (int y = 0; y < 480; y += 2)
        for (int x = 0; x < 640; x += 2)
            ASSERT_TRUE(atTwo->row(y)[x] == atTwo->row(y)[x + 1] && atTwo->row(y)[x] == atTwo->row(y + 1)[x] &&
                        atTwo->row(y)[x] == atTwo->row(y + 1)[x + 1])
                << x << "," << y;
    auto atOne = win16::host::ReadPng(folder / "one.png", &error);
    ASSERT_TRUE(atOne) << error;
    EXPECT_EQ(atOne->width, 640);
    // Pictures that came out alike, two blank ones included, would mean that the option had
    // changed nothing.
    EXPECT_NE(atOne->pixels, atTwo->pixels);
    EXPECT_EQ(ReadText(folder / "drive_c" / "windows" / "control.ini"), ini);
}

TEST_F(ScaleRunTest, TheSettingIsReadInItsSectionWhateverTheCase) {
    // An absent key and an unusable value both give nothing; told separates them. Absence is
    // silent, while 9, big or an empty value is reported. Spaces around the key and the value are
    // ignored.
    struct Case {
        const char* ini;
        std::optional<int> want;
        bool told;
    } cases[] = {
        {"[ScreenSaver.Zanto]\r\nScale=3\r\n", 3, false},
        {"[screensaver.zanto]\r\nSCALE = auto \r\n", kAutoScale, false},
        {"[ScreenSaver.Zanto]\r\nSpeed=4\r\n", std::nullopt, false},
        {"[Other]\r\nScale=2\r\n", std::nullopt, false},
        {"[ScreenSaver.Zanto]\r\nScale=9\r\n", std::nullopt, true},
        {"[ScreenSaver.Zanto]\r\nScale=big\r\n", std::nullopt, true},
        {"[ScreenSaver.Zanto]\r\nScale=\r\n", std::nullopt, true},
    };
    for (const Case& c : cases) {
        writeControlIni(c.ini);
        // A new stream for each case keeps an earlier message from counting for a later one.
        std::ostringstream err;
        EXPECT_EQ(zanto::app::ProfileScale(folder / "drive_c", err), c.want) << c.ini;
        EXPECT_EQ(!err.str().empty(), c.told) << c.ini << err.str();
    }
    // No file at all is treated like an absent key: nothing, and no message.
    fs::remove(folder / "drive_c" / "windows" / "control.ini");
    std::ostringstream err;
    EXPECT_EQ(zanto::app::ProfileScale(folder / "drive_c", err), std::nullopt);
    EXPECT_EQ(err.str(), "");
}

TEST_F(ScaleRunTest, TheOptionComesFirstThenTheSettingThenAuto) {
    std::ostringstream err;
    writeControlIni("[ScreenSaver.Zanto]\r\nScale=3\r\n");
    EXPECT_EQ(zanto::app::ChosenScale(1, folder / "drive_c", err), 1);
    // An explicit auto counts as a given option, so the 3 in the file is not used.
    EXPECT_EQ(zanto::app::ChosenScale(kAutoScale, folder / "drive_c", err), kAutoScale);
    EXPECT_EQ(zanto::app::ChosenScale(std::nullopt, folder / "drive_c", err), 3);
    // 11 is out of range and falls back to auto; it is not cut down to 8.
    writeControlIni("[ScreenSaver.Zanto]\r\nScale=11\r\n");
    EXPECT_EQ(zanto::app::ChosenScale(std::nullopt, folder / "drive_c", err), kAutoScale);
    fs::remove(folder / "drive_c" / "windows" / "control.ini");
    EXPECT_EQ(zanto::app::ChosenScale(std::nullopt, folder / "drive_c", err), kAutoScale);
}

TEST(ParseScaleOption, TakesOneToEightOrAutoAndNothingElse) {
    struct Case {
        const char* arg;
        std::optional<int> want;  // nothing: refused
    } cases[] = {{"--scale=1", 1}, {"--scale=8", 8}, {"--scale=auto", kAutoScale}, {"--scale=0", std::nullopt},
                 {"--scale=9", std::nullopt}, {"--scale=", std::nullopt}, {"--scale", std::nullopt},
                 {"--scale=1.5", std::nullopt}};
    for (const Case& c : cases) {
        std::string error;
        // The /s is valid by itself, as the last cases show, so a refusal here comes from the
        // scale argument.
        auto options = zanto::app::ParseOptions({c.arg, "/s"}, &error);
        if (!c.want) {
            EXPECT_FALSE(options) << c.arg;
            EXPECT_NE(error.find("--scale takes 1 to 8 or auto"), std::string::npos) << c.arg << ": " << error;
            // A refused command line leaves no options to look into below.
            continue;
        }
        ASSERT_TRUE(options) << c.arg << ": " << error;
        EXPECT_EQ(options->scale, c.want) << c.arg;
    }
    std::string error;
    auto none = zanto::app::ParseOptions({"/s"}, &error);
    ASSERT_TRUE(none);
    // Nothing, not kAutoScale: ChosenScale needs the difference to know that it may turn to the
    // setting.
    EXPECT_EQ(none->scale, std::nullopt);
    // A scale that is valid elsewhere is refused together with --check.
    EXPECT_FALSE(zanto::app::ParseOptions({"--check", "--scale=2"}, &error));
}

}  // namespace
