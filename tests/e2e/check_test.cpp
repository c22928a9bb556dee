// zanto --check through the program itself: what it says of formations whose files are special
// (a named pipe, a device), cut short, or refused for their size, and the one line that a
// --formation naming no file gets on stderr.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_zanto.h"

namespace {

namespace fs = std::filesystem;
using zanto::test::ProgramRun;
using zanto::test::RunZanto;

void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A bitmap file: the 14-byte file header, a 40-byte info header and `bits` (which need not be
// as long as the rows the header describes).
std::string Bitmap(std::int32_t width, std::int32_t height, unsigned bitCount, std::uint32_t compression,
                   const std::string& tableAndBits) {
    std::string header;
    Put32(header, 40);
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    Put16(header, 1);
    Put16(header, bitCount);
    Put32(header, compression);
    for (int k = 0; k < 5; ++k) Put32(header, 0);  // image size, resolution, colours
    std::string file = "BM";
    Put32(file, static_cast<std::uint32_t>(14 + header.size() + tableAndBits.size()));
    Put32(file, 0);
    Put32(file, 0);  // bits right behind the table
    return file + header + tableAndBits;
}

// A 4 x 4 picture of 24 bits: rows of 12 bytes, 48 bytes of bits, 102 bytes in all.
std::string Car4x4() { return Bitmap(4, 4, 24, 0, std::string(48, '\x40')); }

// A RIFF WAVE file of 8-bit mono PCM at 11025 Hz with `samples` samples.
std::string Wave(std::uint32_t samples) {
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, 1);
    Put32(fmt, 11025);
    Put32(fmt, 11025);
    Put16(fmt, 1);
    Put16(fmt, 8);
    std::string body = "WAVEfmt ";
    Put32(body, 16);
    body += fmt + "data";
    Put32(body, samples);
    body += std::string(samples, '\x80');
    std::string file = "RIFF";
    Put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

class CheckTest : public zanto::test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        zanto = folder / "drive_c/windows/zanto";
        fs::create_directories(zanto);
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(zanto / name, std::ios::binary) << bytes;
    }
    // A formation file F.ZND of these lines, and --check of it.
    ProgramRun Check(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        Write("f.znd", text);
        return RunZanto(folder, "--root=drive_c --check 'C:\\WINDOWS\\ZANTO\\F.ZND'");
    }
    // The report's lines with the test's folder written as <folder>.
    std::vector<std::string> Lines(const std::string& output) const {
        std::string text = output, from = folder.string();
        for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), "<folder>");
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    fs::path zanto;
};

const std::string kZ = "C:\\WINDOWS\\ZANTO\\";
const std::string kHost = "<folder>/drive_c/windows/zanto/";

