// Measures what presenting costs the sdl host: an 800 x 25 strip moves across the screen at
// 100 steps a second, the way the saver's formation does, and the process's CPU time is
// reported at the end. With --scale=N the screen is the display divided by N and each of its
// pixels an N x N block, the strip as many screen pixels as before.
//
//   zanto_present_load [--window] [--seconds=N] [--scale=N]
//
// Run it on the display to measure, e.g.
// `xvfb-run -a -s "-screen 0 1920x1080x24" build-release/bench/zanto_present_load`; the cost of
// a scale side by side:
// `xvfb-run -a -s "-screen 0 3840x2160x24" sh -c 'zanto_present_load --scale=1; zanto_present_load --scale=2'`.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/backend.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Fill(win16::host::Framebuffer& screen, const win16::host::Rect& r, std::uint32_t rgb) {
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, screen.height); ++y)
        std::fill(screen.row(y) + std::max(r.left, 0), screen.row(y) + std::min(r.right, screen.width), rgb);
}

}  // namespace

int main(int argc, char** argv) {
    win16::host::BackendOptions options;
    int seconds = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--window") {
            options.window = true;
        } else if (arg.starts_with("--seconds=")) {
            seconds = std::atoi(argv[i] + std::strlen("--seconds="));
        } else if (arg.starts_with("--scale=")) {
            options.scale = std::atoi(argv[i] + std::strlen("--scale="));
        } else {
            std::fprintf(stderr, "usage: zanto_present_load [--window] [--seconds=N] [--scale=N]\n");
            return 2;
        }
    }

    std::string error;
    if (!win16::host::kSdlBootstrap.available(&error)) {
        std::fprintf(stderr, "zanto_present_load: %s\n", error.c_str());
        return 1;
    }
    auto backend = win16::host::kSdlBootstrap.create(options, &error);
    if (!backend) {
        std::fprintf(stderr, "zanto_present_load: %s\n", error.c_str());
        return 1;
    }
    // The screen as a session makes it: in the window's own surface where the backend lends it.
    win16::host::Framebuffer screen;
    win16::host::MakeScreen(screen, *backend, backend->screenSize());
    backend->attach(screen);

    constexpr int kStepMs = 10;
    constexpr int kStripWidth = 800;
    constexpr int kStripHeight = 25;
    constexpr int kStepPixels = 8;
    const int top = screen.height / 2;
    const std::uint32_t start = backend->now();
    const std::uint32_t end = start + static_cast<std::uint32_t>(seconds) * 1000;
    const double cpuBefore = CpuSeconds();
    int steps = 0;
    int left = -kStripWidth;
    for (std::uint32_t due = start; backend->now() < end; due += kStepMs, ++steps) {
        const win16::host::Rect old{left, top, left + kStripWidth, top + kStripHeight};
        left = left + kStepPixels > screen.width ? -kStripWidth : left + kStepPixels;
        const win16::host::Rect now{left, top, left + kStripWidth, top + kStripHeight};
        Fill(screen, old, 0x000000);
        Fill(screen, now, 0xC04020);
        backend->invalidate(old);
        backend->invalidate(now);
        backend->present();
        while (backend->now() < due + kStepMs)
            if (auto event = backend->waitEvent(due + kStepMs);
                event && event->kind == win16::host::InputEvent::Kind::Quit)
                return 0;
    }
    const double cpu = CpuSeconds() - cpuBefore;
    const double wall = (backend->now() - start) / 1000.0;
    std::printf("%dx%d at scale %d %s%s: %d steps in %.2f s, CPU %.3f s = %.1f %% of one core\n", screen.width,
                screen.height, backend->pixelScale(), options.window ? "window" : "full screen",
                screen.lent ? ", drawn in the window's surface" : ", copied", steps, wall, cpu,
                100.0 * cpu / wall);
    return 0;
}
