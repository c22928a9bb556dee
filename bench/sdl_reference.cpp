// The trivial SDL program that the sdl host's start-up is measured against: it opens SDL's video,
// makes a window the way the saver's run mode does (borderless over the first display), or
// adopts the X window named by $XSCREENSAVER_WINDOW the way hack mode does, fills it grey,
// presents that one frame and waits to be ended (SIGTERM, a key or a click).
//
//   zanto_sdl_reference [--animate=SECONDS]
//
// bench/first_frame.cpp times it side by side with the saver. With --animate it is the hand-made
// program that the saver's steady state is measured against (bench/steady_cpu.cpp): on a black
// window the saver's built-in formation, eight cars of 100 x 25 pixels, runs from right to left,
// 10 pixels every 10 ms, for SECONDS seconds. Each step copies the 800 x 25 strip to its new
// place, blackens a car's width behind its tail, as the saver's step does, and presents the
// changed rectangle alone; the next pass starts at the right edge when the tail is more than
// 500 pixels past the left one.
#include <algorithm>
#include <string_view>
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Animate(SDL_Window* window, SDL_Surface* surface, int seconds) {
    constexpr int kCars = 8, kCarWidth = 100, kHeight = 25, kStep = 10, kTickMs = 10, kPassEndMargin = 500;
    constexpr int kWidth = kCars * kCarWidth;
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    // The formation, drawn once in the window's own format so that a step is a plain copy.
    SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, surface->format->BitsPerPixel,
                                                        surface->format->format);
    if (!strip) return;
    for (int i = 0; i < kCars; ++i) {
        SDL_Rect car{i * kCarWidth, 0, kCarWidth, kHeight};
        SDL_FillRect(strip, &car, SDL_MapRGB(strip->format, 0xC0, static_cast<Uint8>(0x40 + i * 0x10), 0x20));
    }
    SDL_FillRect(surface, nullptr, black);
    SDL_UpdateWindowSurface(window);
    const int top = surface->h / 2;
    int left = surface->w;
    const Uint64 start = SDL_GetTicks64();
    for (Uint64 due = start + kTickMs; due < start + static_cast<Uint64>(seconds) * 1000; due += kTickMs) {
        for (Uint64 now = SDL_GetTicks64(); now < due; now = SDL_GetTicks64()) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(due - now)) && event.type == SDL_QUIT) {
                SDL_FreeSurface(strip);
                return;
            }
        }
        left -= kStep;
        if (left < -kWidth - kPassEndMargin) left = surface->w;
        SDL_Rect to{left, top, kWidth, kHeight};
        SDL_BlitSurface(strip, nullptr, surface, &to);
        SDL_Rect tail{left + kWidth, top, kCarWidth, kHeight};
        SDL_FillRect(surface, &tail, black);
        SDL_Rect changed{std::max(left, 0), top,
                         std::min(left + kWidth + kCarWidth, surface->w) - std::max(left, 0), kHeight};
        if (changed.w > 0) SDL_UpdateWindowSurfaceRects(window, &changed, 1);
    }
    SDL_FreeSurface(strip);
}

}  // namespace

int main(int argc, char** argv) {
    int animate = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--animate=")) {
            animate = std::atoi(argv[i] + 10);
        } else {
            std::fprintf(stderr, "usage: zanto_sdl_reference [--animate=SECONDS]\n");
            return 2;
        }
    }
    // The same presenting path as the saver's: the window surface, without SDL's OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "zanto_sdl_reference: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    if (const char* id = std::getenv("XSCREENSAVER_WINDOW"); id && *id) {
        const auto xid = static_cast<std::uintptr_t>(std::strtoull(id, nullptr, 0));
        window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(xid));
    } else {
        SDL_Rect bounds{0, 0, 800, 600};
        SDL_GetDisplayBounds(0, &bounds);
        window = SDL_CreateWindow("reference", bounds.x, bounds.y, bounds.w, bounds.h,
                                  SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
    }
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "zanto_sdl_reference: %s\n", SDL_GetError());
        return 1;
    }
    if (animate > 0) {
        Animate(window, surface, animate);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x80, 0x80, 0x80));
    SDL_UpdateWindowSurface(window);
    for (SDL_Event event; SDL_WaitEvent(&event);)
        if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) break;
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
