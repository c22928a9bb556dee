// The trivial SDL program that the sdl host's start-up is measured against: it opens SDL's video,
// makes a window the way the saver's run mode does (borderless over the first display), or
// adopts the X window named by $XSCREENSAVER_WINDOW the way hack mode does, fills it grey,
// presents that one frame and waits to be ended (SIGTERM, a key or a click).
//
//   zanto_sdl_reference
//
// bench/first_frame.cpp times it side by side with the saver.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int, char**) {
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
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x80, 0x80, 0x80));
    SDL_UpdateWindowSurface(window);
    for (SDL_Event event; SDL_WaitEvent(&event);)
        if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) break;
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
