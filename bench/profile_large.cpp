// A control.ini far past the 1 MB that profiles keep in memory: how long the reads of a
// saver's start take and how much memory they need. The file (100 MB unless an argument gives
// the megabytes) is written to the disk in pieces, so that the program's own peak memory is
// the layer's; the saver's section comes last, so every read walks the whole file.
//
//   zanto_profile_large [MEGABYTES]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "session/session.h"
#include "win16/kernel.h"

namespace {

long PeakKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace win16;
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const auto root = std::filesystem::temp_directory_path() / ("zanto-profile-large-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "drive_c/windows");
    {
        std::ofstream file(root / "drive_c/windows/control.ini", std::ios::binary);
        std::string piece;
        for (std::size_t written = 0; written < megabytes << 20; written += piece.size()) {
            piece.clear();
            for (int i = 0; i < 4096; ++i) piece += "[Other" + std::to_string(written + piece.size()) + "]\r\nkey=value\r\n";
            file << piece;
        }
        file << "[ScreenSaver.Zanto]\r\nPWProtected=1\r\n";
    }
    host::BackendOptions options;
    std::string error;
    host::SessionConfig config;
    config.driveC = root / "drive_c";
    host::StartSession(host::kHeadlessBootstrap.create(options, &error), config, &error);
    const long before = PeakKilobytes();

    auto time = [](auto&& read) {
        const auto start = std::chrono::steady_clock::now();
        read();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    UINT value = 0;
    const double one = time([&] { value = GetPrivateProfileInt("ScreenSaver.Zanto", "PWProtected", 0, "control.ini"); });
    const double again = time([&] { value = GetPrivateProfileInt("ScreenSaver.Zanto", "PWProtected", 0, "control.ini"); });
    const char* keys[] = {"Timer", "Speed", "Units", "Sound", "PWProtected"};
    char path[260];
    const double settings = time([&] {
        for (const char* key : keys) GetPrivateProfileInt("ScreenSaver.Zanto", key, 0, "control.ini");
        GetPrivateProfileString("ScreenSaver.Zanto", "Formation", "", path, sizeof path, "control.ini");
    });
    const double write = time([&] { WritePrivateProfileString("ScreenSaver.Zanto", "PWProtected", "1", "control.ini"); });
    const double change = time([&] { WritePrivateProfileString("ScreenSaver.Zanto", "Speed", "5", "control.ini"); });
    std::printf("control.ini of %zu MB: PWProtected=%u\n", megabytes, value);
    std::printf("the first read %.3f s, the same read again %.4f s, the six reads of the settings %.4f s, "
                "a write of the value stored %.3f s, a write of a new key %.3f s\n",
                one, again, settings, write, change);
    std::printf("peak memory: %ld KB after the session started, %ld KB after the reads and writes\n", before,
                PeakKilobytes());
    host::EndSession();
    std::filesystem::remove_all(root);
    return value == 1 ? 0 : 1;
}
