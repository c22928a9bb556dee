// Fuzzes the profile reader and editor with arbitrary files and arguments.
//
// Input: one byte choosing the edit, one choosing whether section and key are taken from the
// file's own names, three length bytes, then the section, key and value bytes, and the rest is
// the file. Checked after every edit:
// - a write reads back as written, and writing it again changes nothing;
// - a deleted key or section reads as missing;
// - every part of the file outside the section edited survives byte for byte, in order;
// - every other section's keys read the same values as before;
// - only text that cannot read back is refused;
// - the same file read and edited line by line (as a file too large to keep is) gives the same
//   values, lists, edit results and bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/profile.h"
#include "kernel/profile_stream.h"

namespace {

namespace profile = win16::kernel::profile;

void Require(bool condition) {
    if (!condition) std::abort();
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}
    std::uint8_t byte() {
        if (bytes_.empty()) return 0;
        const auto b = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return b;
    }
    std::string_view take(std::size_t count) {
        const std::string_view part = bytes_.substr(0, count);
        bytes_.remove_prefix(part.size());
        return part;
    }
    std::string_view rest() const { return bytes_; }

private:
    std::string_view bytes_;
};

bool IsPlainName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum) return false;
    }
    return true;
}

// Reading anything must work, and the spans must tile the file.
void CheckReader(std::string_view file, std::string_view section, std::string_view key) {
    (void)profile::FindValue(file, section, key);
    (void)profile::ListKeys(file, section);
    std::size_t at = 0;
    for (const profile::SectionSpan& span : profile::SectionSpans(file)) {
        Require(span.begin == at && span.end > span.begin);
        at = span.end;
    }
    Require(at == file.size());
}

// Every span of `before` outside `section` appears in `after`, whole and in order, and every
// other section reads as it did.
void CheckOthersSurvive(std::string_view before, std::string_view after, std::string_view section) {
    std::size_t from = 0;
    for (const profile::SectionSpan& span : profile::SectionSpans(before)) {
        if (span.name && profile::NamesEqual(*span.name, profile::Trim(section))) continue;
        const std::size_t found = after.find(before.substr(span.begin, span.end - span.begin), from);
        Require(found != std::string_view::npos);
        from = found + (span.end - span.begin);
    }
    for (const std::string& other : profile::ListSections(before)) {
        if (profile::NamesEqual(other, profile::Trim(section))) continue;
        const auto keys = profile::ListKeys(before, other);
        Require(keys.has_value() && profile::ListKeys(after, other) == keys);
        for (const std::string& key : *keys) {
            Require(profile::FindValue(after, other, key) == profile::FindValue(before, other, key));
        }
    }
}

// The other keys of the edited section keep their values.
void CheckSiblingsSurvive(std::string_view before, std::string_view after, std::string_view section,
                          std::string_view key) {
    const auto keys = profile::ListKeys(before, section);
    if (!keys) return;
    for (const std::string& other : *keys) {
        if (profile::NamesEqual(other, profile::Trim(key))) continue;
        Require(profile::FindValue(after, section, other) ==
                profile::FindValue(before, section, other));
    }
}

bool Append(void* context, std::string_view bytes) {
    static_cast<std::string*>(context)->append(bytes);
    return true;
}

// The streamed reader and editor agree with the whole-file ones on `file` (whose lines are all
// shorter than the text the streamed reader keeps). A file beginning with a byte-order mark is
// left out: only the streamed reader drops it (such a file is never written).
void CheckStreamed(std::string_view file, std::string_view section, std::string_view key, std::string_view value,
                   std::uint8_t operation) {
    if (file.starts_with("\xEF\xBB\xBF")) return;
    const int fd = ::memfd_create("profile", 0);
    Require(fd >= 0 && ::write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size()));
    Require(profile::StreamFindValue(fd, section, key).value == profile::FindValue(file, section, key));
    Require(profile::StreamListNames(fd, &section, SIZE_MAX - 2).names == profile::ListKeys(file, section));
    Require(profile::StreamListNames(fd, nullptr, SIZE_MAX - 2).names == profile::ListSections(file));
    const profile::EditResult whole = operation % 3 == 0   ? profile::WriteValue(file, section, key, value)
                                      : operation % 3 == 1 ? profile::DeleteKey(file, section, key)
                                                           : profile::DeleteSection(file, section);
    std::string out;
    const profile::StreamedEdit streamed = profile::StreamEdit(
        fd, section, operation % 3 == 2 ? nullptr : &key, operation % 3 == 0 ? &value : nullptr, Append, &out);
    Require(!streamed.failed && streamed.status == whole.status);
    if (whole.status == profile::EditStatus::Changed) Require(out == whole.bytes);
    ::close(fd);
}

std::string PickName(std::string_view given, const std::vector<std::string>& names,
                     std::uint8_t choice) {
    if (names.empty() || (choice & 0x80) == 0) return std::string(given);
    return names[choice % names.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    const std::uint8_t operation = input.byte();
    const std::uint8_t choice = input.byte();
    const std::size_t sectionLength = input.byte() % 24;
    const std::size_t keyLength = input.byte() % 24;
    const std::size_t valueLength = input.byte() % 48;
    const std::string_view givenSection = input.take(sectionLength);
    const std::string_view givenKey = input.take(keyLength);
    const std::string_view value = input.take(valueLength);
    const std::string_view file = input.rest();

    const std::string section = PickName(givenSection, profile::ListSections(file), choice);
    const auto keys = profile::ListKeys(file, section);
    const std::string key =
        PickName(givenKey, keys ? *keys : std::vector<std::string>{}, static_cast<std::uint8_t>(choice << 1));

    CheckReader(file, section, key);
    CheckStreamed(file, section, key, value, operation);

    switch (operation % 3) {
        case 0: {
            const profile::EditResult result = profile::WriteValue(file, section, key, value);
            const bool plain = IsPlainName(profile::Trim(key)) &&
                               (profile::Trim(section).empty() || IsPlainName(profile::Trim(section))) &&
                               value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
            if (plain) Require(result.status != profile::EditStatus::Refused);
            if (result.status == profile::EditStatus::Refused) break;
            const std::string_view after =
                result.status == profile::EditStatus::Changed ? std::string_view(result.bytes) : file;
            Require(profile::FindValue(after, section, key) == std::string(value));
            Require(profile::WriteValue(after, section, key, value).status ==
                    profile::EditStatus::Unchanged);
            CheckReader(after, section, key);
            CheckOthersSurvive(file, after, section);
            CheckSiblingsSurvive(file, after, section, key);
            break;
        }
        case 1: {
            const profile::EditResult result = profile::DeleteKey(file, section, key);
            if (result.status != profile::EditStatus::Changed) {
                if (result.status == profile::EditStatus::Unchanged) {
                    Require(!profile::FindValue(file, section, key));
                }
                break;
            }
            Require(!profile::FindValue(result.bytes, section, key));
            CheckOthersSurvive(file, result.bytes, section);
            CheckSiblingsSurvive(file, result.bytes, section, key);
            break;
        }
        default: {
            const profile::EditResult result = profile::DeleteSection(file, section);
            if (result.status != profile::EditStatus::Changed) {
                if (result.status == profile::EditStatus::Unchanged) {
                    Require(!profile::ListKeys(file, section));
                }
                break;
            }
            Require(!profile::ListKeys(result.bytes, section));
            CheckOthersSurvive(file, result.bytes, section);
            break;
        }
    }
    return 0;
}
