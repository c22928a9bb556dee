// Win16 virtual-key codes for SDL keys.
#pragma once

#include <cstdint>

struct SDL_Keysym;

namespace win16::host::sdl {

// The virtual-key code a Japanese 106 keyboard gives for `key` on the platform, 0 when the
// platform has none (the Windows keys, the application key, media keys).
std::uint16_t VirtualKeyFor(const SDL_Keysym& key);

}  // namespace win16::host::sdl
