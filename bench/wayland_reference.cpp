// The least Wayland client that shows what the saver's steady state shows, for the compositor's
// share of it to be measured against (bench/steady_cpu.cpp, --on=sway): one full-screen
// xdg_toplevel, opaque, two wl_shm buffers of XRGB8888, and on a black surface the saver's
// built-in formation (eight cars of 100 x 25 pixels) running from right to left, 10 pixels every
// 10 ms, as zanto_sdl_reference draws it on X11.
//
//   zanto_wayland_reference [--animate=SECONDS]
//
// It draws on each frame callback: the steps due by then, the strip copied to its new place and
// a car's width blackened behind its tail, into the buffer the compositor let go of (what
// changed since that buffer was shown, and no more), with the changed rectangle alone as damage,
// then commits with the next frame callback asked for. Without --animate (or at 0) it shows one
// black frame and commits nothing more. It ends after SECONDS, on SIGTERM or SIGINT, or when the
// compositor closes the window.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "xdg-shell-client-protocol.h"

namespace {

constexpr int kCars = 8, kCarWidth = 100, kHeight = 25, kStep = 10, kTickMs = 10, kPassEndMargin = 500;
constexpr int kWidth = kCars * kCarWidth;
constexpr std::uint32_t kBlack = 0xFF000000;

volatile sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

std::uint64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000 + static_cast<std::uint64_t>(t.tv_nsec) / 1000000;
}

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

Rect Union(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    bool busy = false;
    Rect stale;  // what changed since it was last drawn
};

struct Client {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_surface* surface = nullptr;
    int width = 0, height = 0;
    bool configured = false;
    bool closed = false;
    bool frameDone = true;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto& c = *static_cast<Client*>(data);
    const std::string_view is(interface);
    if (is == wl_compositor_interface.name)
        c.compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (is == wl_shm_interface.name)
        c.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (is == xdg_wm_base_interface.name)
        c.wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistry{&Global, &GlobalRemove};

void Ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBase{&Ping};

void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    static_cast<Client*>(data)->configured = true;
}
const xdg_surface_listener kXdgSurface{&SurfaceConfigure};

void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t w, std::int32_t h, wl_array*) {
    auto& c = *static_cast<Client*>(data);
    if (w > 0 && h > 0) c.width = w, c.height = h;
}
void ToplevelClose(void* data, xdg_toplevel*) { static_cast<Client*>(data)->closed = true; }
void ToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevel{&ToplevelConfigure, &ToplevelClose, &ToplevelBounds, &ToplevelCapabilities};

void Released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
const wl_buffer_listener kBuffer{&Released};

void FrameDone(void* data, wl_callback* callback, std::uint32_t) {
    wl_callback_destroy(callback);
    static_cast<Client*>(data)->frameDone = true;
}
const wl_callback_listener kFrame{&FrameDone};

bool MakeBuffer(Client& c, Buffer& b) {
    const std::size_t bytes = static_cast<std::size_t>(c.width) * c.height * 4;
    const int fd = memfd_create("zanto-wayland-reference", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) return false;
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) return false;
    b.pixels = static_cast<std::uint32_t*>(mapped);
    std::fill_n(b.pixels, bytes / 4, kBlack);
    wl_shm_pool* pool = wl_shm_create_pool(c.shm, fd, static_cast<std::int32_t>(bytes));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, c.width, c.height, c.width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(b.buffer, &kBuffer, &b);
    return true;
}

void Copy(const std::uint32_t* from, std::uint32_t* to, int pitch, const Rect& r) {
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(to + static_cast<std::size_t>(y) * pitch + r.left, from + static_cast<std::size_t>(y) * pitch + r.left,
                    static_cast<std::size_t>(r.right - r.left) * 4);
}

void Commit(Client& c, Buffer& b, const Rect& damage) {
    wl_surface_attach(c.surface, b.buffer, 0, 0);
    if (!damage.empty())
        wl_surface_damage_buffer(c.surface, damage.left, damage.top, damage.right - damage.left, damage.bottom - damage.top);
    wl_callback_add_listener(wl_surface_frame(c.surface), &kFrame, &c);
    c.frameDone = false;
    wl_surface_commit(c.surface);
    b.busy = true;
}

}  // namespace