// A named pipe is refused as the saver refuses it, and never opened: a check that opened it
// would wait for a writer. (The thread below is that writer, after a while, so that a check
// which does open it ends, and fails, rather than hangs.) A device is refused alike, and
// neither is given a size.
TEST_F(CheckTest, SpecialFilesAreRefusedWithoutOpeningThem) {
    Write("car.bmp", Car4x4());
    ASSERT_EQ(::mkfifo((zanto / "pipe.wav").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((zanto / "pipe.bmp").c_str(), 0600), 0);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        while (!done) {
            for (const char* pipe : {"pipe.wav", "pipe.bmp"}) {
                const int fd = ::open((zanto / pipe).c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    [[maybe_unused]] auto n = ::write(fd, "RIFF\x10\0\0\0WAVE", 12);
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    ProgramRun run = Check({"t", kZ + "PIPE.WAV", kZ + "CAR.BMP", kZ + "PIPE.BMP"});
    done = true;
    writer.join();
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Lines(run.output),
              (std::vector<std::string>{
                  "formation " + kZ + "F.ZND -> " + kHost + "f.znd: 83 bytes",
                  "line 1, title: t",
                  "line 2, sound " + kZ + "PIPE.WAV -> " + kHost +
                      "pipe.wav: refused: a named pipe, not a file; the built-in sound plays instead",
                  "line 3, car 1 " + kZ + "CAR.BMP -> " + kHost + "car.bmp: 4 x 4, 24 bits, 40-byte header, 102 bytes",
                  "line 4, car 2 " + kZ + "PIPE.BMP -> " + kHost + "pipe.bmp: refused: a named pipe, not a file",
                  "runs: 1 car of the file a unit (line 3), 1 unit, 4 pixels, with the built-in sound",
              }));

    ProgramRun device = RunZanto(folder, "--root=drive_c --check /dev/zero");
    EXPECT_EQ(device.exitCode, 1);
    EXPECT_EQ(device.output,
              "formation /dev/zero -> /dev/zero: refused: a device, not a file\n"
              "runs: the built-in formation (8 cars a unit) with the built-in sound\n");
}

// A car or a sound whose file ends early runs with black rows or silence where the bytes are
// missing: said, with exit 1.
TEST_F(CheckTest, AFileCutShortIsToldWithWhatItLacks) {
    const std::string car = Car4x4();
    Write("cut.bmp", car.substr(0, 54 + 20));  // one whole row of 12 bytes and 8 of the next
    Write("whole.bmp", car);
    const std::string wave = Wave(100);
    Write("cut.wav", wave.substr(0, wave.size() - 30));
    ProgramRun run = Check({"t", kZ + "CUT.WAV", kZ + "WHOLE.BMP", kZ + "CUT.BMP"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::vector<std::string> lines = Lines(run.output);
    ASSERT_EQ(lines.size(), 6u) << run.output;
    EXPECT_EQ(lines[2], "line 2, sound " + kZ + "CUT.WAV -> " + kHost +
                            "cut.wav: RIFF WAVE, PCM, 8 bits, mono, 11025 Hz, 0.01 s, 144 bytes; cut short: the "
                            "file holds 114 bytes of them, the rest plays as silence");
    EXPECT_EQ(lines[4], "line 4, car 2 " + kZ + "CUT.BMP -> " + kHost +
                            "cut.bmp: 4 x 4, 24 bits, 40-byte header, 74 bytes; cut short: the file lacks 28 bytes "
                            "of its pixels, so 3 of its 4 rows show black");
    EXPECT_EQ(lines[5], "runs: 2 cars of the file a unit (lines 3 to 4), 1 unit, 8 pixels, with the sound of line 2");

    Write("whole.wav", wave);
    ProgramRun clean = Check({"t", kZ + "WHOLE.WAV", kZ + "WHOLE.BMP"});
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
}

// Each refusal is told with the reason of the code that refused it, and a conversion is
// advised only where another form of the picture would do.
TEST_F(CheckTest, EveryRefusalGivesTheRefusersReason) {
    // 40,000 x 1 at 1 bit: a row of 5,000 bytes.
    Write("wide.bmp", Bitmap(40000, 1, 1, 0, std::string(8 + 5000, '\0')));
    // 16 bits with bit fields whose red mask has a gap.
    std::string masks;
    Put32(masks, 0xF00F);
    Put32(masks, 0x07E0);
    Put32(masks, 0x001F);
    Write("masks.bmp", Bitmap(2, 1, 16, 3, masks + std::string(4, '\0')));
    // 4,096 x 4,096 at 1 bit: 64 MB of screen pixels each, so the session's 256 MB hold only a
    // few; the file holds its 2 MB of bits whole.
    Write("huge.bmp", Bitmap(4096, 4096, 1, 0, std::string(8, '\0') + std::string(4096 * 512, '\0')));
    Write("car.bmp", Car4x4());
    ProgramRun run = Check({"t", kZ + "NONE.WAV", kZ + "CAR.BMP", kZ + "WIDE.BMP", kZ + "MASKS.BMP", kZ + "HUGE.BMP",
                            kZ + "HUGE.BMP", kZ + "HUGE.BMP", kZ + "HUGE.BMP", kZ + "HUGE.BMP"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::vector<std::string> lines = Lines(run.output);
    ASSERT_EQ(lines.size(), 12u) << run.output;
    EXPECT_EQ(lines[2], "line 2, sound " + kZ + "NONE.WAV: not found: no file NONE.WAV in " + kZ.substr(0, 16) + " (" +
                            kHost.substr(0, kHost.size() - 1) + "); the built-in sound plays instead");
    EXPECT_EQ(lines[4], "line 4, car 2 " + kZ + "WIDE.BMP -> " + kHost +
                            "wide.bmp: refused: the bitmap cannot be drawn: wider or taller than 32767 pixels");
    EXPECT_EQ(lines[5], "line 5, car 3 " + kZ + "MASKS.BMP -> " + kHost +
                            "masks.bmp: refused: the bitmap cannot be drawn: its colour masks are not runs of bits; "
                            "convert it with `convert in.bmp BMP3:out.bmp`");
    EXPECT_EQ(lines[6], "line 6, car 4 " + kZ + "HUGE.BMP -> " + kHost +
                            "huge.bmp: 4096 x 4096, 1 bits, 40-byte header, 2097214 bytes; not shown: the unit ends "
                            "before line 4's car");
    EXPECT_EQ(lines[10], "line 10, car 8 " + kZ + "HUGE.BMP -> " + kHost +
                             "huge.bmp: refused: the bitmap cannot be drawn: its pixels would take the session's "
                             "bitmaps past 256 MB");
    EXPECT_EQ(lines[11], "runs: 1 car of the file a unit (line 3), 1 unit, 4 pixels, with the built-in sound");
}

// A --formation that names no file is said in one line, and the saver runs its built-in
// formation; the same name from control.ini gets no word.
TEST_F(CheckTest, AMissingFormationIsToldOnlyWhenAnOptionNamesIt) {
    ProgramRun named = RunZanto(folder, "--root=drive_c --backend=headless --run-for=100 --formation=/missing.znd /s");
    EXPECT_EQ(named.exitCode, 0);
    EXPECT_EQ(named.output, "zanto: --formation: /missing.znd: no such file; the built-in formation runs\n");

    std::ofstream(folder / "drive_c/windows/control.ini", std::ios::binary)
        << "[ScreenSaver.Zanto]\r\n\x95\xd2\x90\xac\x83\x74\x83\x40\x83\x43\x83\x8b=/missing.znd\r\n";
    ProgramRun set = RunZanto(folder, "--root=drive_c --backend=headless --run-for=100 /s");
    EXPECT_EQ(set.exitCode, 0);
    EXPECT_EQ(set.output, "");

    Write("car.bmp", Car4x4());
    ProgramRun there = RunZanto(folder, "--root=drive_c --backend=headless --run-for=100 --formation=drive_c/windows/zanto/car.bmp /s");
    EXPECT_EQ(there.output, "");
}

// A control.ini saved as UTF-8 is named with the command that converts it, by --check and by
// the saver itself, once each; the saver still reads its ASCII entries and writes nothing.
TEST_F(CheckTest, AUtf8ControlIniIsToldWithItsConversion) {
    const fs::path ini = folder / "drive_c/windows/control.ini";
    // 編成ファイル=C:\WINDOWS\ZANTO\F.ZND and サウンド=0, in UTF-8.
    const std::string text =
        "[ScreenSaver.Zanto]\r\n\xE7\xB7\xA8\xE6\x88\x90\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB"
        "=C:\\WINDOWS\\ZANTO\\F.ZND\r\n\xE3\x82\xB5\xE3\x82\xA6\xE3\x83\xB3\xE3\x83\x89=0\r\nPWProtected=0\r\n";
    std::ofstream(ini, std::ios::binary) << text;
    const std::string told = "zanto: the profile <folder>/drive_c/windows/control.ini is UTF-8 text, but it must be "
                             "Shift-JIS: its Japanese names are not found, and it is not written; convert it with "
                             "`iconv -f UTF-8 -t CP932 <folder>/drive_c/windows/control.ini > "
                             "<folder>/drive_c/windows/control.ini.sjis && mv <folder>/drive_c/windows/control.ini.sjis "
                             "<folder>/drive_c/windows/control.ini`";
    ProgramRun check = RunZanto(folder, "--root=drive_c --check");
    EXPECT_EQ(check.exitCode, 1);
    const std::vector<std::string> lines = Lines(check.output);
    ASSERT_EQ(lines.size(), 3u) << check.output;
    EXPECT_EQ(lines[0], told);

    ProgramRun run = RunZanto(folder, "--root=drive_c --backend=headless --run-for=100 /s");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Lines(run.output), std::vector<std::string>{told});
    EXPECT_EQ(zanto::test::ReadText(ini), text);
}

}  // namespace
