// The host program end to end: options, exit codes, the headless run's trace and snapshot.
#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "app/options.h"
#include "support/run_zanto.h"
#include "host/png.h"
#include "support/trace_line.h"

namespace {

namespace fs = std::filesystem;
using zanto::test::ProgramRun;
using zanto::test::ReadText;
using zanto::test::RunZanto;
using zanto::test::TraceEvent;
using zanto::test::TraceLine;

using HostProgramTest = zanto::test::ProgramTest;

// The trace gives the timing and the snapshot gives the picture, both from one run of three
// seconds, so a failure in one part can be compared with the other.
TEST_F(HostProgramTest, HeadlessRunDrawsTheFormationAndStartsTheSoundEachPass) {
    ProgramRun run = RunZanto(folder,
                       "--backend=headless --screen=640x480 --run-for=3000 --snapshot=out.png "
                       "--trace=t.txt --root=drive_c /s");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string trace = ReadText(folder / "t.txt");
    std::vector<long> starts;
    std::istringstream lines(trace);
    // Trace lines begin with the time in milliseconds, then the event's word. What follows the
    // word is left unread here, so sound starts count whatever sound they name.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        long t;
        std::string word;
        fields >> t >> word;
        if (word == TraceLine(TraceEvent::SoundStart)) starts.push_back(t);
    }
    // The passes are 1950 ms apart, so a third start would come 3900 ms after the first, past the
    // 3000 ms run. A change to the run's length or to the speed changes this count.
    ASSERT_EQ(starts.size(), 2u) << trace;
    EXPECT_EQ(starts[1] - starts[0], 1950);
    EXPECT_NE(trace.find(TraceLine(TraceEvent::WindowDestroy, "\"WindowsScreenSaverClass\"")), std::string::npos);
    EXPECT_NE(trace.find(TraceLine(TraceEvent::SoundStop, "61874")), std::string::npos);
    EXPECT_NE(trace.find(TraceLine(TraceEvent::Exit, "0")), std::string::npos);
    // The first run made drive C:'s folders.
    EXPECT_TRUE(fs::is_directory(folder / "drive_c" / "windows" / "zanto"));

    std::string error;
    auto png = win16::host::ReadPng(folder / "out.png", &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, 640);
    EXPECT_EQ(png->height, 480);
    // Counts the pixels that are not plain zero. The bounds are deliberately loose: of 307200
    // pixels more than 1000 and fewer than 30720 must be lit, which catches an empty or a flooded
    // screen without fixing the exact drawing.
    int lit = 0;
    for (std::uint32_t p : png->pixels) lit += p != 0;
    EXPECT_GT(lit, 1000);                      // cars on the screen
    EXPECT_LT(lit, 640 * 480 / 10);            // on a black one
}

TEST_F(HostProgramTest, ScriptSnapshotsAndQuitEndTheRun) {
    std::ofstream(folder / "s.txt") << "500 snapshot early.png\n1000 quit\n";
    // No --run-for is given, so the script's quit is what ends this run, and the trace must show
    // the exit at exactly that time.
    ProgramRun run = RunZanto(folder, "--backend=headless --script=s.txt --trace=t.txt --root=drive_c /s");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(folder / "early.png"));
    EXPECT_NE(ReadText(folder / "t.txt").find(TraceLine(1000, TraceEvent::Exit, "0")), std::string::npos);
}

TEST_F(HostProgramTest, SmallMovesKeepTheSaverAndALargerOneEndsIt) {
    // Seen first at (300, 300); 2 right and 1 down sums 3; 2 and 2 sums 4.
    std::ofstream(folder / "s.txt") << "100 move 300 300\n200 move 302 301\n300 snapshot kept.png\n"
                                        "400 move 302 302\n";
    ProgramRun run = RunZanto(folder, "--backend=headless --script=s.txt --trace=t.txt --root=drive_c /s");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string trace = ReadText(folder / "t.txt");
    // The distance is measured from the first place seen, not from the previous move: at 400 the
    // pointer is only 1 away from (302, 301) but 4 away from (300, 300), and it is the 4 that ends
    // the saver.
    EXPECT_NE(trace.find(TraceLine(400, TraceEvent::WindowDestroy, "\"WindowsScreenSaverClass\"")),
              std::string::npos) << trace;
    EXPECT_NE(trace.find(TraceLine(400, TraceEvent::SoundStop)), std::string::npos) << trace;
    EXPECT_NE(trace.find(TraceLine(400, TraceEvent::Exit, "0")), std::string::npos) << trace;
    EXPECT_TRUE(fs::exists(folder / "kept.png"));
}

