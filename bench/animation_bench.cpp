// One animation step of the saver on a 1920 x 1080 screen of the headless host: the drawing into
// the framebuffer, since the headless present only counts (what showing costs is measured by
// present_load.cpp on the sdl host). Each case first steps until a pass starts, so that what is
// timed is the formation crossing the screen, pass after pass. The built-in formation, and a
// long one of 100 cars 30 pixels wide in 10 units: 30,000 pixels, near the longest whose passes
// still start (a pass ends once the position, a 16-bit value, is more than the formation's
// length and 500 pixels left of the screen), so that at most 65 of its 1,000 cars are on the
// screen at any step, as in a long formation that runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "session/session.h"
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

// Steps until a pass starts at the right edge; false when none does within `steps`.
bool StartPass(HWND window, int steps) {
    for (int i = 0; i < steps; ++i) {
        Step(window);
        if (zanto::xPos == 1920) return true;
    }
    return false;
}

void BM_StepBuiltInFormation(benchmark::State& state) {
    SaverSession session;
    // The first step ends the pass that the saver starts in.
    if (!StartPass(session.window(), 1)) state.SkipWithError("no pass started");
    for (auto _ : state) Step(session.window());
}
BENCHMARK(BM_StepBuiltInFormation);

void BM_StepHundredCarsTenUnits(benchmark::State& state) {
    SaverSession session;
    // The long formation replaces the built-in cars for the window's life.
    HBITMAP built[8];
    std::memcpy(built, zanto::hbmImage, sizeof built);
    HDC screen = GetDC(HWND());
    for (int i = 0; i < 100; ++i) zanto::hbmImage[i] = CreateCompatibleBitmap(screen, 30, 25);
    ReleaseDC(HWND(), screen);
    zanto::xCar_Num = 100;
    zanto::xUnit_Num = 10;
    zanto::totalwidth = zanto::FormationLength(100 * 30, 10);
    // The position the saver starts at is 500 pixels short of this formation's pass end.
    if (!StartPass(session.window(), 100)) state.SkipWithError("no pass started");
    for (auto _ : state) Step(session.window());
    // The step's CPU time over its 1,000 cars: what the step does once (the contexts, the fill
    // behind the tail, the present) is shared among them.
    state.counters["ns_per_car"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (int i = 0; i < 100; ++i) DeleteObject(zanto::hbmImage[i]);
    std::memcpy(zanto::hbmImage, built, sizeof built);
    for (int i = 8; i < 100; ++i) zanto::hbmImage[i] = HBITMAP();
    zanto::xCar_Num = 8;
    zanto::xUnit_Num = 1;
}
BENCHMARK(BM_StepHundredCarsTenUnits);

}  // namespace

