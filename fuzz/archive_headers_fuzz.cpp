// The headers of an archive as the import reads them beside libarchive: any bytes, read as a
// ZIP central directory or LZH headers, give at most one note a member and never read outside
// what was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "../app/archive_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zanto::app;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const HeaderNotes notes = ReadHeaderNotes(in);
    if (notes.headers > kMaxPackMembers + 1 || notes.byName.size() > notes.headers ||
        notes.byOrder.size() > notes.headers)
        std::abort();
    for (const auto& [name, note] : notes.byName) {
        if (name.find('\0') != std::string::npos) std::abort();  // keys end at a NUL byte
        if (!note.nul && !SpecialFileKind(note.type)) std::abort();  // only what libarchive does not tell
    }
    for (const HeaderNote& note : notes.byOrder)
        if (note.type && !SpecialFileKind(note.type)) std::abort();
    return 0;
}
