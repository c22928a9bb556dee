// Well-formed UTF-8, for the host's text (file names, scripts, a settings file saved by an
// editor). Not a call of the platform: the one check that the layer and the host program share,
// so that none writes its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace win16 {

// How much of a text is well-formed UTF-8: shortest forms only, no surrogates, nothing above
// U+10FFFF.
struct Utf8Scan {
    std::size_t valid = 0;  // the bytes up to the first sequence that is not whole and well-formed
    bool cut = false;       // what follows them is the start of a sequence that the text's end cuts
    bool nonAscii = false;  // a byte above 0x7F lies within the valid bytes or the cut sequence
};

constexpr Utf8Scan ScanUtf8(std::string_view text) {
    Utf8Scan scan;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t min = 0;
        char32_t code = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, min = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, min = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, code = lead & 0x07;
        } else {
            break;
        }
        std::size_t k = 1;
        for (; k < length && i + k < text.size(); ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) break;
            code = code << 6 | (next & 0x3F);
        }
        if (k < length) {
            if (i + k == text.size()) scan.cut = scan.nonAscii = true;
            break;
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) break;
        scan.nonAscii = true;
        i += length;
    }
    scan.valid = i;
    return scan;
}

// Whether the whole of `text` is well-formed UTF-8.
constexpr bool IsUtf8(std::string_view text) { return ScanUtf8(text).valid == text.size(); }

}  // namespace win16
