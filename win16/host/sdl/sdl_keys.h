// Win16 virtual-key codes for SDL keys.
#pragma once

#include <cstdint>

#include "host/virtual_keys.h"

struct SDL_Keysym;

namespace win16::host::sdl {

// The virtual-key code for `key` (host/virtual_keys.h): SDL's scancode is the key's place, its
// keycode the layout's character.
std::uint16_t VirtualKeyFor(const SDL_Keysym& key);

using host::kVirtualKeyOther;

}  // namespace win16::host::sdl
