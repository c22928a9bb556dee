// The mnemonics of control texts, shared by DrawText and the dialog manager.
#pragma once

#include <optional>
#include <string_view>

namespace win16::user {

// The mnemonic letter of a control's CP932 text: the character after the first single '&'
// ("&&" is a plain ampersand), or the first character after the byte 0x1E of a Japanese text
// such as "時間の間隔(\x1eT\x1fｶ):". ASCII letters come in upper case. Nothing when the text
// has no mnemonic, or when it is a double-byte character.
std::optional<char> MnemonicOf(std::string_view text);

}  // namespace win16::user
