// Times programs from their start to their first frame on an X display, and from SIGTERM to
// their end, side by side: the saver against the trivial SDL program (sdl_reference.cpp).
//
//   zanto_first_frame [--runs=N] [--hack=WxH] [--strip=PIXELS] COMMAND [ARG...] [--vs COMMAND [ARG...]]
//
// A run starts the command, watches a strip at the right edge of the screen (or, with --hack,
// of a window of that size made for the run and handed over in $XSCREENSAVER_WINDOW, as a
// screen locker does) until a pixel there is neither black nor what it was before the start,
// then sends SIGTERM and waits for the end. The saver's formation comes in at the right edge,
// so that pixel is the first car shown; the reference fills its window grey. With --vs the two
// commands run in turn, A B A B ... Each run prints a line; the end, the medians of both and
// the median of the pair-by-pair ratios A/B: first frame, the process's CPU time up to its end,
// the time from SIGTERM to its end, and its peak memory.
//
// Run it under the display to measure, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-release/bench/zanto_first_frame --runs=10
//       build-release/app/zanto /s --vs build-release/bench/zanto_sdl_reference
// (one command line).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "side_by_side.h"

namespace {

using zanto::bench::Median;

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Run {
    double firstFrameMs = -1;  // -1: no frame within the limit
    double cpuMs = 0;
    double exitMs = 0;
    double peakMiB = 0;
};

// The pixels of the strip, as 0x00RRGGBB.
std::vector<unsigned long> Strip(Display* display, Window window, int x, int width, int height) {
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(display, window, x, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < width; ++xx) pixels.push_back(XGetPixel(image, xx, yy) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

Run Once(Display* display, std::vector<char*> command, int hackWidth, int hackHeight, int strip) {
    Run run;
    Window target = DefaultRootWindow(display);
    int width = DisplayWidth(display, DefaultScreen(display));
    int height = DisplayHeight(display, DefaultScreen(display));
    Window made = 0;
    std::string id;
    if (hackWidth > 0) {
        made = XCreateSimpleWindow(display, target, 0, 0, static_cast<unsigned>(hackWidth),
                                   static_cast<unsigned>(hackHeight), 0, BlackPixel(display, DefaultScreen(display)),
                                   BlackPixel(display, DefaultScreen(display)));
        XMapWindow(display, made);
        XSync(display, False);
        target = made;
        width = hackWidth;
        height = hackHeight;
        id = "0x" + [&] {
            char hex[32];
            std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(made));
            return std::string(hex);
        }();
    }
    strip = std::min(strip, width);
    const std::vector<unsigned long> before = Strip(display, target, width - strip, strip, height);

    command.push_back(nullptr);
    const double start = NowMs();
    const pid_t child = fork();
    if (child == 0) {
        if (!id.empty()) setenv("XSCREENSAVER_WINDOW", id.c_str(), 1);
        execvp(command[0], command.data());
        _exit(127);
    }
    constexpr double kLimitMs = 10000;
    int status = 0;
    bool ended = false;
    while (NowMs() - start < kLimitMs) {
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        const std::vector<unsigned long> now = Strip(display, target, width - strip, strip, height);
        bool shown = false;
        for (std::size_t i = 0; i < now.size() && !shown; ++i)
            shown = now[i] != 0 && (i >= before.size() || now[i] != before[i]);
        if (shown) {
            run.firstFrameMs = NowMs() - start;
            break;
        }
        usleep(500);
    }
    rusage usage{};
    if (!ended) {
        const double term = NowMs();
        kill(child, SIGTERM);
        wait4(child, &status, 0, &usage);
        run.exitMs = NowMs() - term;
    } else {
        wait4(child, &status, 0, &usage);
    }
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.peakMiB = usage.ru_maxrss / 1024.0;
    if (made) {
        XDestroyWindow(display, made);
        XSync(display, False);
    }
    return run;
}

void Summary(const char* name, const std::vector<Run>& runs) {
    std::vector<double> first, cpu, exit, peak;
    for (const Run& r : runs) {
        first.push_back(r.firstFrameMs);
        cpu.push_back(r.cpuMs);
        exit.push_back(r.exitMs);
        peak.push_back(r.peakMiB);
    }
    std::printf("%s median: first frame %.1f ms, CPU %.1f ms, exit %.1f ms after SIGTERM, peak %.1f MiB\n", name,
                Median(first), Median(cpu), Median(exit), Median(peak));
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5, hackWidth = 0, hackHeight = 0, strip = 64;
    bool badHack = false;
    zanto::bench::Commands commands;
    const bool split = zanto::bench::SplitCommands(argc, argv, [&](std::string_view arg) {
        if (arg.starts_with("--runs=")) {
            runs = std::max(1, std::atoi(arg.data() + 7));
        } else if (arg.starts_with("--hack=")) {
            badHack = std::sscanf(arg.data() + 7, "%dx%d", &hackWidth, &hackHeight) != 2 || hackWidth <= 0 ||
                      hackHeight <= 0;
        } else if (arg.starts_with("--strip=")) {
            strip = std::max(1, std::atoi(arg.data() + 8));
        } else {
            return false;
        }
        return true;
    }, commands);
    if (badHack) {
        std::fprintf(stderr, "zanto_first_frame: --hack=WIDTHxHEIGHT\n");
        return 2;
    }
    const std::vector<char*>& a = commands.a;
    const std::vector<char*>& b = commands.b;
    if (!split) {
        std::fprintf(stderr,
                     "usage: zanto_first_frame [--runs=N] [--hack=WxH] [--strip=PIXELS] COMMAND [ARG...] "
                     "[--vs COMMAND [ARG...]]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "zanto_first_frame: no X display\n");
        return 2;
    }
    std::vector<Run> runsA, runsB;
    std::vector<double> ratioFirst, ratioCpu;
    // One run of each, not counted: the files the programs read are then in the page cache.
    Once(display, a, hackWidth, hackHeight, strip);
    if (!b.empty()) Once(display, b, hackWidth, hackHeight, strip);
    for (int i = 0; i < runs; ++i) {
        runsA.push_back(Once(display, a, hackWidth, hackHeight, strip));
        const Run& ra = runsA.back();
        std::printf("run %d A: first frame %.1f ms, CPU %.1f ms, exit %.1f ms, peak %.1f MiB\n", i + 1, ra.firstFrameMs,
                    ra.cpuMs, ra.exitMs, ra.peakMiB);
        if (b.empty()) continue;
        runsB.push_back(Once(display, b, hackWidth, hackHeight, strip));
        const Run& rb = runsB.back();
        std::printf("run %d B: first frame %.1f ms, CPU %.1f ms, exit %.1f ms, peak %.1f MiB\n", i + 1, rb.firstFrameMs,
                    rb.cpuMs, rb.exitMs, rb.peakMiB);
        if (rb.firstFrameMs > 0) ratioFirst.push_back(ra.firstFrameMs / rb.firstFrameMs);
        if (rb.cpuMs > 0) ratioCpu.push_back(ra.cpuMs / rb.cpuMs);
    }
    Summary("A", runsA);
    if (!b.empty()) {
        Summary("B", runsB);
        std::printf("A/B median of pairs: first frame %.2f, CPU %.2f\n", Median(ratioFirst), Median(ratioCpu));
    }
    XCloseDisplay(display);
    return 0;
}