// Nothing on the saver's window scrolls, so a turn of the wheel is a button press and ends it.
TEST_F(HostProgramTest, TheWheelEndsTheSaver) {
    // One notch in one direction and two in the other, so neither the sign nor the size of the
    // turn matters. Both rounds use the same folder, and each writes its script anew.
    for (const char* notches : {"-1", "2"}) {
        SCOPED_TRACE(notches);
        // At the pointer's first place (the middle of the screen), so no move comes first.
        std::ofstream(folder / "s.txt") << "500 wheel " << notches << " 320 240\n";
        // The script's 320 240 is the middle only of a 640x480 screen, and no --screen is passed,
        // so the test leans on that default size.
        ProgramRun run = RunZanto(folder, "--backend=headless --script=s.txt --trace=t.txt --root=drive_c /s");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::string trace = ReadText(folder / "t.txt");
        EXPECT_NE(trace.find(TraceLine(500, TraceEvent::WindowDestroy, "\"WindowsScreenSaverClass\"")),
                  std::string::npos) << trace;
        EXPECT_NE(trace.find(TraceLine(500, TraceEvent::Exit, "0")), std::string::npos) << trace;
    }
}

TEST_F(HostProgramTest, TheSampleFormationPlaysItsOwnSoundAtEveryPass) {
    fs::path kiha = folder / "drive_c" / "windows" / "zanto" / "kiha";
    // The folders are made by hand because the formation and control.ini must be in place before
    // the program starts for the first time.
    fs::create_directories(kiha);
    // Copies the whole sample, since the formation needs its sound file beside it. copy_file
    // throws on a directory, so the sample folder has to stay flat.
    for (const auto& entry : fs::directory_iterator(fs::path(ZANTO_SOURCE_DIR) / "examples" / "kiha"))
        fs::copy_file(entry.path(), kiha / entry.path().filename());
    // The key is the CP932 form of the formation-file setting's name.
    std::ofstream(folder / "drive_c" / "windows" / "control.ini")
        << "[ScreenSaver.Zanto]\r\n編成ファイル=C:\\WINDOWS\\ZANTO\\KIHA\\KIHA.ZND\r\n";
    ProgramRun run = RunZanto(folder, "--backend=headless --run-for=3500 --trace=t.txt --root=drive_c /s");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string trace = ReadText(folder / "t.txt");
    // A sound start is traced with the size of its sound data, here the size of the wave file on
    // disk. Taking it from the copied file keeps the test right when the sample's sound is
    // replaced.
    std::string sound = TraceLine(TraceEvent::SoundStart, std::to_string(fs::file_size(kiha / "kiha.wav")));
    // A pass of 380 pixels in a 640-pixel screen takes 153 steps: passes at 10, 1540, 3070 ms.
    for (const char* at : {"10 ", "1540 ", "3070 "})
        EXPECT_NE(trace.find(std::string(at) + sound), std::string::npos) << at << "\n" << trace;
}

// For configure mode 1 is the normal result, after OK and after Cancel alike, so it must not be
// read as a failure. Errors in the options give 2 instead.
TEST_F(HostProgramTest, ConfigureModeExitsOne) {
    ProgramRun run = RunZanto(folder, "--backend=headless --root=drive_c /c");
    EXPECT_EQ(run.exitCode, 1) << run.output;
}

TEST_F(HostProgramTest, WithoutADisplayItRunsHeadlessAndWritesASnapshot) {
    // Neither --backend nor --snapshot is given: the fallback to headless has to come from the
    // missing display, and the picture gets the default name zanto.png in the folder of the run.
    ProgramRun run = RunZanto(folder, "--run-for=200 --root=drive_c /s");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "zanto.png"));
}

