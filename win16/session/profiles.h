// Profile files for the host program: a value read from a drive C: that no session runs on, and
// the entries of one run that reads give in place of a file's own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace win16::host::profiles {

// The value of `key` in `section` of the profile at the DOS path `dosFile` (absolute, CP932) of
// the drive C: at the host folder `driveC`, found and read by the layer's rules (the path's
// letter case, trimming, quotes, the first copy of a duplicate), as GetPrivateProfileString
// would read it. Needs no session and changes none: a running session's drive C: stays its own.
// Nothing when the file, the section or the key is missing or the file cannot be read.
struct Value {
    std::filesystem::path file;  // the host file it was read from
    std::string text;
};
std::optional<Value> ReadValue(const std::filesystem::path& driveC, std::string_view dosFile,
                               std::string_view section, std::string_view key);

// From now on in this session, reads of `key` in `section` of the profile `fileName` (named as
// a module names it), all CP932, give `value`; the file is never written for it. False, with
// nothing set, when `fileName` names no place on drive C: or the section or key is empty.
bool Override(std::string_view fileName, std::string_view section, std::string_view key, std::string_view value);

}  // namespace win16::host::profiles
