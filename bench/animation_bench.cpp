// One animation step of the saver on a 1920 x 1080 screen of the headless host: the drawing into
// the framebuffer, since the headless present only counts (what showing costs is measured by
// present_load.cpp on the sdl host). The built-in formation, and a long one of 100 cars in 10
// units.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "host/platform.h"
#include "resources/module.h"
#include "saver/zanto.h"

namespace {

using namespace win16;

// A headless session with the saver window made, as run mode makes it.
class SaverSession {
public:
    SaverSession() {
        root_ = std::filesystem::temp_directory_path() / ("zanto-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        host::BackendOptions options;
        options.screen = {1920, 1080};
        std::string error;
        host::SessionConfig config;
        config.driveC = root_ / "drive_c";
        host::StartSession(host::kHeadlessBootstrap.create(options, &error), config, &error);
        zanto::hMainInstance = host::LoadModule(zanto::kModule);
        LoadString(zanto::hMainInstance, 1007, zanto::szAppName, sizeof(zanto::szAppName));
        zanto::AppInit(zanto::hMainInstance, HINSTANCE(), 1, const_cast<char*>("/s"));
    }
    ~SaverSession() {
        DestroyWindow(zanto::hMainWindow);
        host::EndSession();
        std::filesystem::remove_all(root_);
    }
    HWND window() const { return zanto::hMainWindow; }

private:
    std::filesystem::path root_;
};

void Step(HWND window) {
    zanto::MoveImage(window);
    host::CurrentBackend().present();
}

void BM_StepBuiltInFormation(benchmark::State& state) {
    SaverSession session;
    for (auto _ : state) Step(session.window());
}
BENCHMARK(BM_StepBuiltInFormation);

void BM_StepHundredCarsTenUnits(benchmark::State& state) {
    SaverSession session;
    // The long formation replaces the built-in cars for the window's life.
    HBITMAP built[8];
    std::memcpy(built, zanto::hbmImage, sizeof built);
    HDC screen = GetDC(HWND());
    for (int i = 0; i < 100; ++i) zanto::hbmImage[i] = CreateCompatibleBitmap(screen, 100, 25);
    ReleaseDC(HWND(), screen);
    zanto::xCar_Num = 100;
    zanto::xUnit_Num = 10;
    zanto::totalwidth = 100 * 100 * 10;
    for (auto _ : state) Step(session.window());
    for (int i = 0; i < 100; ++i) DeleteObject(zanto::hbmImage[i]);
    std::memcpy(zanto::hbmImage, built, sizeof built);
    for (int i = 8; i < 100; ++i) zanto::hbmImage[i] = HBITMAP();
    zanto::xCar_Num = 8;
    zanto::xUnit_Num = 1;
}
BENCHMARK(BM_StepHundredCarsTenUnits);

}  // namespace

