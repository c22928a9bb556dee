/*
 * Turns the written form of a key press into virtual-key codes. The text is upper-cased once,
 * modifier prefixes are peeled off its front one by one, and what remains must be a single key
 * name, found either as one letter or digit or in a fixed table. Nothing is kept between calls.
 */
#include "host/headless/key_names.h"

#include <algorithm>
#include <array>

#include "common/ascii.h"
#include "win16/vk.h"

namespace win16::host::headless {
namespace {

struct NamedKey {
    std::string_view name;
    std::uint16_t vk;
};

// Letters and digits are their own ASCII codes and are handled apart.
constexpr std::array kNamedKeys{
    NamedKey{"RETURN", VK_RETURN}, NamedKey{"ESCAPE", VK_ESCAPE},   NamedKey{"TAB", VK_TAB},
    NamedKey{"SPACE", VK_SPACE},   NamedKey{"BACK", VK_BACK},       NamedKey{"DELETE", VK_DELETE},
    NamedKey{"HOME", VK_HOME},     NamedKey{"END", VK_END},         NamedKey{"LEFT", VK_LEFT},
    NamedKey{"RIGHT", VK_RIGHT},   NamedKey{"UP", VK_UP},           NamedKey{"DOWN", VK_DOWN},
    NamedKey{"PRIOR", VK_PRIOR},   NamedKey{"NEXT", VK_NEXT},       NamedKey{"INSERT", VK_INSERT},
    NamedKey{"SHIFT", VK_SHIFT},   NamedKey{"CONTROL", VK_CONTROL}, NamedKey{"MENU", VK_MENU},
    NamedKey{"F1", VK_F1},         NamedKey{"F2", VK_F2},           NamedKey{"F3", VK_F3},
    NamedKey{"F4", VK_F4},         NamedKey{"F5", VK_F5},           NamedKey{"F6", VK_F6},
    NamedKey{"F7", VK_F7},         NamedKey{"F8", VK_F8},           NamedKey{"F9", VK_F9},
    NamedKey{"F10", VK_F10},       NamedKey{"F11", VK_F11},         NamedKey{"F12", VK_F12},
};

// Each name includes its '+', so a bare "shift" is no prefix and is looked up as a key, while a
// bare "ctrl" or "alt" is unknown.
constexpr std::array kModifierPrefixes{
    NamedKey{"ALT+", VK_MENU},
    NamedKey{"SHIFT+", VK_SHIFT},
    NamedKey{"CTRL+", VK_CONTROL},
};

std::optional<std::uint16_t> LookUpUpperName(std::string_view key) {
    // Stripped only after the modifiers: "ctrl+VK_TAB" works, "VK_ctrl+TAB" does not.
    if (key.starts_with("VK_")) key.remove_prefix(3);
    if (key.size() == 1) {
        const char c = key.front();
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<std::uint16_t>(c);
        return std::nullopt;
    }
    const auto found = std::ranges::find(kNamedKeys, key, &NamedKey::name);
    if (found == kNamedKeys.end()) return std::nullopt;
    return found->vk;
}

}  // namespace

std::optional<KeyChord> ParseKeyChord(std::string_view text, std::string* error) {
    // ASCII only: script names are ASCII, and the locale must not change what they mean.
    const std::string upper = AsciiUpperCopy(text);
    std::string_view rest = upper;
    KeyChord chord;
    // "ctrl+shift+TAB" leaves modifiers {VK_CONTROL, VK_SHIFT} and rest "TAB".
    for (;;) {
        const auto prefix = std::ranges::find_if(
            kModifierPrefixes, [rest](const NamedKey& m) { return rest.starts_with(m.name); });
        if (prefix == kModifierPrefixes.end()) break;
        // "shift+shift+A" fails here, but "shift+shift" passes, since the second word has no '+'
        // and is the key.
        if (std::ranges::find(chord.modifiers, prefix->vk) != chord.modifiers.end()) {
            if (error) *error = "modifier given twice in '" + std::string(text) + "'";
            return std::nullopt;
        }
        chord.modifiers.push_back(prefix->vk);
        rest.remove_prefix(prefix->name.size());
    }
    if (rest.empty()) {
        if (error) *error = "missing key name in '" + std::string(text) + "'";
        return std::nullopt;
    }
    // The lookup strips "VK_" from its own copy of the view, so rest keeps its length. For
    // "alt+foo" the message below then takes the last 3 of 7 characters, "foo", which needs the
    // upper-cased copy to be as long as the input.
    const std::optional<std::uint16_t> vk = LookUpUpperName(rest);
    if (!vk) {
        // Name the key as it was written, not upper-cased.
        const std::string_view written = text.substr(text.size() - rest.size());
        if (error) *error = "unknown key name '" + std::string(written) + "'";
        return std::nullopt;
    }
    chord.vk = *vk;
    return chord;
}

}  // namespace win16::host::headless