TEST_F(HostProgramTest, BadOptionsSayWhatIsWrongAndExitTwo) {
    // The cases cover an unknown backend, a size without a height, a zero width, a time that is no
    // number, an unknown option, an empty folder name and a script that does not exist.
    for (const char* args : {"--backend=x /s", "--screen=640 /s", "--screen=0x5 /s", "--run-for=abc /s",
                             "--frobnicate /s", "--root= /s", "--backend=headless --script=missing.txt /s"}) {
        ProgramRun run = RunZanto(folder, args);
        // EXPECT rather than ASSERT, so one wrong case does not hide the ones after it.
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.output.find("zanto: "), std::string::npos) << args << ": " << run.output;
    }
}

// The other end of a FIFO, kept open from a thread while the program runs, so that a program
// that opens the FIFO does not wait for ever: a writer that offers `text` (a script), or a
// reader that takes whatever comes (a trace).
class FifoPeer {
public:
    // The thread captures copies of the path and the text, because callers pass temporaries that
    // are gone once the constructor returns. Only done_ is reached through this, so the object
    // must outlive the thread, which the destructor sees to.
    FifoPeer(const fs::path& fifo, bool write, std::string text)
        : thread_([this, fifo, write, text] {
              // The program may open the FIFO and close it again before the text goes: the
              // write then fails with EPIPE instead of killing the test with SIGPIPE.
              sigset_t pipe;
              sigemptyset(&pipe);
              sigaddset(&pipe, SIGPIPE);
              // The mask is changed for this thread alone. The test's main thread, which starts
              // the programs, keeps its own.
              pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
              int fd = -1;
              // Without O_NONBLOCK the open would wait for the program's end of the FIFO, and the
              // destructor's join would hang if the program refuses the file without opening it.
              // Opening for writing with no reader fails at once instead, so it is tried again
              // every 5 ms until it works or done_ is set.
              while (!done_ && fd < 0) {
                  fd = ::open(fifo.c_str(), (write ? O_WRONLY : O_RDONLY) | O_NONBLOCK);
                  if (fd < 0) ::usleep(5000);
              }
              // Reached when the test finished before the program ever opened the FIFO.
              if (fd < 0) return;
              if (write) {
                  // The script is offered once and the result does not matter: the test is about
                  // the program's refusal, not about the text arriving.
                  ssize_t written = ::write(fd, text.data(), text.size());
                  (void)written;
              } else {
                  char buffer[4096];
                  while (!done_) {
                      // Zero means that no writer has the FIFO open, and a negative result that a
                      // writer has sent nothing yet. Both are ordinary here, so the loop rests and
                      // tries again until the test ends.
                      if (::read(fd, buffer, sizeof buffer) <= 0) ::usleep(5000);
                  }
              }
              ::close(fd);
          }) {}
    // The flag has to be set before the join, since both of the thread's loops end only on it. The
    // join cannot be left out either: destroying a std::thread that is still joinable terminates
    // the process. This also runs when an ASSERT leaves the test early.
    ~FifoPeer() {
        done_ = true;
        thread_.join();
    }

private:
    // Declared before thread_ so that it is initialised before the thread starts and reads it.
    // Swapping the two members would break that.
    std::atomic<bool> done_{false};
    std::thread thread_;
};

