// The names of the files in a formation pack: what a member of an archive (or a file of a
// folder) is called in UTF-8, and the folders and name it stands for below the pack's top.
//
// Archives of the era store their names in CP932 bytes, which must be decoded before they are
// cut at separators: many CP932 trail bytes are 0x5C, the backslash ("ソ" is 83 5C), and those
// separate nothing. A name is refused when it could lead anywhere but below the pack's top: an
// absolute name, a drive, a ".." component, or control characters.
//
// Header-only, so that the fuzz target of the name handling builds from it alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/drive_c.h"
#include "win16/utf8.h"

namespace zanto::app {

// How a name's bytes are to be read: CP932 (an archive's own names), UTF-8 (names an archive
// marks as Unicode), or as the host names its files (UTF-8 where they are valid UTF-8, else
// CP932, as names unpacked by an old tool are).
enum class NameCoding { Cp932, Utf8, Host };

// The CP932 bytes as UTF-8 when every byte belongs to a CP932 character; nothing otherwise.
inline std::optional<std::string> Cp932NameToUtf8(std::string_view bytes) {
    std::string utf8 = win16::host::drive_c::Utf8(bytes);
    std::optional<std::string> back = win16::host::drive_c::Cp932(utf8);
    if (!back || *back != bytes) return std::nullopt;
    return utf8;
}

// An archive's CP932 name as it was stored. Archivers of DOS used the backslash as the folder
// separator, and readers turn it into '/' byte by byte, also where it is the trail byte of a
// double-byte character ("ソ" is 83 5C). No CP932 character ends in '/', so a '/' right after a
// lead byte was such a trail byte, and becomes one again.
inline std::string RestoreTrailBackslashes(std::string_view bytes) {
    std::string out(bytes);
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (!win16::host::drive_c::IsLeadByte(static_cast<std::uint8_t>(out[i]))) continue;
        if (out[i + 1] == '/') out[i + 1] = '\\';
        ++i;
    }
    return out;
}

// A member's name in UTF-8, or nothing (with `why`) for bytes that are no name in `coding`.
inline std::optional<std::string> DecodeMemberName(std::string_view bytes, NameCoding coding,
                                                   std::string* why = nullptr) {
    auto fail = [&](const char* message) -> std::optional<std::string> {
        if (why) *why = message;
        return std::nullopt;
    };
    switch (coding) {
        case NameCoding::Utf8:
            if (win16::IsUtf8(bytes)) return std::string(bytes);
            return fail("its name is marked as UTF-8 but is not");
        case NameCoding::Host:
            if (win16::IsUtf8(bytes)) return std::string(bytes);
            if (auto utf8 = Cp932NameToUtf8(bytes)) return utf8;
            return fail("its name is neither UTF-8 nor Shift-JIS");
        case NameCoding::Cp932:
            if (auto utf8 = Cp932NameToUtf8(RestoreTrailBackslashes(bytes))) return utf8;
            // A modern archiver that did not mark its names.
            if (win16::IsUtf8(bytes)) return std::string(bytes);
            return fail("its name is not Shift-JIS");
    }
    return fail("its name cannot be read");
}

// The folders and the file name that a UTF-8 member name stands for below the pack's top:
// cut at '/' and '\', empty and "." components dropped. Nothing (with `why`) for a name that
// is absolute, names a drive, has a ".." component or a control character, or is empty.
inline std::optional<std::vector<std::string>> MemberPathParts(std::string_view utf8, std::string* why = nullptr) {
    auto fail = [&](const char* message) -> std::optional<std::vector<std::string>> {
        if (why) *why = message;
        return std::nullopt;
    };
    if (utf8.empty()) return fail("it has no name");
    if (utf8[0] == '/' || utf8[0] == '\\') return fail("its name is absolute, and would leave drive C:");
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= utf8.size(); ++i) {
        if (i < utf8.size()) {
            const auto c = static_cast<std::uint8_t>(utf8[i]);
            if (c < 0x20 || c == 0x7F) return fail("its name holds a control character");
            if (c == ':') return fail("its name names a drive or holds a colon");
            if (c != '/' && c != '\\') continue;
        }
        std::string_view part = utf8.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return fail("its name climbs out of the pack with \"..\"");
        parts.emplace_back(part);
    }
    if (parts.empty()) return fail("it has no name");
    return parts;
}

// ASCII letters in upper case; UTF-8 sequences are left as they are (their bytes are all
// above 0x7F), as DOS matches names.
inline std::string AsciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace zanto::app
