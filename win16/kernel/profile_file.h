// Profile files on the host, as the three profile functions reach them: the bytes of a file,
// read from the disk once per change and kept; the lock under which a write runs; and the
// replacement of a file whole, through a temporary file beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace win16::kernel::profile {

// A profile larger than this is not kept in memory: reads and writes go through it line by
// line (profile.h, "Files too large to keep"). Profiles are a few kilobytes.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

// A descriptor closed with its owner.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Gives the descriptor up, unclosed.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now, telling whether the close succeeded (it can report a failed write).
    bool close();

private:
    int fd_;
};

enum class FileStatus { Read, Missing, Failed, Large };

struct FileBytes {
    FileStatus status = FileStatus::Missing;
    std::shared_ptr<const std::string> bytes;  // Read: the file's bytes
    std::string reason;                        // Failed: why, as the system says it
    bool told = false;                         // Failed: the reason is on stderr already
    std::shared_ptr<FileDescriptor> stream;    // Large: the file, open for reading
    std::string version;  // Large: what tells this version of the file from any other (device,
                          // inode, size, times), empty while a change could still look the same
    bool utf8 = false;                         // Read, Large: UTF-8 text (EncodingProblem)
};

// Why a profile's bytes are not the Shift-JIS text that profiles hold: a UTF-8 byte-order mark,
// or valid UTF-8 with non-ASCII text (an editor's default). Such a file is read as it is (its
// ASCII keys still match) but never written, which would mix two encodings in it. `head` may
// be cut anywhere (a sequence cut at its end counts as valid). Nothing for a file that is fine.
std::optional<std::string> EncodingProblem(std::string_view head, const std::filesystem::path& path);

// The bytes of the file at `path` (a link is followed). The disk is read only when the file
// is not the version last read or written here: another device, inode, size, modification
// time or change time, each to the nanosecond. A version whose change time is not older than
// the clock tick in which it was read is read again at the next call, since a second change
// within that tick would show in none of them. A file larger than kMaxFileBytes is Large,
// handed over open, and never kept.
FileBytes ReadProfileFile(const std::filesystem::path& path);

// How many times the bytes of a profile were read from the disk (for tests and benchmarks).
std::uint64_t DiskReads();

// An exclusive lock on a sidecar file beside the profile (".control.ini.lock"), held for one
// read-edit-replace. The profile itself cannot carry it: the rename that replaces the profile
// makes a new inode. Every writer holds it while its temporary file exists.
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& profile);
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    ~WriteLock();
    bool locked() const { return locked_; }
    const std::string& reason() const { return reason_; }

private:
    int fd_ = -1;  // closing it releases the lock
    bool locked_ = false;
    std::string reason_;
};

// True for the name of a writer's temporary file for `profileName`: "." + the name + "." +
// six ASCII letters or digits.
bool IsTemporaryName(std::string_view name, std::string_view profileName);

// Removes the temporary files that writers killed before their rename left beside `profile`.
// Call it only under the WriteLock: no live writer then has one.
void RemoveDeadWritersFiles(const std::filesystem::path& profile);

// Replaces the file at `path` by one holding `bytes`, written and synced beside it under a
// temporary name, then renamed over it, so a reader or a crash sees the old file or the new
// one whole. The new file keeps the old one's mode, and its owner when root writes; a file
// made anew gets 0666 less the umask. `private_` takes every bit from the group and others
// (for a file that holds a password). Nothing on success, else the reason. The bytes written
// become the cached version of the file.
std::optional<std::string> ReplaceProfileFile(const std::filesystem::path& path, std::string bytes,
                                              bool private_);

// ReplaceProfileFile with the new bytes made by `produce`, which writes them through `write`
// (a sink that gives false when the disk refuses them) and returns Changed, Unchanged (nothing
// is replaced) or Failed (with `reason`). Nothing is kept of what was written.
enum class Produced { Changed, Unchanged, Failed };
using ByteWriter = bool (*)(void* context, std::string_view bytes);
struct Production {
    Produced result = Produced::Unchanged;
    std::string reason;
};
std::optional<std::string> ReplaceProfileFileWith(
    const std::filesystem::path& path, bool private_,
    const std::function<Production(ByteWriter write, void* context)>& produce, bool* changed);

// Writes "program: line" on stderr.
void Tell(std::string_view line);

}  // namespace win16::kernel::profile
