// The CP932 (Shift-JIS with the platform's extensions) text of Win16 modules, and its
// conversion to and from the host's UTF-8. CP932, never plain SHIFT_JIS: 0x5C stays a backslash.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace win16 {

// Lead bytes of double-byte characters: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsCp932Lead(std::uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// UTF-8 for CP932 text; a byte that is no character becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);
// CP932 for UTF-8 text; nothing when a character has no CP932 form.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);
// The CP932 of the layer's own text, written as UTF-8 literals (a dialog's labels, a caption);
// empty for text with no CP932 form.
std::string Cp932Text(std::string_view utf8);

// The ASCII case of CP932 text, the one rule of the layer for it: only single-byte 'a' to 'z'
// and 'A' to 'Z' are letters. Double-byte characters are left whole: their trail bytes
// (0x40-0xFC) may look like ASCII letters but are not. Half-width katakana and the other bytes
// above 0x7F are no letters either. A lead byte at the very end is a byte of its own.

// Changes the ASCII letters of CP932 text to upper (or lower) case in place.
void Cp932AsciiUpper(std::span<char> text);
void Cp932AsciiLower(std::span<char> text);
std::string Cp932AsciiUpperCopy(std::string_view text);
std::string Cp932AsciiLowerCopy(std::string_view text);

// Compares CP932 text as unsigned bytes after upper-casing its single-byte letters: below 0,
// 0 or above 0. A text that is the start of the other comes first.
int Cp932CompareIgnoringAsciiCase(std::string_view a, std::string_view b);
bool Cp932SameIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace win16
