// The trivial SDL program that the sdl host's start-up is measured against: it opens SDL's video,
// makes a window the way the saver's run mode does (borderless over the first display), or
// adopts the X window named by $XSCREENSAVER_WINDOW the way hack mode does, fills it grey,
// presents that one frame and waits to be ended (SIGTERM, a key or a click).
//
//   zanto_sdl_reference [--animate=SECONDS]
//
// bench/first_frame.cpp times it side by side with the saver. With --animate it is the hand-made
// program that the saver's steady state is measured against: on a black window, a 240 x 25
// strip (a formation of eight cars) runs from right to left, 10 pixels every 10 ms, the changed
// rectangle alone presented after each step, for SECONDS seconds.
#include <algorithm>
#include <string_view>
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Animate(SDL_Window* window, SDL_Surface* surface, int seconds) {
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const Uint32 car = SDL_MapRGB(surface->format, 0xC0, 0x40, 0x20);
    SDL_FillRect(surface, nullptr, black);
    SDL_UpdateWindowSurface(window);
    constexpr int kWidth = 240, kHeight = 25, kStep = 10, kTickMs = 10;
    const int top = surface->h / 2;
    int left = surface->w;
    const Uint64 start = SDL_GetTicks64();
    for (Uint64 due = start + kTickMs; due < start + static_cast<Uint64>(seconds) * 1000; due += kTickMs) {
        for (Uint64 now = SDL_GetTicks64(); now < due; now = SDL_GetTicks64()) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(due - now)) && event.type == SDL_QUIT) return;
        }
        left = left + kWidth < 0 ? surface->w : left - kStep;
        SDL_Rect strip{left, top, kWidth, kHeight};
        SDL_Rect tail{left + kWidth, top, kStep, kHeight};
        SDL_FillRect(surface, &strip, car);
        SDL_FillRect(surface, &tail, black);
        SDL_Rect changed{std::max(left, 0), top, std::min(left + kWidth + kStep, surface->w) - std::max(left, 0), kHeight};
        if (changed.w > 0) SDL_UpdateWindowSurfaceRects(window, &changed, 1);
    }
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
