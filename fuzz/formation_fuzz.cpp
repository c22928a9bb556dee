// Fuzz target of the formation file: the input is written as the formation file on a scratch
// drive C: and as the sound file it may name, then the saver window's creation reads it
// (lines, cars, sound) and its teardown releases everything. Checked on every input:
// - the lines are at most 102, each zero-terminated within its 260 bytes, none empty;
// - the cars of the unit are the filled slots from slot 0 on;
// - nothing is left allocated afterwards (blocks and GDI objects).
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "gdi/gdi.h"
#include "host/headless/headless_backend.h"
#include "host/module.h"
#include "host/platform.h"
#include "kernel/global.h"
#include "resources/module.h"
#include "saver/zanto.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) std::abort();
}

fs::path Root() {
    static const fs::path root = fs::temp_directory_path() / ("zanto-formation-fuzz-" + std::to_string(::getpid()));
    return root;
}

void EndAndClean() {
    win16::host::EndSession();
    std::error_code ignored;
    fs::remove_all(Root(), ignored);
}

void Write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fs::create_directories(Root() / "drive_c" / "windows" / "zanto");
    win16::host::SessionConfig config;
    config.driveC = Root() / "drive_c";
    config.programDir = Root() / "bin";
    std::string error;
    Require(win16::host::StartSession(
        std::make_unique<win16::host::headless::HeadlessBackend>(win16::host::Size{640, 480},
                                                                 std::vector<win16::host::headless::ScriptEntry>{}),
        config, &error));
    std::atexit(EndAndClean);
    zanto::hMainInstance = win16::host::LoadModule(zanto::kModule);
    win16::LoadString(zanto::hMainInstance, 1007, zanto::szAppName, sizeof zanto::szAppName);
    // The saver's settings name the formation file; its lines may name the file itself too.
    // (The key is written as its CP932 bytes: this file's literals are not converted.)
    const unsigned char key[] = {0x95, 0xD2, 0x90, 0xAC, 0x83, 0x74, 0x83, 0x40, 0x83, 0x43, 0x83, 0x8B};
    std::ofstream(Root() / "drive_c" / "windows" / "control.ini")
        << "[ScreenSaver.Zanto]\r\n" << std::string(reinterpret_cast<const char*>(key), sizeof key)
        << "=C:\\WINDOWS\\ZANTO\\F.ZND\r\n";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace win16;
    using namespace zanto;
    Write(Root() / "drive_c" / "windows" / "zanto" / "f.znd", data, size);
    Write(Root() / "drive_c" / "windows" / "zanto" / "s.wav", data, size);

    const std::size_t blocks = kernel::LiveBlockCount();
    const std::size_t objects = gdi::LiveObjectCount();
    std::memset(sz_fn, 0, sizeof sz_fn);
    znd_num = 0;
    for (auto& h : hbmImage) h = HBITMAP();
    xCar_Num = 0;

    WNDCLASS wc{};
    wc.lpfnWndProc = ScreenSaverProc;
    wc.lpszClassName = "FuzzSaver";
    wc.hInstance = hMainInstance;
    RegisterClass(&wc);
    HWND window = CreateWindow("FuzzSaver", "", WS_POPUP, 0, 0, 640, 480, HWND(), HMENU(), hMainInstance, nullptr);
    Require(static_cast<bool>(window));

    Require(znd_num >= 0 && znd_num <= MAX_LINES);
    for (SHORT i = 0; i < znd_num; ++i) {
        Require(std::memchr(sz_fn[i], 0, 260) != nullptr);
        Require(sz_fn[i][0] != 0);
    }
    for (SHORT i = 0; i < xCar_Num; ++i) Require(static_cast<bool>(hbmImage[i]));
    MoveImage(window);

    DestroyWindow(window);
    UnregisterClass("FuzzSaver", hMainInstance);
    Require(kernel::LiveBlockCount() == blocks);
    Require(gdi::LiveObjectCount() == objects);
    return 0;
}
