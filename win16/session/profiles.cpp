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
    if (bytes.status != kernel::profile::FileStatus::Read) return std::nullopt;
    std::optional<std::string> value = kernel::profile::FindValue(*bytes.bytes, section, key);
    if (!value) return std::nullopt;
    return Value{file.host, std::move(*value)};
}

bool Override(std::string_view fileName, std::string_view section, std::string_view key, std::string_view value) {
    return kernel::profile::OverrideEntry(fileName, section, key, value);
}

}  // namespace win16::host::profiles