TEST_F(HostProgramTest, AScriptIsARegularFileOfAtMostAMegabyte) {
    ASSERT_EQ(::mkfifo((folder / "s.fifo").c_str(), 0600), 0);
    // Stays alive to the end of the test, so a writer is on offer while the s.fifo case runs.
    FifoPeer writer(folder / "s.fifo", true, "100 quit\n");
    // Comment lines up to exactly 1 MB (1048576 bytes), then a quit; one byte more is too much.
    std::string big(1048576 - 9, '#');
    // Breaks the block into lines of 63 signs and a newline. The size is 16383 * 64 + 55, so the
    // last comment line is 55 signs long and gets its newline from the 9 bytes added next.
    for (std::size_t i = 63; i < big.size(); i += 64) big[i] = '\n';
    big += "\n100 quit";
    ASSERT_EQ(big.size(), 1048576u);
    std::ofstream(folder / "full.txt", std::ios::binary) << big;
    // The extra byte is only a newline, which adds no new command, so the size alone is the reason
    // for the refusal.
    std::ofstream(folder / "over.txt", std::ios::binary) << big << "\n";
    fs::create_directories(folder / "dir");
    const struct {
        const char* script;
        int exitCode;
        const char* says;
    } cases[] = {
        {"full.txt", 0, ""},
        {"over.txt", 2, "over.txt: the script is larger than 1 MB"},
        {"s.fifo", 2, "s.fifo: not a regular file"},
        {"/dev/null", 2, "/dev/null: not a regular file"},
        {"dir", 2, "dir: not a regular file"},
        {"missing.txt", 2, "missing.txt: cannot open the script"},
    };
    for (const auto& c : cases) {
        ProgramRun run = RunZanto(folder, std::string("--backend=headless --root=drive_c --run-for=500 --script=") +
                                              c.script + " /s");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.script << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.script << ": " << run.output;
    }
}

// Unlike a script, a trace may go to a character device, so /dev/null is accepted here. /dev/full
// can be opened but fails when written to, which covers errors that come after a successful open.
TEST_F(HostProgramTest, ATraceGoesToAFileOrADeviceAndAFailedWriteIsReported) {
    ASSERT_EQ(::mkfifo((folder / "t.fifo").c_str(), 0600), 0);
    // Gives the FIFO a reader, so that a program that did open it for writing would not block the
    // test.
    FifoPeer reader(folder / "t.fifo", false, "");
    fs::create_directories(folder / "dir");
    const struct {
        const char* trace;
        int exitCode;
        const char* says;
    } cases[] = {
        {"t.txt", 0, ""},
        {"/dev/null", 0, ""},
        {"t.fifo", 2, "cannot write the trace file t.fifo: not a regular file or a character device"},
        {"dir", 2, "cannot write the trace file dir: not a regular file or a character device"},
        {"no/such/t.txt", 2, "cannot write the trace file no/such/t.txt: No such file or directory"},
        {"/dev/full", 2, "cannot write the trace file /dev/full: No space left on device"},
    };
    for (const auto& c : cases) {
        ProgramRun run = RunZanto(folder, std::string("--backend=headless --root=drive_c --run-for=500 --trace=") +
                                              c.trace + " /s");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.trace << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.trace << ": " << run.output;
        // One line says it, however many events failed to reach the file.
        if (c.exitCode) {
            EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        }
    }
    // The first case's file is still there because the later cases name other targets. Its last
    // event falls at the 500 ms set by --run-for.
    EXPECT_NE(ReadText(folder / "t.txt").find(TraceLine(500, TraceEvent::Exit, "0")), std::string::npos);
}

TEST_F(HostProgramTest, HackModeWithoutAUsableWindowSaysSoAndExitsTwo) {
    // Without the variable -root means the screen's root window, which needs a display too
    // (the runs here have none).
    ::unsetenv(zanto::app::kHackWindowVariable);
    // The variable is cleared first because the program inherits the test's environment, and a
    // value left in it would lead to a different message.
    ProgramRun unset = RunZanto(folder, "--root=drive_c -root");
    EXPECT_EQ(unset.exitCode, 2);
    EXPECT_NE(unset.output.find("no display for the window to draw into"), std::string::npos) << unset.output;

    ::setenv(zanto::app::kHackWindowVariable, "window", 1);
    ProgramRun junk = RunZanto(folder, "--root=drive_c --root");
    ::unsetenv(zanto::app::kHackWindowVariable);
    // The text of the variable is checked before a display is looked for: there is none here
    // either, yet the message is about the window. The variable is already unset again by now, so
    // it cannot leak into the runs below.
    EXPECT_EQ(junk.exitCode, 2);
    EXPECT_NE(junk.output.find("names no window"), std::string::npos) << junk.output;

    // A good id, but no display to find it on (the runs here have none).
    ProgramRun noDisplay = RunZanto(folder, "--root=drive_c --window-id=0x2a00007");
    EXPECT_EQ(noDisplay.exitCode, 2);
    EXPECT_NE(noDisplay.output.find("no display"), std::string::npos) << noDisplay.output;

    // -display names the X display, as $DISPLAY would (here one that is not there).
    ProgramRun named = RunZanto(folder, "--root=drive_c -display :9876 -root");
    EXPECT_EQ(named.exitCode, 2);
    // Finding the name in the message shows that the option's value reached the attempt to
    // connect.
    EXPECT_NE(named.output.find(":9876"), std::string::npos) << named.output;
}

