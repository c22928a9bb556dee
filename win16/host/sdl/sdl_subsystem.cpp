/*
 * Pairs SDL_InitSubSystem with SDL_QuitSubSystem, which SDL counts per subsystem, so overlapping
 * holders of one part don't close it early.
 */
#include "host/sdl/sdl_subsystem.h"

#include <SDL.h>

namespace win16::host::sdl {

SdlSubsystem::SdlSubsystem(std::uint32_t flags) : flags_(flags) {
    ok_ = SDL_InitSubSystem(flags) == 0;
    if (!ok_) error_ = SDL_GetError();
}

SdlSubsystem::~SdlSubsystem() {
    if (ok_) SDL_QuitSubSystem(flags_);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace win16::host::sdl
