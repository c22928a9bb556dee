// Reading the system font's glyphs from GNU Unifont's .hex file.
#include "gdi/glyphs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace win16::gdi {
namespace {

// The build names the file (the ZANTO_UNIFONT_HEX setting of CMake).
#ifndef WIN16_SYSTEM_FONT_FILE
#error "WIN16_SYSTEM_FONT_FILE names the Unifont .hex file of the system font"
#endif
constexpr const char* kSystemFontFile = WIN16_SYSTEM_FONT_FILE;
constexpr std::size_t kCodes = 0x10000;

// The value of a hex digit, -1 for any other character.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A glyph from its hex digits: 32 of them for 8 pixels across, 64 for 16.
std::optional<Glyph> ParseGlyph(std::string_view digits) {
    if (digits.size() != 32 && digits.size() != 64) return std::nullopt;
    // 32 digits make 2 per row and a width of 8; 64 make 4 per row and a width of 16.
    const std::size_t perRow = digits.size() / kCellHeight;
    Glyph glyph;
    glyph.width = static_cast<std::uint8_t>(perRow * 4);
    for (std::size_t y = 0; y < kCellHeight; ++y) {
        unsigned row = 0;
        for (std::size_t i = 0; i < perRow; ++i) {
            const int d = HexValue(digits[y * perRow + i]);
            if (d < 0) return std::nullopt;
            row = row << 4 | static_cast<unsigned>(d);
        }
        // Moves the row up so that its leftmost pixel is in bit 15, where Glyph::ink looks for it:
        // 0x18 of an 8-wide glyph becomes 0x1800, and a 16-wide row is shifted by 0.
        glyph.rows[y] = static_cast<std::uint16_t>(row << (16 - perRow * 4));
    }
    return glyph;
}

// The box of a character without a glyph: an outline one pixel in from the sides of its cell.
Glyph Box(int width) {
    Glyph box;
    box.width = static_cast<std::uint8_t>(width);
    auto bit = [](int x) { return static_cast<std::uint16_t>(0x8000u >> x); };
    // For a width of 8 the outline covers columns 1 to 6: rows 2 and 13 are 0x7E00 and the rows
    // between them 0x4200.
    for (int y = 2; y <= 13; ++y) {
        std::uint16_t& row = box.rows[static_cast<std::size_t>(y)];
        if (y == 2 || y == 13) {
            for (int x = 1; x <= width - 2; ++x) row |= bit(x);
        } else {
            row = static_cast<std::uint16_t>(bit(1) | bit(width - 2));
        }
    }
    return box;
}

// The one code point of a UTF-8 character, or nothing when `utf8` is not exactly one.
std::optional<char32_t> SingleCodePoint(std::string_view utf8) {
    if (utf8.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (utf8.size() != length) return std::nullopt;
    // The lead byte gives its low bits and each later byte six more: E3 81 82 goes 0x3, 0xC1,
    // 0x3042.
    char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t i = 1; i < length; ++i) cp = cp << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    return cp;
}

// Where each BMP code point's hex digits lie in the file's text (npos for none). Lines that
// are no "XXXX:" glyph line of the BMP are passed over.
std::vector<std::size_t> IndexLines(std::string_view text) {
    std::vector<std::size_t> where(kCodes, std::string_view::npos);
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* line = begin; line < end;) {
        const char* next = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        if (!next) next = end;
        std::size_t cp = 0;
        const char* p = line;
        // Reads at most five digits, enough to see that a code point lies past the BMP; a longer
        // number does not stop at its colon and fails the test below.
        for (int d; p < next && p - line <= 4 && (d = HexValue(*p)) >= 0; ++p) cp = cp << 4 | static_cast<std::size_t>(d);
        // The offset is that of the first digit after the colon. A later line for the same code
        // point replaces an earlier one.
        if (p > line && p < next && *p == ':' && cp < kCodes) where[cp] = static_cast<std::size_t>(p + 1 - begin);
        line = next + 1;
    }
    return where;
}

// Ends at a carriage return as well as a newline, since a stray '\r' would make the length wrong
// for ParseGlyph. `start` must be a real offset, not npos.
std::string_view DigitsAt(std::string_view text, std::size_t start) {
    std::size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
}

}  // namespace

int TextWidth(std::string_view text) {
    int width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        Cp932Char c = CharAt(text, pos);
        width += c.width();
        pos += c.bytes;
    }
    return width;
}

