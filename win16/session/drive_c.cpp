/*
 * Thin forwarding layer that hands path, text and locking calls to the kernel and CP932 code, so a
 * tool resolves names by the same rules as the kernel does.
 */
#include "session/drive_c.h"

#include "common/cp932.h"
#include "kernel/dospath.h"
#include "kernel/profile_file.h"

namespace win16::host::drive_c {

std::optional<std::filesystem::path> HostPath(std::string_view dosPath, Use use) {
    return kernel::MapDosPath(dosPath, use == Use::Existing ? kernel::PathUse::Existing : kernel::PathUse::Create);
}

std::optional<std::string> FullPath(std::string_view dosPath) { return kernel::FullDosPath(dosPath); }
bool IsBareName(std::string_view name) { return kernel::IsBareName(name); }

std::string Utf8(std::string_view cp932) { return Cp932ToUtf8(cp932); }
std::optional<std::string> Cp932(std::string_view utf8) { return Utf8ToCp932(utf8); }
bool IsLeadByte(std::uint8_t byte) { return IsCp932Lead(byte); }

struct Lock::Held {
    // The path is only a base name: the lock file beside it is .zanto-import.lock.
    kernel::profile::WriteLock lock{kernel::DriveRoot() / "zanto-import"};
};

// Building Held requests the lock, so check locked() before changing the drive.
Lock::Lock() : held_(std::make_unique<Held>()) {}
// Defaulted here, where Held is complete, because unique_ptr cannot delete an incomplete type.
Lock::~Lock() = default;
bool Lock::locked() const { return held_->lock.locked(); }
const std::string& Lock::reason() const { return held_->lock.reason(); }

}  // namespace win16::host::drive_c
