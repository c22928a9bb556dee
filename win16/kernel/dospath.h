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
// Makes an existing folder of drive C: the current one; false (and no change) otherwise.
bool SetCurrentDosDir(std::string_view dosPath);

// Creates the folders a session needs if they are missing: C:\WINDOWS, C:\WINDOWS\SYSTEM and
// the formation folder C:\WINDOWS\ZANTO (an existing folder of another letter case is kept).
// One that cannot be made (a read-only drive, a file in the way) is said in one line on
// stderr and done without: running needs no writes. False, with `error`, only when the
// drive's own folder is not there and cannot be made.
bool EnsureDriveFolders(std::string* error = nullptr);

enum class PathUse { Existing, Create };

// The host path of a DOS path (CP932). Relative paths are taken from the current DOS folder.
// With PathUse::Existing every component must exist (matched without regard to case);
// with PathUse::Create the folders must exist and a missing last component is made lower case.
// ".." stops at the root. Blanks at the end of a name that matches nothing as given are
// dropped, as DOS drops them. Host absolute paths ("/...") are taken as they are.
// Nothing for a path that leaves drive C:, names another drive, or cannot be matched.
std::optional<std::filesystem::path> MapDosPath(std::string_view dosPath, PathUse use);

// MapDosPath with the reason of a failure, as DOS reports it: the last component is missing
// (NoFile), or a folder on the way is missing, the drive is not C: or the path cannot be a
// path of drive C: at all (NoFolder).
enum class PathError { None, NoFile, NoFolder };
struct ResolvedPath {
    std::filesystem::path host;  // empty unless error is None
    PathError error = PathError::None;
};
ResolvedPath ResolveDosPath(std::string_view dosPath, PathUse use);
// The same on a drive C: rooted at `root` (an absolute host folder), whatever the session's is;
// a relative path is still taken from the session's current DOS folder.
ResolvedPath ResolveDosPathOn(const std::filesystem::path& root, std::string_view dosPath, PathUse use);

// The full DOS form of a path, made from the text alone (the files need not exist): drive
// letter, the current folder for a relative path, "." and ".." resolved, backslashes, ASCII
// letters in upper case. A host absolute path comes back as it is. Nothing for a text that is
// no path (empty, or a network name).
std::optional<std::string> FullDosPath(std::string_view dosPath);

// True for a name without drive and folders, which OpenFile searches for.
bool IsBareName(std::string_view name);

// The DOS path (CP932, ASCII letters in upper case) of a host path inside drive C:, or nothing
// outside it or for a name without a CP932 form.
std::optional<std::string> HostToDosPath(const std::filesystem::path& host);

// Searches a bare name (no drive, no backslash) as OpenFile does: the current folder, the
// Windows folder, the system folder, the program's folder, then the folders of PATH.
std::optional<std::filesystem::path> SearchBareName(std::string_view name);

}  // namespace win16::kernel
