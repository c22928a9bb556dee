// Profile reads and writes on control.ini in a headless session: a read of one setting from a
// file of a given size (the bytes come from the disk once per change, then from memory), and
// one write (read, edit, temporary file, fsync, rename). The argument is the file's size in
// bytes; the password gate reads "PWProtected" at every end request, the settings dialog reads
// six settings and writes six.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "session/session.h"
#include "win16/kernel.h"

namespace {

using namespace win16;

class ProfileSession {
public:
    explicit ProfileSession(std::size_t bytes) {
        root_ = std::filesystem::temp_directory_path() / ("zanto-profile-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        host::BackendOptions options;
        std::string error;
        host::SessionConfig config;
        config.driveC = root_ / "drive_c";
        host::StartSession(host::kHeadlessBootstrap.create(options, &error), config, &error);
        // Other programs' sections fill the file; the saver's section comes last.
        std::string file;
        while (file.size() + 64 < bytes) file += "[Other" + std::to_string(file.size()) + "]\r\nkey=value\r\n";
        file += "[ScreenSaver.Zanto]\r\nPWProtected=1\r\n";
        std::ofstream(root_ / "drive_c" / "windows" / "control.ini", std::ios::binary) << file;
    }
    ~ProfileSession() {
        host::EndSession();
        std::filesystem::remove_all(root_);
    }

private:
    std::filesystem::path root_;
};

void BM_ReadOneSetting(benchmark::State& state) {
    ProfileSession session(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetPrivateProfileInt("ScreenSaver.Zanto", "PWProtected", 0, "control.ini"));
    }
}
BENCHMARK(BM_ReadOneSetting)->Arg(4 << 10)->Arg(1 << 20);

void BM_WriteOneSetting(benchmark::State& state) {
    ProfileSession session(static_cast<std::size_t>(state.range(0)));
    unsigned value = 0;
    for (auto _ : state) {
        const std::string text = std::to_string(++value % 2);
        benchmark::DoNotOptimize(WritePrivateProfileString("ScreenSaver.Zanto", "PWProtected", text.c_str(), "control.ini"));
    }
}
BENCHMARK(BM_WriteOneSetting)->Arg(4 << 10)->Arg(1 << 20);

}  // namespace
