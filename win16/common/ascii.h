// The case of ASCII letters, for the names and texts the layer matches without regard to it:
// only 'a' to 'z' and 'A' to 'Z' change; every other byte (a trail byte of a double-byte
// character that looks like a letter, half-width katakana) is left as it is.
#pragma once

namespace win16 {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace win16