int main(int argc, char** argv) {
    int animate = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with("--animate=")) {
            animate = std::atoi(argv[i] + 10);
        } else {
            std::fprintf(stderr, "usage: zanto_wayland_reference [--animate=SECONDS]\n");
            return 2;
        }
    }
    signal(SIGTERM, &OnSignal);
    signal(SIGINT, &OnSignal);
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "zanto_wayland_reference: no Wayland display\n");
        return 1;
    }
    Client c;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &c);
    wl_display_roundtrip(display);
    if (!c.compositor || !c.shm || !c.wmBase) {
        std::fprintf(stderr, "zanto_wayland_reference: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    xdg_wm_base_add_listener(c.wmBase, &kWmBase, nullptr);
    c.surface = wl_compositor_create_surface(c.compositor);
    wl_region* opaque = wl_compositor_create_region(c.compositor);
    wl_region_add(opaque, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_set_opaque_region(c.surface, opaque);
    wl_region_destroy(opaque);
    xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(c.wmBase, c.surface);
    xdg_surface_add_listener(xdgSurface, &kXdgSurface, &c);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    xdg_toplevel_add_listener(toplevel, &kToplevel, &c);
    xdg_toplevel_set_app_id(toplevel, "zanto_wayland_reference");
    xdg_toplevel_set_fullscreen(toplevel, nullptr);
    wl_surface_commit(c.surface);
    while (!c.configured && !c.closed && !gStop)
        if (wl_display_dispatch(display) < 0) return 1;
    if (c.width <= 0 || c.height <= 0) c.width = 1920, c.height = 1080;

    // The screen as the saver holds it, and the two buffers it is shown through.
    std::uint32_t* screen = new std::uint32_t[static_cast<std::size_t>(c.width) * c.height];
    std::fill_n(screen, static_cast<std::size_t>(c.width) * c.height, kBlack);
    std::uint32_t strip[kWidth * kHeight];
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            strip[y * kWidth + x] = kBlack | 0xC00020 | static_cast<std::uint32_t>(0x40 + x / kCarWidth * 0x10) << 8;
    Buffer buffers[2];
    if (!MakeBuffer(c, buffers[0]) || !MakeBuffer(c, buffers[1])) return 1;
    Commit(c, buffers[0], {0, 0, c.width, c.height});

    const int top = c.height / 2;
    int left = c.width;
    const std::uint64_t start = NowMs();
    std::uint64_t due = start + kTickMs;
    const int fd = wl_display_get_fd(display);
    while (!gStop && !c.closed) {
        const std::uint64_t now = NowMs();
        if (animate > 0 && now >= start + static_cast<std::uint64_t>(animate) * 1000) break;
        if (animate > 0 && c.frameDone && now >= due) {
            // The steps due by now, on the screen.
            Rect changed;
            for (; due <= now; due += kTickMs) {
                left -= kStep;
                if (left < -kWidth - kPassEndMargin) left = c.width;
                const int from = std::max(left, 0), to = std::min(left + kWidth + kCarWidth, c.width);
                for (int y = 0; y < kHeight && from < to; ++y) {
                    std::uint32_t* row = screen + static_cast<std::size_t>(top + y) * c.width;
                    for (int x = from; x < to; ++x) row[x] = x - left < kWidth ? strip[y * kWidth + x - left] : kBlack;
                }
                if (from < to) changed = Union(changed, {from, top, to, top + kHeight});
            }
            Buffer* free = !buffers[0].busy ? &buffers[0] : !buffers[1].busy ? &buffers[1] : nullptr;
            if (free && !changed.empty()) {
                Copy(screen, free->pixels, c.width, Union(free->stale, changed));
                free->stale = {};
                Buffer& other = free == &buffers[0] ? buffers[1] : buffers[0];
                other.stale = Union(other.stale, changed);
                Commit(c, *free, changed);
            }
        }
        wl_display_flush(display);
        while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
        // The next frame callback, or the next step when nothing is in flight.
        int timeout = -1;
        if (animate > 0 && c.frameDone) timeout = due > NowMs() ? static_cast<int>(due - NowMs()) : 0;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeout) > 0) {
            if (wl_display_read_events(display) < 0) break;
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0) break;
    }
    delete[] screen;
    wl_display_disconnect(display);
    return 0;
}