TEST_F(HostProgramTest, HelpAndVersion) {
    ProgramRun help = RunZanto(folder, "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--run-for=MS"), std::string::npos);
    EXPECT_NE(help.output.find("--window-id=ID"), std::string::npos);
    EXPECT_NE(help.output.find("$XSCREENSAVER_WINDOW"), std::string::npos);
    EXPECT_NE(help.output.find("TIME wheel N X Y"), std::string::npos);
    ProgramRun version = RunZanto(folder, "--version");
    EXPECT_EQ(version.exitCode, 0);
    // The description in UTF-8 (this file compiles its literals to CP932).
    EXPECT_NE(version.output.find("SCRNSAVE : \xE3\x82\xB6\xE3\x83\xB3\xE3\x83\x88"), std::string::npos)
        << version.output;
}

// Host options are recognised anywhere among the arguments. The words left over keep their order
// and are joined with one space, so /c:1234 and x meet although --run-for stood between them.
TEST(ParseOptions, HostOptionsAreTakenOutAndTheRestIsTheCommandLine) {
    std::string error;
    auto o = zanto::app::ParseOptions({"--backend=headless", "/c:1234", "--run-for=50", "x"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->backend, "headless");
    EXPECT_EQ(o->runFor, 50u);
    EXPECT_EQ(o->commandLine, "/c:1234 x");
    auto screen = zanto::app::ParseOptions({"--screen=800x600"}, &error);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->screenWidth, 800);
    EXPECT_EQ(screen->screenHeight, 600);
    // Without hack mode an empty command line stays empty; no /s is put in.
    EXPECT_EQ(screen->commandLine, "");
}

TEST(ParseOptions, RootWithoutAValueIsHackModeAndWithOneTheDriveFolder) {
    // The expected command line shows the hack-mode default: when --root or a window id is given
    // and no other word is left, it becomes /s, while a word such as -S is kept as typed. A window
    // id does not set hackRoot, and it is kept as text, to be parsed later by HackWindow.
    struct Case {
        std::vector<std::string> args;
        bool hackRoot;
        std::optional<std::string> windowId;
        std::optional<std::filesystem::path> root;
        std::string commandLine;
    } cases[] = {
        {{"--root"}, true, std::nullopt, std::nullopt, "/s"},
        {{"-root"}, true, std::nullopt, std::nullopt, "/s"},
        {{"--root=/tmp/c", "/s"}, false, std::nullopt, "/tmp/c", "/s"},
        {{"--root=/tmp/c", "--root"}, true, std::nullopt, "/tmp/c", "/s"},
        {{"-window-id", "0x2a"}, false, "0x2a", std::nullopt, "/s"},
        {{"--window-id", "42", "--root"}, true, "42", std::nullopt, "/s"},
        {{"--window-id=42", "-S"}, false, "42", std::nullopt, "-S"},
        {{"-s"}, false, std::nullopt, std::nullopt, "-s"},  // other single-dash words stay
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = zanto::app::ParseOptions(c.args, &error);
        ASSERT_TRUE(o) << c.args[0] << ": " << error;
        EXPECT_EQ(o->hackRoot, c.hackRoot) << c.args[0];
        EXPECT_EQ(o->windowId, c.windowId) << c.args[0];
        EXPECT_EQ(o->root, c.root) << c.args[0];
        EXPECT_EQ(o->commandLine, c.commandLine) << c.args[0];
    }
}

