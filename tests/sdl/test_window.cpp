// A window for the hack-mode tests to hand to zanto, as a screen locker would.
//
//   zanto_test_window WIDTHxHEIGHT [WIDTHxHEIGHT]
//
// Makes a mapped top-level X window of the first size, writes its id ("0x...") and a newline
// on stdout, then waits: SIGUSR1 resizes the window to the second size, SIGUSR2 destroys it,
// SIGTERM or SIGINT ends the program.
#include <X11/Xlib.h>
#include <poll.h>

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t g_resize = 0, g_destroy = 0, g_end = 0;

bool ParseSize(const char* text, unsigned* width, unsigned* height) {
    return text && std::sscanf(text, "%ux%u", width, height) == 2 && *width > 0 && *height > 0;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned width = 0, height = 0, width2 = 0, height2 = 0;
    if (argc < 2 || !ParseSize(argv[1], &width, &height) || (argc > 2 && !ParseSize(argv[2], &width2, &height2))) {
        std::fprintf(stderr, "usage: %s WIDTHxHEIGHT [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 2;
    }
    // White, so that anything drawn into it shows, and a black screen proves it was drawn.
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0,
                                        BlackPixel(display, DefaultScreen(display)),
                                        WhitePixel(display, DefaultScreen(display)));
    XMapWindow(display, window);
    XSync(display, False);
    std::printf("0x%lx\n", static_cast<unsigned long>(window));
    std::fflush(stdout);

    std::signal(SIGUSR1, [](int) { g_resize = 1; });
    std::signal(SIGUSR2, [](int) { g_destroy = 1; });
    std::signal(SIGTERM, [](int) { g_end = 1; });
    std::signal(SIGINT, [](int) { g_end = 1; });
    while (!g_end) {
        if (g_resize && width2) {
            g_resize = 0;
            XResizeWindow(display, window, width2, height2);
            XSync(display, False);
        }
        if (g_destroy && window) {
            XDestroyWindow(display, window);
            XSync(display, False);
            window = 0;
        }
        poll(nullptr, 0, 10);
    }
    XCloseDisplay(display);
    return 0;
}
