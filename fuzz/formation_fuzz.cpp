// Fuzz target of the formation file and the settings that size the formation. The input is
//   bytes 0-1   the speed, 2-3 the units (signed 16-bit, little-endian, into control.ini as the
//               unsigned numbers the settings dialog writes), 4-5 the window's height (its low
//               15 bits; 0 means 480);
//   bytes 6-7   the length n of a side file, which the next n bytes are (as much as there is),
//               written as C:\WINDOWS\C.BMP: a car bitmap or a sound that lines may name, bare;
//   the rest    the formation file on a scratch drive C:, and also the sound file S.WAV.
// An input shorter than 8 bytes is all formation file, with the usual settings. The saver
// window's creation reads it all (lines, cars, sound), three steps move the formation, and its
// teardown releases everything. Checked on every input:
// - the lines are at most 102, each zero-terminated within its 260 bytes, none empty;
// - the cars of the unit are the filled slots from slot 0 on;
// - the formation's length lies between 0 and 2,147,483,147, and the device bitmaps within
//   their session's bound;
// - every height lies between 0 and the window's height less the first car's (0 when that is
//   not above 0);
// - nothing is left allocated afterwards (blocks and GDI objects).
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "gdi/gdi.h"
#include "host/headless/headless_backend.h"
#include "host/module.h"
#include "session/session.h"
#include "kernel/global.h"
#include "resources/module.h"
#include "saver/zanto.h"
#include "win16/little_endian.h"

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

// The saver's settings with the speed and the units given. (The keys are written as their CP932
// bytes: this file's literals are not converted.)
void WriteSettings(std::uint16_t speed, std::uint16_t units) {
    const unsigned char file[] = {0x95, 0xD2, 0x90, 0xAC, 0x83, 0x74, 0x83, 0x40, 0x83, 0x43, 0x83, 0x8B};
    const unsigned char speedKey[] = {0x83, 0x58, 0x83, 0x73, 0x81, 0x5B, 0x83, 0x68};
    const unsigned char unitsKey[] = {0x83, 0x86, 0x83, 0x6A, 0x83, 0x62, 0x83, 0x67, 0x90, 0x94};
    auto key = [](const unsigned char* bytes, std::size_t n) { return std::string(reinterpret_cast<const char*>(bytes), n); };
    std::ofstream(Root() / "drive_c" / "windows" / "control.ini", std::ios::binary | std::ios::trunc)
        << "[ScreenSaver.Zanto]\r\n" << key(file, sizeof file) << "=C:\\WINDOWS\\ZANTO\\F.ZND\r\n"
        << key(speedKey, sizeof speedKey) << "=" << speed << "\r\n"
        << key(unitsKey, sizeof unitsKey) << "=" << units << "\r\n";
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace win16;
    using namespace zanto;
    std::uint16_t speed = 10, units = 1;
    SHORT height = 480;
    std::size_t side = 0;
    if (size >= 8) {
        speed = ReadLe16(data);
        units = ReadLe16(data + 2);
        height = static_cast<SHORT>(ReadLe16(data + 4) & 0x7FFF);
        if (height == 0) height = 480;
        side = std::min<std::size_t>(ReadLe16(data + 6), size - 8);
        Write(Root() / "drive_c" / "windows" / "c.bmp", data + 8, side);
        data += 8 + side;
        size -= 8 + side;
    } else {
        Write(Root() / "drive_c" / "windows" / "c.bmp", data, 0);
    }
    // The lines may name the formation file itself too.
    WriteSettings(speed, units);
    Write(Root() / "drive_c" / "windows" / "zanto" / "f.znd", data, size);
    Write(Root() / "drive_c" / "windows" / "zanto" / "s.wav", data, size);

    const std::size_t blocks = kernel::LiveBlockCount();
    const std::size_t objects = gdi::LiveObjectCount();
    std::memset(sz_fn, 0, sizeof sz_fn);
    znd_num = 0;
    for (auto& h : hbmImage) h = HBITMAP();
    xCar_Num = 0;
    yPos = 0;  // heights are checked against this input's window

    WNDCLASS wc{};
    wc.lpfnWndProc = ScreenSaverProc;
    wc.lpszClassName = "FuzzSaver";
    wc.hInstance = hMainInstance;
    RegisterClass(&wc);
    HWND window = CreateWindow("FuzzSaver", "", WS_POPUP, 0, 0, 640, height, HWND(), HMENU(), hMainInstance, nullptr);
    Require(static_cast<bool>(window));
    Require(xSpeed == static_cast<SHORT>(speed) && xUnit_Num == static_cast<SHORT>(units));

    Require(znd_num >= 0 && znd_num <= MAX_LINES);
    for (SHORT i = 0; i < znd_num; ++i) {
        Require(std::memchr(sz_fn[i], 0, 260) != nullptr);
        Require(sz_fn[i][0] != 0);
    }
    for (SHORT i = 0; i < xCar_Num; ++i) Require(static_cast<bool>(hbmImage[i]));
    Require(totalwidth >= 0 && totalwidth <= 2147483147);
    Require(gdi::LiveBitmapBytes() <= gdi::kBitmapBytesLimit);

    RECT rc;
    GetClientRect(window, &rc);
    BITMAP bm{};
    GetObject(hbmImage[0], sizeof bm, &bm);
    const int range = std::max(0, rc.bottom - bm.bmHeight);
    for (int step = 0; step < 3; ++step) {
        MoveImage(window);
        Require(yPos >= 0 && yPos <= range);
    }

    DestroyWindow(window);
    UnregisterClass("FuzzSaver", hMainInstance);
    Require(kernel::LiveBlockCount() == blocks);
    Require(gdi::LiveObjectCount() == objects);
    return 0;
}
