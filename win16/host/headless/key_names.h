// The key names a headless script may use: virtual-key names and modifier prefixes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::host::headless {

// A key pressed with modifiers held, as "alt+F4" or "ctrl+shift+TAB".
struct KeyChord {
    std::uint16_t vk = 0;
    // VK_SHIFT, VK_CONTROL and VK_MENU, in the order they are pressed (as written).
    std::vector<std::uint16_t> modifiers;
    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// A key name (a virtual-key name as RETURN, F4, A, 7 or VK_ESCAPE: case-blind, with an
// optional "VK_" prefix) with any number of "alt+", "shift+" and "ctrl+" prefixes (case-blind), each at
// most once. Sets `error` to what is wrong when the text is not such a chord.
std::optional<KeyChord> ParseKeyChord(std::string_view text, std::string* error);

}  // namespace win16::host::headless
