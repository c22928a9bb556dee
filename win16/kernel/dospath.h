// Drive C: and the mapping of DOS paths to host paths.
//
// Drive C: is rooted at a host folder; the Windows folder is C:\WINDOWS inside it. A DOS path
// maps by drive letter, backslashes, CP932 to UTF-8 and a case-blind match of each component,
// so "C:\WINDOWS\ZANTO\EF65.BMP" finds drive_c/windows/zanto/ef65.bmp. Host absolute paths are
// taken as they are.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace win16::kernel {

// The host folder of drive C:, set when a session starts.
void SetDriveRoot(const std::filesystem::path& root, const std::filesystem::path& programDir);
const std::filesystem::path& DriveRoot();
const std::filesystem::path& ProgramDir();
// Host folders of C:\WINDOWS and C:\WINDOWS\SYSTEM.
std::filesystem::path WindowsDirHost();
std::filesystem::path SystemDirHost();
// The DOS form of the current folder of drive C: (starts as "C:\WINDOWS"), and changing it.
std::string CurrentDosDir();

enum class PathUse { Existing, Create };

// The host path of a DOS path (CP932). Relative paths are taken from the current DOS folder.
// With PathUse::Existing every component must exist (matched without regard to case);
// with PathUse::Create the folders must exist and a missing last component is made lower case.
// Nothing for a path that leaves drive C:, names another drive, or cannot be matched.
std::optional<std::filesystem::path> MapDosPath(std::string_view dosPath, PathUse use);

// The DOS path (CP932) of a host path inside drive C:, or nothing outside it.
std::optional<std::string> HostToDosPath(const std::filesystem::path& host);

// Searches a bare name (no drive, no backslash) as OpenFile does: the current folder, the
// Windows folder, the system folder, the program's folder, then the folders of PATH.
std::optional<std::filesystem::path> SearchBareName(std::string_view name);

}  // namespace win16::kernel
