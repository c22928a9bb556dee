// The names of a formation pack's members: any bytes, read as an archive's CP932, as a name
// marked UTF-8 or as a host file name (the first byte chooses), must decode to well-formed UTF-8
// or be refused, and the parts of a name that is taken must stay below the pack's top.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../app/pack_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zanto::app;
    if (size == 0) return 0;
    const NameCoding coding = data[0] % 3 == 0 ? NameCoding::Cp932 : data[0] % 3 == 1 ? NameCoding::Utf8 : NameCoding::Host;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // Giving back the trail bytes changes only a '/' right after a lead byte.
    const std::string restored = RestoreTrailBackslashes(bytes);
    if (restored.size() != bytes.size()) std::abort();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (restored[i] != bytes[i] && !(bytes[i] == '/' && restored[i] == '\\' && i > 0)) std::abort();

    std::string why;
    std::optional<std::string> utf8 = DecodeMemberName(bytes, coding, &why);
    if (!utf8) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (!win16::IsUtf8(*utf8)) std::abort();

    std::optional<std::vector<std::string>> parts = MemberPathParts(*utf8, &why);
    if (!parts) return 0;
    if (parts->empty()) std::abort();
    for (const std::string& part : *parts) {
        if (part.empty() || part == "." || part == "..") std::abort();
        for (char c : part) {
            const auto u = static_cast<std::uint8_t>(c);
            if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) std::abort();
        }
    }
    return 0;
}
