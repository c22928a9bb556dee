// The glyphs of the Japanese system font: 8 x 16 cells for the single-byte characters of CP932
// (ASCII and half-width katakana), 16 x 16 for the double-byte ones, taken from GNU Unifont's
// Japanese variant. Shared by GDI's text output and USER's DrawText.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "common/cp932.h"

namespace win16::gdi {

// Metrics of the one face there is.
constexpr int kCellHeight = 16;
constexpr int kHalfWidth = 8;
constexpr int kFullWidth = 16;
constexpr int kAscent = 14;
constexpr int kDescent = kCellHeight - kAscent;

// One character cell: `width` pixels across (8 or 16) and 16 rows, the leftmost pixel of a row
// in bit 15.
struct Glyph {
    std::uint8_t width = kHalfWidth;
    std::array<std::uint16_t, kCellHeight> rows{};

    bool ink(int x, int y) const { return (rows[static_cast<std::size_t>(y)] >> (15 - x)) & 1; }
};

// One character of CP932 text.
struct Cp932Char {
    std::uint16_t code = 0;  // the byte, or lead << 8 | trail
    std::uint8_t bytes = 0;  // 1 or 2
    bool incomplete = false; // a lead byte with nothing after it: no character at all

    bool doubleByte() const { return bytes == 2; }
    // The width of its cell: half-width for one byte, full width for two, none when incomplete.
    int width() const { return incomplete ? 0 : doubleByte() ? kFullWidth : kHalfWidth; }
};

// The character that starts at text[pos] (pos < text.size()). A lead byte always takes the byte
// after it, so a double-byte character is never split.
inline Cp932Char CharAt(std::string_view text, std::size_t pos) {
    const auto byte = static_cast<std::uint8_t>(text[pos]);
    if (!win16::IsCp932Lead(byte)) return {byte, 1, false};
    if (pos + 1 >= text.size()) return {byte, 1, true};
    const auto trail = static_cast<std::uint8_t>(text[pos + 1]);
    return {static_cast<std::uint16_t>(byte << 8 | trail), 2, false};
}

// The pixel width of CP932 text in the system font.
int TextWidth(std::string_view text);

// The glyphs of every CP932 character, read once from a Unifont .hex file ("XXXX:" and 32 hex
// digits for an 8-wide glyph, 64 for a 16-wide one). Only the glyphs CP932 can reach are kept,
// indexed by their CP932 code. Immutable once made.
class GlyphSet {
public:
    // Reads `hexFile`. When it cannot be read, the set holds a built-in ASCII font and draws
    // every other character as a box.
    static GlyphSet Load(const std::filesystem::path& hexFile);
    // The set of the process, from the file the build names (by default
    // /usr/share/unifont/unifont_jp.hex), loaded on first use; when it cannot be read, stderr
    // says so once.
    static const GlyphSet& System();

    // Whether the glyphs came from the file (false: the built-in fallback).
    bool fromFile() const { return fromFile_; }
    // How many characters have a glyph of their own.
    std::size_t size() const { return glyphs_.size() - 1; }
    // The glyph for a character, sized to its cell: 8 wide for a single byte, 16 for a double
    // byte (a narrow Unifont glyph is centred). A character without one gets a box.
    const Glyph& operator[](Cp932Char c) const;

private:
    GlyphSet();
    std::uint16_t add(const Glyph& glyph);

    bool fromFile_ = false;
    std::vector<Glyph> glyphs_;          // [0] is unused: slot 0 means "none"
    std::vector<std::uint16_t> slotOf_;  // by CP932 code
    Glyph halfBox_;
    Glyph fullBox_;
};

// The built-in 8 x 16 glyphs of ASCII 0x20-0x7E, as Unifont hex digits.
extern const std::array<std::string_view, 95> kBuiltinAscii;

}  // namespace win16::gdi
