// Win16 virtual-key codes for SDL keys.
#pragma once

#include <cstdint>

struct SDL_Keysym;

namespace win16::host::sdl {

// The virtual-key code a Japanese 106 keyboard gives for `key` on the platform. Keys that
// keyboard does not have get the codes later keyboards gave them (the Windows keys 0x5B and
// 0x5C, the application key 0x5D, the media and browser keys 0xA6 to 0xB7, F13 to F24 0x7C to
// 0x87), and any other key, even one SDL cannot name, kVirtualKeyOther: every key press reaches
// the module as one, and a saver ends on any key.
std::uint16_t VirtualKeyFor(const SDL_Keysym& key);

// The code of a key that has none of its own.
constexpr std::uint16_t kVirtualKeyOther = 0xFF;

}  // namespace win16::host::sdl
