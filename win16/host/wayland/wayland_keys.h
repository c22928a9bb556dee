// The places of the keys a Wayland compositor reports, for the virtual-key codes
// (host/virtual_keys.h). wl_keyboard names a key by its evdev code; the layout's character
// comes from xkbcommon.
#pragma once

#include <cstdint>

#include "host/virtual_keys.h"

namespace win16::host::wayland {

// The place of the key with evdev code `code` (linux/input-event-codes.h); Unknown for a key the
// table does not know (it still reaches the layer, as kVirtualKeyOther or by its character).
KeyPlace PlaceOfEvdevKey(std::uint32_t code);

// The place of a key with evdev code `code` whose keymap gives it `keysym` (the key's symbol
// as the keymap's state gives it). A keymap may give any symbol to any code: a virtual keyboard
// (an input method, a test's typing tool) uploads its own, with the characters it types on
// codes that are Esc or F1 on a real keyboard. So a named key's symbol (Escape, Return, the
// arrows, F1...) says where it is wherever it lies, and a key that types a character is never
// a named key's place; the keys of characters keep their code's place (the top row's digits on
// AZERTY, the letters of a layout without Latin ones).
KeyPlace PlaceOfKey(std::uint32_t code, std::uint32_t keysym);

}  // namespace win16::host::wayland
