// What an archive's own headers tell of its members and libarchive does not: a name with a NUL
// byte, which the library cuts there, and a special file's Unix type, which it turns into a
// plain file (a FIFO member of ZIP or LZH). Read from the central directory of a ZIP archive
// and the headers of an LZH one (levels 0 to 2).
//
// Header-only, so that the fuzz target of the header reading builds from it alone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "win16/little_endian.h"

namespace zanto::app {

using win16::ReadLe16;
using win16::ReadLe32;

// Far above any pack of the era (a formation pack holds a few dozen files): the import refuses
// a pack of more members (folders included), and the headers are read no further.
constexpr std::size_t kMaxPackMembers = 4096;
constexpr std::uint32_t kTypeBits = 0170000;  // the file type bits of a Unix mode (S_IFMT)

// What a special file is ("a named pipe (FIFO)", "a character device", ...) by the file type
// bits of its Unix mode; null for a plain file, a folder or a link.
inline const char* SpecialFileKind(std::uint32_t mode) {
    switch (mode & kTypeBits) {
        case 0010000: return "a named pipe (FIFO)";
        case 0020000: return "a character device";
        case 0060000: return "a block device";
        case 0140000: return "a socket";
        default: return nullptr;
    }
}

struct HeaderNote {
    bool nul = false;
    std::uint32_t type = 0;  // the file type bits of a special file, else 0
};
struct HeaderNotes {
    std::map<std::string, HeaderNote> byName;  // ZIP: by the name's bytes up to a NUL byte
    std::vector<HeaderNote> byOrder;           // LZH: the headers in the order libarchive reads them
    std::size_t headers = 0;                   // members read, up to kMaxPackMembers + 1
};

// A ZIP archive's central directory; the number of its entries read.
inline std::size_t ReadZipNotes(std::istream& in, std::map<std::string, HeaderNote>& notes) {
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (!in || size < 22) return 0;
    const std::streamoff tail = std::min<std::streamoff>(size, 22 + 65535);
    std::string end(static_cast<std::size_t>(tail), '\0');
    in.seekg(size - tail);
    in.read(end.data(), tail);
    const std::size_t at = end.rfind("PK\x05\x06");
    if (!in || at == std::string::npos || at + 22 > end.size()) return 0;
    const auto* eocd = reinterpret_cast<const std::uint8_t*>(end.data() + at);
    std::uint64_t offset = ReadLe32(eocd + 16);
    if (offset == 0xFFFFFFFFu && at >= 20) {  // ZIP64: the locator before the end record
        const auto* locator = reinterpret_cast<const std::uint8_t*>(end.data() + at - 20);
        if (std::memcmp(locator, "PK\x06\x07", 4) != 0) return 0;
        std::uint8_t record[56];
        in.seekg(static_cast<std::streamoff>(ReadLe32(locator + 8) | std::uint64_t{ReadLe32(locator + 12)} << 32));
        if (!in.read(reinterpret_cast<char*>(record), sizeof record) || std::memcmp(record, "PK\x06\x06", 4) != 0)
            return 0;
        offset = ReadLe32(record + 48) | std::uint64_t{ReadLe32(record + 52)} << 32;
    }
    in.seekg(static_cast<std::streamoff>(offset));
    std::size_t entry = 0;
    for (; entry <= kMaxPackMembers; ++entry) {
        std::uint8_t header[46];
        if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, "PK\x01\x02", 4) != 0) break;
        std::string name(ReadLe16(header + 28), '\0');
        if (!in.read(name.data(), static_cast<std::streamsize>(name.size()))) break;
        in.seekg(ReadLe16(header + 30) + ReadLe16(header + 32), std::ios::cur);
        HeaderNote note;
        const std::size_t nul = name.find('\0');
        note.nul = nul != std::string::npos;
        const std::uint32_t type = (ReadLe32(header + 38) >> 16) & kTypeBits;
        if (header[5] == 3 && SpecialFileKind(type)) note.type = type;  // made on Unix
        if (note.nul || note.type) {
            HeaderNote& kept = notes[name.substr(0, nul)];
            kept.nul = kept.nul || note.nul;
            if (note.type) kept.type = note.type;
        }
    }
    return entry;
}

// An LZH archive's headers, levels 0 to 2 (the folder and name of levels 1 and 2 are in
// extended headers, and so is the Unix mode).
inline void ReadLhaNotes(std::istream& in, std::vector<HeaderNote>& notes) {
    std::streamoff at = 0;
    for (std::size_t entry = 0; entry <= kMaxPackMembers; ++entry) {
        std::uint8_t h[26];
        in.clear();
        in.seekg(at);
        if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[0] == 0 || h[2] != '-' || h[3] != 'l' || h[6] != '-')
            return;
        const int level = h[20];
        std::string name;
        std::streamoff ext = 0, next = 0;  // the first extended header and its size
        if (level == 0 || level == 1) {
            std::string field(h[21], '\0');
            in.seekg(at + 22);
            if (!in.read(field.data(), static_cast<std::streamsize>(field.size()))) return;
            name = field;
            at += 2 + h[0];
            if (level == 1) {
                ext = at;
                in.seekg(at - 2);
                std::uint8_t size[2];
                if (!in.read(reinterpret_cast<char*>(size), 2)) return;
                next = ReadLe16(size);
            }
        } else if (level == 2) {
            ext = at + 26;
            next = ReadLe16(h + 24);
            at += ReadLe16(h);
        } else {
            return;
        }
        std::uint64_t packed = ReadLe32(h + 7);
        std::uint32_t mode = 0;
        std::string folder, base = name;
        for (int n = 0; next >= 3 && n < 1024; ++n) {
            std::string data(static_cast<std::size_t>(next), '\0');
            in.seekg(ext);
            if (!in.read(data.data(), next)) return;
            const auto type = static_cast<std::uint8_t>(data[0]);
            const std::string body = data.substr(1, data.size() - 3);
            if (type == 0x01) base = body;
            if (type == 0x02) folder = body;
            if (type == 0x50 && body.size() >= 2) mode = ReadLe16(reinterpret_cast<const std::uint8_t*>(body.data()));
            if (level == 1) packed -= static_cast<std::uint64_t>(next);  // level 1 counts them as packed data
            ext += next;
            next = ReadLe16(reinterpret_cast<const std::uint8_t*>(data.data() + data.size() - 2));
        }
        if (level == 1) at = ext;
        at += static_cast<std::streamoff>(packed);
        HeaderNote note;
        note.nul = folder.find('\0') != std::string::npos || base.find('\0') != std::string::npos;
        if (SpecialFileKind(mode & kTypeBits)) note.type = mode & kTypeBits;
        notes.push_back(note);
    }
}

// The notes of the archive `in` holds: its ZIP central directory, else its LZH headers.
inline HeaderNotes ReadHeaderNotes(std::istream& in) {
    HeaderNotes notes;
    notes.headers = ReadZipNotes(in, notes.byName);
    if (notes.headers == 0) {
        ReadLhaNotes(in, notes.byOrder);
        notes.headers = notes.byOrder.size();
    }
    return notes;
}

}  // namespace zanto::app
