// OpenDIB + BitmapFromDib on a car-sized 8-bit file and on a full-HD 24-bit file, both made on a
// scratch drive C: at start. Each iteration reads the file, converts it and frees both, as the
// formation loader does for each car.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "dib/dib.h"
#include "host/backend.h"
#include "session/session.h"

namespace {

namespace fs = std::filesystem;

void Put(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A bitmap file with a file header; 8-bit files get a 256-entry table.
std::string BitmapFile(int width, int height, int bitCount) {
    const std::uint32_t table = bitCount <= 8 ? 4u << bitCount : 0;
    const std::uint32_t row = (static_cast<std::uint32_t>(width) * bitCount + 31) / 32 * 4;
    const std::uint32_t bits = row * static_cast<std::uint32_t>(height);
    std::string s = "BM";
    Put(s, 14 + 40 + table + bits, 4);
    Put(s, 0, 4);
    Put(s, 14 + 40 + table, 4);
    Put(s, 40, 4);
    Put(s, static_cast<std::uint32_t>(width), 4);
    Put(s, static_cast<std::uint32_t>(height), 4);
    Put(s, 1, 2);
    Put(s, static_cast<std::uint32_t>(bitCount), 2);
    Put(s, 0, 4);
    Put(s, bits, 4);
    Put(s, 0, 16);
    for (std::uint32_t i = 0; i < table / 4; ++i) Put(s, i * 0x010203u & 0xFFFFFF, 4);
    for (std::uint32_t i = 0; i < bits; ++i) s += static_cast<char>((i * 13) ^ (i >> 7));
    return s;
}

class Session {
public:
    Session() {
        root_ = fs::temp_directory_path() / ("zanto-dib-bench-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "drive_c");
        std::ofstream(root_ / "drive_c" / "car.bmp", std::ios::binary) << BitmapFile(100, 30, 8);
        std::ofstream(root_ / "drive_c" / "full.bmp", std::ios::binary) << BitmapFile(1920, 1080, 24);
        win16::host::SessionConfig config;
        config.driveC = root_ / "drive_c";
        config.programDir = root_ / "bin";
        win16::host::BackendOptions options;  // a 640 x 480 headless screen
        std::string error;
        win16::host::StartSession(win16::host::kHeadlessBootstrap.create(options, &error), config,
                                  &error);
    }
    ~Session() {
        win16::host::EndSession();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

private:
    fs::path root_;
};

void ReadAndConvert(benchmark::State& state, const char* file) {
    Session session;
    for (auto _ : state) {
        win16::HGLOBAL hdib = zanto::OpenDIB(file);
        win16::HBITMAP hbm = zanto::BitmapFromDib(hdib, win16::HPALETTE());
        if (!hdib || !hbm) {
            state.SkipWithError("the file was not read");
            break;
        }
        win16::GlobalFree(hdib);
        win16::DeleteObject(hbm);
    }
}

void BM_Car100x30x8(benchmark::State& state) { ReadAndConvert(state, "C:\\CAR.BMP"); }
void BM_Full1920x1080x24(benchmark::State& state) { ReadAndConvert(state, "C:\\FULL.BMP"); }

BENCHMARK(BM_Car100x30x8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Full1920x1080x24)->Unit(benchmark::kMillisecond);

}  // namespace
