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

}  // namespace win16::host::wayland