// Hack mode accepts neither configure mode, a stray word, another backend nor a window of its own.
// A window id without a value and an empty folder after --root= are refused as well. A refusal
// returns nothing and leaves a reason in error.
TEST(ParseOptions, HackModeRefusesWhatItCannotDo) {
    const std::vector<std::vector<std::string>> refused = {
        {"--root", "/c"},        {"-root", "x"},        {"--root", "--backend=headless"},
        {"--root", "--window"},  {"--window-id"},       {"-window-id"},
        {"--root="},
    };
    for (const auto& args : refused) {
        std::string error;
        EXPECT_FALSE(zanto::app::ParseOptions(args, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(ParseOptions, DisplayAsEveryHackTakesIt) {
    const std::pair<std::vector<std::string>, std::string> taken[] = {
        {{"-display", "host:1", "-root"}, "host:1"},
        {{"--display", ":2.0", "/s"}, ":2.0"},
        {{"--display=:3", "/s"}, ":3"},
    };
    for (const auto& [args, display] : taken) {
        std::string error;
        auto o = zanto::app::ParseOptions(args, &error);
        ASSERT_TRUE(o) << args[0] << ": " << error;
        EXPECT_EQ(o->display, display) << args[0];
        // The first case has no word left and gets /s from hack mode; the other two pass it
        // themselves.
        EXPECT_EQ(o->commandLine, "/s") << args[0];  // the value is no word of the command line
    }
    const std::vector<std::vector<std::string>> refused = {{"-display"}, {"--display"}, {"--display="},
                                                           {"-display", ""}};
    // A missing value and an empty one are the same mistake and must give the same message.
    for (const auto& args : refused) {
        std::string error;
        EXPECT_FALSE(zanto::app::ParseOptions(args, &error)) << args[0];
        EXPECT_NE(error.find("takes an X display"), std::string::npos) << error;
    }
}

TEST(ParseWindowId, HexadecimalOrDecimal) {
    // Ids must fit 32 bits: 4294967295 is the largest accepted, and one more is refused in either
    // notation. Zero is refused because it stands for the root window. Signs, leading spaces and
    // trailing letters are refused too, although strtoul would let them through.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"0x1a00007", 0x1a00007u}, {"0X2A", 42u},      {"27262983", 27262983u}, {"4294967295", 4294967295u},
        {"", std::nullopt},        {"0x", std::nullopt}, {"0", std::nullopt},   {"0x0", std::nullopt},
        {"12abc", std::nullopt},   {"-5", std::nullopt}, {"+5", std::nullopt},  {" 42", std::nullopt},
        {"0x100000000", std::nullopt}, {"4294967296", std::nullopt}, {"0x-1", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(zanto::app::ParseWindowId(text), expected) << text;
}

TEST(HackWindow, TheGivenIdWinsOverTheVariable) {
    std::string error;
    auto both = zanto::app::ParseOptions({"--root", "--window-id=0x10"}, &error);
    ASSERT_TRUE(both);
    EXPECT_EQ(zanto::app::HackWindow(*both, "0x20", &error), 0x10u);
    auto root = zanto::app::ParseOptions({"-root"}, &error);
    ASSERT_TRUE(root);
    // Both bases work in the variable as they do in the option: 0x20 and 32 name the same window.
    EXPECT_EQ(zanto::app::HackWindow(*root, "0x20", &error), 0x20u);
    EXPECT_EQ(zanto::app::HackWindow(*root, "32", &error), 32u);
    // No variable: the root window, as every hack draws on with -root alone.
    EXPECT_EQ(zanto::app::HackWindow(*root, nullptr, &error), zanto::app::kRootWindow);
    // The root window is a result that holds 0, which is not the same as no result. Callers have
    // to test whether there is a value, not whether it is non-zero.
    EXPECT_EQ(zanto::app::kRootWindow, 0u);
    // A variable that cannot be read is an error, not a reason to fall back to the root window.
    EXPECT_FALSE(zanto::app::HackWindow(*root, "0xZZ", &error));
    auto badId = zanto::app::ParseOptions({"--window-id=none"}, &error);
    // ParseOptions lets a malformed id pass. HackWindow is what rejects it, and it does so without
    // turning to the variable, even though 0x20 would be usable.
    ASSERT_TRUE(badId);
    EXPECT_FALSE(zanto::app::HackWindow(*badId, "0x20", &error));
}

}  // namespace
