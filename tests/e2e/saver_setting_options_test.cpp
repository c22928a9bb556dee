// The saver-setting options (--tick, --speed, --units, --sound, --formation) end to end: each
// changes a headless run of the program as the setting in control.ini would, control.ini is
// left byte for byte as it was, bad values and configure mode are refused with one line and
// exit code 2, and every option that the xscreensaver description passes is one the program
// takes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "support/run_zanto.h"
#include "support/trace_line.h"

namespace {

namespace fs = std::filesystem;
using zanto::test::ProgramRun;
using zanto::test::ReadText;
using zanto::test::RunZanto;
using zanto::test::TraceEvent;
using zanto::test::TraceLine;

// Every setting in control.ini, each unlike its default and unlike the options given below:
// tick 20 ms, speed 5, two units, no sound (this file's literals are CP932, as the file's keys).
const std::string kSettings =
    "[ScreenSaver.Zanto]\r\nタイマー=20\r\nスピード=5\r\nユニット数=2\r\nサウンド=0\r\n";
const std::string kBuiltInSound = "61874";

class SaverSettingOptions : public zanto::test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        fs::create_directories(folder / "drive_c" / "windows" / "zanto" / "kiha");
        for (const auto& entry : fs::directory_iterator(fs::path(ZANTO_SOURCE_DIR) / "examples" / "kiha"))
            fs::copy_file(entry.path(), folder / "drive_c" / "windows" / "zanto" / "kiha" / entry.path().filename());
    }

    fs::path control() const { return folder / "drive_c" / "windows" / "control.ini"; }
    void writeControl(const std::string& bytes) const { std::ofstream(control(), std::ios::binary) << bytes; }
    std::string kihaSound() const {
        return std::to_string(fs::file_size(folder / "drive_c" / "windows" / "zanto" / "kiha" / "kiha.wav"));
    }
    // The fields of each sound-start line: "TIME BYTES".
    static std::vector<std::string> SoundStarts(const std::string& trace) {
        std::vector<std::string> starts;
        std::istringstream lines(trace);
        const std::string word = " " + TraceLine(TraceEvent::SoundStart) + " ";
        for (std::string line; std::getline(lines, line);) {
            if (auto at = line.find(word); at != std::string::npos)
                starts.push_back(line.substr(0, at) + " " + line.substr(at + word.size()));
        }
        return starts;
    }

};

