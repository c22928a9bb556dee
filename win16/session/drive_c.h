// Drive C: of a running session, for the host program's tools that place the saver's files
// without running it (--import): the mapping of DOS paths to host paths, the text of DOS names,
// and the lock a tool holds while it changes the drive. Its host folder is DriveCFolder()
// (inspect.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace win16::host::drive_c {

// The host path of a DOS path (CP932) as the saver's OpenFile finds it: Existing needs every
// component there (matched without regard to case); Create needs the folders, and a missing
// last component comes back in lower case. Nothing for a path that leaves drive C:, names
// another drive, or cannot be matched.
enum class Use { Existing, Create };
std::optional<std::filesystem::path> HostPath(std::string_view dosPath, Use use);

// The full DOS form of a name (CP932) from its text alone: drive, the current folder for a
// relative name (C:\WINDOWS), "." and ".." resolved, ASCII letters in upper case. A host
// absolute path comes back as it is; nothing for a text that is no path.
std::optional<std::string> FullPath(std::string_view dosPath);
// True for a name without drive and folders, which OpenFile searches for.
bool IsBareName(std::string_view name);

// CP932, the text of the saver and its files, and the host's UTF-8.
std::string Utf8(std::string_view cp932);  // a byte that is no character becomes U+FFFD
std::optional<std::string> Cp932(std::string_view utf8);  // nothing for a character without a CP932 form
bool IsLeadByte(std::uint8_t byte);  // the first byte of a double-byte character

// An exclusive lock on the whole drive for a tool's change of it, so that two tools never
// change it at once: the second waits until the first is done. It is the profile writers'
// kind of lock, on a file of its own (".zanto-import.lock" in the drive's folder), so a
// profile write made under it does not wait for it.
class Lock {
public:
    Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock();
    bool locked() const;
    const std::string& reason() const;  // why it is not locked, as the system says it

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

}  // namespace win16::host::drive_c