// One filler glyph takes index 0, so that real slots start at 1 and a zero in slotOf_ can mean
// "none". The 95 built-in glyphs go to codes 0x20 to 0x7E.
GlyphSet::GlyphSet() : glyphs_(1), slotOf_(kCodes, 0), halfBox_(Box(kHalfWidth)), fullBox_(Box(kFullWidth)) {
    for (std::size_t i = 0; i < kBuiltinAscii.size(); ++i)
        if (std::optional<Glyph> g = ParseGlyph(kBuiltinAscii[i])) slotOf_[0x20 + i] = add(*g);
}

// The slot number has to fit 16 bits. It does, because Load adds at most one glyph for a BMP code
// point.
std::uint16_t GlyphSet::add(const Glyph& glyph) {
    glyphs_.push_back(glyph);
    return static_cast<std::uint16_t>(glyphs_.size() - 1);
}

GlyphSet GlyphSet::Load(const std::filesystem::path& hexFile) {
    GlyphSet set;
    std::ifstream in(hexFile, std::ios::binary | std::ios::ate);
    if (!in) return set;
    std::string text(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return set;
    const std::vector<std::size_t> where = IndexLines(text);

    set.fromFile_ = true;
    // Drops the built-in glyphs but keeps the filler. The slots must be cleared along with them,
    // or they would point past the end of the shortened vector.
    set.glyphs_.resize(1);
    std::fill(set.slotOf_.begin(), set.slotOf_.end(), std::uint16_t{0});
    std::vector<std::uint16_t> slotOfCodePoint(kCodes, 0);  // one slot for characters CP932 repeats

    auto take = [&](std::uint16_t code, std::string_view cp932, bool doubleByte) {
        std::optional<char32_t> cp = SingleCodePoint(win16::Cp932ToUtf8(cp932));
        // A code that fails here keeps slot 0 and is drawn as a box. The range test has to come
        // before `where` is indexed.
        if (!cp || *cp >= kCodes || *cp == 0xFFFD || where[*cp] == std::string_view::npos) return;
        std::uint16_t& slot = slotOfCodePoint[*cp];
        if (slot == 0) {
            std::optional<Glyph> glyph = ParseGlyph(DigitsAt(text, where[*cp]));
            if (!glyph) return;
            // Centres a narrow glyph in the wide cell: a row of 0xFF00 becomes 0x0FF0, with four
            // blank columns on each side.
            if (doubleByte && glyph->width == kHalfWidth) {
                for (std::uint16_t& row : glyph->rows) row = static_cast<std::uint16_t>(row >> 4);
                glyph->width = kFullWidth;
            }
            // A single-byte cell cannot hold a wide glyph (Unifont draws control codes so).
            if (glyph->width != (doubleByte ? kFullWidth : kHalfWidth)) return;
            slot = set.add(*glyph);
        } else if (set.glyphs_[slot].width != (doubleByte ? kFullWidth : kHalfWidth)) {
            // The shared glyph was sized for the other kind of cell, so this code goes without one
            // rather than break the width its cell must have.
            return;
        }
        set.slotOf_[code] = slot;
    };
    for (unsigned byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte == 0x7F || win16::IsCp932Lead(static_cast<std::uint8_t>(byte))) continue;
        const char one = static_cast<char>(byte);
        take(static_cast<std::uint16_t>(byte), std::string_view(&one, 1), false);
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!win16::IsCp932Lead(static_cast<std::uint8_t>(lead))) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            take(static_cast<std::uint16_t>(lead << 8 | trail), std::string_view(two, 2), true);
        }
    }
    return set;
}

const GlyphSet& GlyphSet::System() {
    static const GlyphSet set = [] {
        GlyphSet loaded = Load(kSystemFontFile);
        // Said once, when text is first drawn: the program runs on with the built-in glyphs.
        if (!loaded.fromFile())
            std::fprintf(stderr, "%s: cannot read the glyphs in %s (GNU Unifont; Debian's unifont package): "
                                 "only ASCII is drawn, every other character as a box\n",
                         program_invocation_short_name, kSystemFontFile);
        return loaded;
    }();
    return set;
}

// slotOf_ has 0x10000 entries, so a 16-bit code is always in range. An incomplete lead byte counts
// as a single byte and gets the half-width box.
const Glyph& GlyphSet::operator[](Cp932Char c) const {
    if (std::uint16_t slot = slotOf_[c.code]; slot != 0) return glyphs_[slot];
    return c.doubleByte() ? fullBox_ : halfBox_;
}

}  // namespace win16::gdi