TEST_F(SaverSettingOptions, EachOptionChangesTheRunAsTheSettingWouldAndControlIniStaysAsItWas) {
    // Passes of the built-in formation (800 pixels a unit) on the 640-pixel screen start every
    // floor((640 + length + 500) / speed) + 1 steps, the first one at the first tick; the
    // sample formation's unit is 380 pixels.
    const std::string kiha = "C:\\WINDOWS\\ZANTO\\KIHA\\KIHA.ZND";
    const struct {
        const char* what;
        bool sound;             // the sound setting in control.ini
        std::string formation;  // the formation file in control.ini
        std::string options;
        std::string timer;      // the timer-set line's fields
        std::vector<std::string> sounds;
    } cases[] = {
        // control.ini alone: no sound, so no pass shows in the trace.
        {"none", false, "", "", "101 20", {}},
        // Sound on: passes of 2 x 800 pixels at 5 a tick, 549 ticks of 20 ms apart.
        {"sound on", false, "", "--sound=on", "101 20", {"20 " + kBuiltInSound, "11000 " + kBuiltInSound}},
        {"tick", false, "", "--sound=on --tick=10", "101 10",
         {"10 " + kBuiltInSound, "5500 " + kBuiltInSound, "10990 " + kBuiltInSound}},
        // 10 a tick: 275 ticks; one unit: 389 ticks.
        {"speed", false, "", "--sound=on --speed=10", "101 20",
         {"20 " + kBuiltInSound, "5520 " + kBuiltInSound, "11020 " + kBuiltInSound}},
        {"units", false, "", "--sound=on --units=1", "101 20", {"20 " + kBuiltInSound, "7800 " + kBuiltInSound}},
        // Sound on in control.ini, off for the run.
        {"sound off", true, "", "--sound=off --tick=10", "101 10", {}},
        // The sample formation, by a host path relative to the current folder: 2 x 380 pixels,
        // 381 ticks, with its own sound.
        {"formation", false, "", "--sound=on --formation=drive_c/windows/zanto/kiha/kiha.znd", "101 20",
         {"20 kiha", "7640 kiha"}},
        {"formation as a DOS path", false, "", "--sound=on '--formation=" + kiha + "'", "101 20", {"20 kiha", "7640 kiha"}},
        // The sample formation in control.ini, and an empty option: the built-in one.
        {"formation in control.ini", false, kiha, "--sound=on", "101 20", {"20 kiha", "7640 kiha"}},
        {"built-in formation", false, kiha, "--sound=on --formation=", "101 20",
         {"20 " + kBuiltInSound, "11000 " + kBuiltInSound}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string settings = kSettings;
        if (c.sound) settings[settings.find("サウンド=0") + std::string("サウンド=").size()] = '1';
        if (!c.formation.empty()) settings += "編成ファイル=" + c.formation + "\r\n";
        writeControl(settings);
        const fs::file_time_type written = fs::last_write_time(control());
        fs::remove(folder / "t.txt");

        ProgramRun run = RunZanto(folder, "--backend=headless --run-for=12000 --trace=t.txt --root=drive_c " +
                                              c.options + " /s");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string trace = ReadText(folder / "t.txt");
        EXPECT_NE(trace.find(TraceLine(TraceEvent::TimerSet, c.timer) + "\n"), std::string::npos) << trace;
        std::vector<std::string> expected;
        for (std::string sound : c.sounds) {
            if (auto at = sound.find("kiha"); at != std::string::npos) sound.replace(at, 4, kihaSound());
            expected.push_back(sound);
        }
        EXPECT_EQ(SoundStarts(trace), expected) << trace;
        // Nothing was written: the file has its bytes and its time.
        EXPECT_EQ(ReadText(control()), settings);
        EXPECT_EQ(fs::last_write_time(control()), written);
        EXPECT_EQ(trace.find(TraceLine(TraceEvent::ProfileWrite)), std::string::npos) << trace;
    }
}

TEST_F(SaverSettingOptions, WithoutControlIniTheOptionsStillHoldAndNoFileIsMade) {
    ProgramRun run = RunZanto(folder, "--backend=headless --run-for=1000 --trace=t.txt --root=drive_c --tick=25 /s");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(ReadText(folder / "t.txt").find(TraceLine(TraceEvent::TimerSet, "101 25") + "\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(control()));
}

TEST_F(SaverSettingOptions, BadValuesAndConfigureModeExitTwoWithOneLine) {
    writeControl(kSettings);
    const std::string longPath = "--formation=/" + std::string(259, 'a');
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"--tick=-1 /s", "zanto: --tick takes a whole number from 0 to 65535, not \"-1\""},
        {"--tick=65536 /s", "zanto: --tick takes a whole number from 0 to 65535, not \"65536\""},
        {"--speed=abc /s", "zanto: --speed takes a whole number from 0 to 65535, not \"abc\""},
        {"--speed=+5 /s", "zanto: --speed takes a whole number from 0 to 65535, not \"+5\""},
        {"--units= /s", "zanto: --units takes a whole number from 0 to 65535, not \"\""},
        {"--units /s", "zanto: --units takes a whole number from 0 to 65535, not \"\""},
        {"--sound=yes /s", "zanto: --sound takes on or off, not \"yes\""},
        {"--formation /s", "zanto: --formation takes a formation file: --formation=PATH (empty: the built-in one)"},
        // A character that CP932 lacks (U+00E9), as UTF-8.
        {"--formation=/tmp/caf\xC3\xA9.znd /s", "zanto: --formation: \"/tmp/caf\xC3\xA9.znd\" has no Shift-JIS form"},
        {longPath + " /s", "zanto: --formation: the formation's path is longer than 259 bytes"},
        {"--speed=5 /c", "zanto: the saver's settings (--tick, --speed, --units, --sound, --formation) are for "
                         "one run: not with configure mode, which edits control.ini itself"},
        {"--sound=off", "not with configure mode"},
        {"--units=3 /c:1234", "not with configure mode"},
        {"--check --tick=5", "not with --check, which runs no saver"},
        {"--import pack.lzh --formation=x.znd", "not with --import, which runs no saver"},
    };
    for (const auto& c : cases) {
        // Without a display, a run that wrongly went ahead would be headless, for 10 s of its clock.
        ProgramRun run = RunZanto(folder, "--root=drive_c " + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << ": " << run.output;
        EXPECT_EQ(run.output.rfind("zanto: ", 0), 0u) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.args << ": " << run.output;
    }
    EXPECT_EQ(ReadText(control()), kSettings);
    // The edges of the range are taken.
    for (const char* args : {"--tick=0 --speed=65535 --units=0", "--tick=65535 --speed=0 --units=65535"}) {
        ProgramRun run = RunZanto(folder, std::string("--backend=headless --run-for=200 --root=drive_c ") + args + " /s");
        EXPECT_EQ(run.exitCode, 0) << args << ": " << run.output;
    }
}

TEST(ParseSaverSettings, EachOptionIsKeptAsGiven) {
    std::string error;
    auto o = zanto::app::ParseOptions(
        {"--tick=0", "--speed=65535", "--units=7", "--sound=off", "--formation=a/b.znd", "-s"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->settings.tick, 0);
    EXPECT_EQ(o->settings.speed, 65535);
    EXPECT_EQ(o->settings.units, 7);
    EXPECT_EQ(o->settings.sound, false);
    EXPECT_EQ(o->settings.formation, "a/b.znd");
    EXPECT_TRUE(o->settings.any());
    // Hack mode runs the saver, so it takes them too.
    auto hack = zanto::app::ParseOptions({"--root", "--sound=on", "--formation="}, &error);
    ASSERT_TRUE(hack) << error;
    EXPECT_EQ(hack->settings.sound, true);
    EXPECT_EQ(hack->settings.formation, "");
    EXPECT_FALSE(hack->settings.tick);
    auto none = zanto::app::ParseOptions({"/s"}, &error);
    ASSERT_TRUE(none) << error;
    EXPECT_FALSE(none->settings.any());
}

// The description's widgets and list choices: the <command>'s own argument aside, each arg (with its default or a
// value put for "%") is an option the program takes in a run, and --help lists it.
TEST_F(SaverSettingOptions, TheXscreensaverDescriptionPassesOnlyOptionsTheProgramTakes) {
    const std::string xml = ReadText(fs::path(ZANTO_SOURCE_DIR) / "dist" / "zanto.xml");
    const std::string help = RunZanto(folder, "--help").output;
    const std::regex widget("<(number|boolean|file|option)\\b([^>]*)/>");
    const std::regex attribute("([-a-z_]+)=\"([^\"]*)\"");
    std::vector<std::string> seen;
    for (auto w = std::sregex_iterator(xml.begin(), xml.end(), widget); w != std::sregex_iterator(); ++w) {
        const std::string kind = (*w)[1];
        const std::string attributes = (*w)[2];
        std::map<std::string, std::string> a;
        for (auto i = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
             i != std::sregex_iterator(); ++i)
            a[(*i)[1]] = (*i)[2];
        for (const char* name : {"arg", "arg-set", "arg-unset"}) {
            if (!a.count(name)) continue;
            std::string arg = a[name];
            seen.push_back(arg.substr(0, arg.find('=')));
            EXPECT_NE(help.find("  " + arg.substr(0, arg.find('=') + 1)), std::string::npos) << arg << "\n" << help;
            if (auto percent = arg.find('%'); percent != std::string::npos)
                arg.replace(percent, 1, kind == "file" ? "drive_c/windows/zanto/kiha/kiha.znd" : a["default"]);
            ProgramRun run = RunZanto(folder, "--backend=headless --run-for=200 --root=drive_c '" + arg + "' /s");
            EXPECT_EQ(run.exitCode, 0) << arg << ": " << run.output;
        }
    }
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"--formation", "--scale", "--sound", "--speed", "--tick", "--units"}))
        << xml;
}

// Left as they are, the widgets pass nothing, so the panel never shows a value that control.ini
// does not hold: each list's first choice has no arg-set, and there are no numbers or switches,
// whose defaults the panel would show whatever control.ini says.
TEST_F(SaverSettingOptions, TheXscreensaverDescriptionsDefaultsAreControlInisSettings) {
    const std::string xml = ReadText(fs::path(ZANTO_SOURCE_DIR) / "dist" / "zanto.xml");
    EXPECT_EQ(xml.find("<number"), std::string::npos);
    EXPECT_EQ(xml.find("<boolean"), std::string::npos);
    const std::regex firstOption("<select\\b[^>]*>\\s*<option\\b([^>]*)/>");
    int lists = 0;
    for (auto m = std::sregex_iterator(xml.begin(), xml.end(), firstOption); m != std::sregex_iterator(); ++m, ++lists)
        EXPECT_EQ(std::string((*m)[1]).find("arg-set"), std::string::npos) << (*m)[0];
    EXPECT_EQ(lists, 5);  // tick, speed, units, sound, scale
    EXPECT_NE(xml.find("<file id=\"formation\""), std::string::npos);
}

}  // namespace
