/*
 * Looks up a single profile entry under a drive C: root that the caller supplies, and hands
 * override entries on to KERNEL. A read resolves the DOS path against that root, loads the file
 * and then searches it, and a failure at any of these steps comes back as an empty optional.
 */
#include "session/profiles.h"

#include "kernel/dospath.h"
#include "kernel/profile.h"
#include "kernel/profile_file.h"
#include "kernel/profile_override.h"

namespace win16::host::profiles {

std::optional<Value> ReadValue(const std::filesystem::path& driveC, std::string_view dosFile,
                               std::string_view section, std::string_view key) {
    namespace kernel = win16::kernel;
    const kernel::ResolvedPath file =
        kernel::ResolveDosPathOn(std::filesystem::absolute(driveC).lexically_normal(), dosFile, kernel::PathUse::Existing);
    if (file.error != kernel::PathError::None) return std::nullopt;
    const kernel::profile::FileBytes bytes = kernel::profile::ReadProfileFile(file.host);
    std::optional<std::string> value;
    if (bytes.status == kernel::profile::FileStatus::Read)
        value = kernel::profile::FindValue(*bytes.bytes, section, key);
    else if (bytes.status == kernel::profile::FileStatus::Large)  // too large to keep: line by line
        value = kernel::profile::StreamFindValue(bytes.stream->get(), section, key).value;
    // Still empty here when the file was neither read whole nor streamed, or when the search found
    // no such entry.
    if (!value) return std::nullopt;
    return Value{file.host, std::move(*value)};
}

bool Override(std::string_view fileName, std::string_view section, std::string_view key, std::string_view value) {
    return kernel::profile::OverrideEntry(fileName, section, key, value);
}

}  // namespace win16::host::profiles
