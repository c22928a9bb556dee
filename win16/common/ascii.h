// The case of ASCII letters, for the names and texts the layer matches without regard to it:
// only 'a' to 'z' and 'A' to 'Z' change; every other byte is left as it is. These work byte by
// byte, which is right for text whose bytes above 0x7F are never letters (ASCII, UTF-8 host
// names). CP932 text, whose trail bytes may look like letters, goes through the Cp932 forms in
// common/cp932.h instead.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace win16 {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiUpperCopy(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), AsciiUpper);
    return upper;
}

inline std::string AsciiLowerCopy(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), AsciiLower);
    return lower;
}

constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

}  // namespace win16
