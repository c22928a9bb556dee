// OpenFile and the reading, seeking and closing of its handles, over host file descriptors.
//
// Handles are small numbers as DOS gives them: the standard ones 0 to 4 are taken, so files
// get 5 and up, the lowest free one first. The run-time _read/_lseek share the same table.
//
// The path that OpenFile reports in szPathName is the DOS form of the file found (letters in
// upper case, as the platform reports them). A file found outside drive C: (a host absolute
// path, or a bare name found in a PATH folder) is reported by its host path as it stands, in
// CP932 when it has a CP932 form and in the host's bytes otherwise.
#include "kernel/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/cp932.h"
#include "kernel/dospath.h"
#include "host/reset.h"
#include "win16/kernel.h"

namespace win16 {
namespace {
namespace fs = std::filesystem;

using kernel::kErrorAccessDenied;
using kernel::kErrorFileNotFound;
using kernel::kErrorInvalidAccess;
using kernel::kErrorPathNotFound;
using kernel::kErrorTooManyOpenFiles;

class HostFile {
public:
    explicit HostFile(int fd) : fd_(fd) {}
    ~HostFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    HostFile(HostFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    HostFile& operator=(HostFile&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

class FileTable {
public:
    static constexpr int kFirstHandle = 5;
    static constexpr int kLastHandle = 254;

    // The handle given to `file`, or nothing when every handle is taken.
    std::optional<HFILE> add(HostFile file) {
        int handle = kFirstHandle;
        for (const auto& [taken, _] : files_) {
            if (taken != handle) break;
            ++handle;
        }
        if (handle > kLastHandle) return std::nullopt;
        files_.emplace(handle, std::move(file));
        return static_cast<HFILE>(handle);
    }
    // The host descriptor of a handle, or -1.
    int fd(int handle) const {
        const auto it = files_.find(handle);
        return it == files_.end() ? -1 : it->second.fd();
    }
    bool close(int handle) { return files_.erase(handle) != 0; }
    void clear() { files_.clear(); }

private:
    std::map<int, HostFile> files_;  // ordered, so the lowest free handle is found in one pass
};

FileTable& Files() {
    static FileTable table;
    return table;
}

// Copies `text` into szPathName, cut to 127 bytes without splitting a double-byte character.
void SetPathName(OFSTRUCT& of, std::string_view text) {
    std::size_t length = 0;
    const std::size_t limit = sizeof of.szPathName - 1;
    while (length < text.size()) {
        const bool dbcs = win16::IsCp932Lead(static_cast<std::uint8_t>(text[length])) &&
                          length + 1 < text.size();
        const std::size_t next = length + (dbcs ? 2 : 1);
        if (next > limit) break;
        length = next;
    }
    std::memcpy(of.szPathName, text.data(), length);
    of.szPathName[length] = '\0';
}

std::string ReportedPath(const fs::path& host) {
    if (auto dos = kernel::HostToDosPath(host)) return *dos;
    return win16::Utf8ToCp932(host.string()).value_or(host.string());
}

UINT ErrorOfErrno(int error) {
    switch (error) {
        case ENOENT: return kErrorFileNotFound;
        case ENOTDIR: return kErrorPathNotFound;
        case EMFILE:
        case ENFILE: return kErrorTooManyOpenFiles;
        default: return kErrorAccessDenied;
    }
}

// Opens a regular file. Non-blocking while opening, so that a named pipe or a device given as
// a file cannot hang the caller; those are refused as DOS refuses folders.
std::optional<HostFile> OpenRegular(const fs::path& host, int access, UINT& error) {
    const int fd = ::open(host.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = ErrorOfErrno(errno);
        return std::nullopt;
    }
    HostFile file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = kErrorAccessDenied;
        return std::nullopt;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = kErrorAccessDenied;
        return std::nullopt;
    }
    return file;
}

HFILE Failed(OFSTRUCT& of, UINT error) {
    of.nErrCode = error;
    return HFILE_ERROR;
}

// Reads up to `count` bytes; nothing on a bad handle or a read error before any byte.
std::optional<std::size_t> ReadBytes(int handle, void* buffer, std::size_t count) {
    const int fd = Files().fd(handle);
    if (fd < 0 || (buffer == nullptr && count != 0)) return std::nullopt;
    auto* bytes = static_cast<char*>(buffer);
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got = ::read(fd, bytes + total, count - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            if (total == 0) return std::nullopt;
            break;
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

LONG Seek(int handle, LONG offset, SHORT origin) {
    const int fd = Files().fd(handle);
    int whence = 0;
    switch (origin) {
        case 0: whence = SEEK_SET; break;
        case 1: whence = SEEK_CUR; break;
        case 2: whence = SEEK_END; break;
        default: return -1;
    }
    if (fd < 0) return -1;
    const off_t before = ::lseek(fd, 0, SEEK_CUR);
    const off_t after = ::lseek(fd, offset, whence);
    if (after < 0) return -1;
    if (after > LONG_MAX) {  // no 32-bit position: stay where the file was
        ::lseek(fd, before, SEEK_SET);
        return -1;
    }
    return static_cast<LONG>(after);
}

}  // namespace

namespace kernel {

void ResetFiles() { Files().clear(); }

std::optional<fs::path> FindFile(std::string_view name, UINT* error) {
    auto fail = [&](UINT code) -> std::optional<fs::path> {
        if (error) *error = code;
        return std::nullopt;
    };
    if (name.empty()) return fail(kErrorFileNotFound);
    if (IsBareName(name)) {
        std::optional<fs::path> found = SearchBareName(name);
        if (!found) return fail(kErrorFileNotFound);
        return found;
    }
    ResolvedPath resolved = ResolveDosPath(name, PathUse::Existing);
    switch (resolved.error) {
        case PathError::None: break;
        case PathError::NoFile: return fail(kErrorFileNotFound);
        case PathError::NoFolder: return fail(kErrorPathNotFound);
    }
    return std::move(resolved.host);
}

}  // namespace kernel

namespace {
host::ResetHook reset(kernel::ResetFiles);
}  // namespace

HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT of, UINT style) {
    if (of == nullptr) return HFILE_ERROR;
    *of = OFSTRUCT{};
    of->cBytes = sizeof(OFSTRUCT);
    const std::string_view name = fileName ? std::string_view(fileName) : std::string_view();

    // The name as DOS would make it whole; reported as it is when nothing is found.
    const std::optional<std::string> fullName = kernel::FullDosPath(name);
    if (fullName) SetPathName(*of, *fullName);
    if (style & OF_PARSE) return fullName ? 0 : Failed(*of, kErrorPathNotFound);
    UINT notFound = 0;
    std::optional<fs::path> found = kernel::FindFile(name, &notFound);
    if (!found) return Failed(*of, notFound);
    const fs::path host = std::move(*found);
    SetPathName(*of, ReportedPath(host));
    of->fFixedDisk = 1;

    if (style & OF_DELETE) {
        std::error_code ec;
        if (fs::is_directory(host, ec) || !fs::remove(host, ec)) {
            return Failed(*of, kErrorAccessDenied);
        }
        return 1;
    }

    int access = O_RDONLY;
    switch (style & 0x0003) {
        case OF_READ: access = O_RDONLY; break;
        case OF_WRITE: access = O_WRONLY; break;
        case OF_READWRITE: access = O_RDWR; break;
        default: return Failed(*of, kErrorInvalidAccess);
    }
    UINT error = 0;
    std::optional<HostFile> file = OpenRegular(host, access, error);
    if (!file) return Failed(*of, error);
    const std::optional<HFILE> handle = Files().add(std::move(*file));
    if (!handle) return Failed(*of, kErrorTooManyOpenFiles);
    // OF_EXIST only asks; the handle it reports is closed again at once.
    if (style & OF_EXIST) Files().close(*handle);
    return *handle;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    const std::optional<std::size_t> read = ReadBytes(file, buffer, count);
    return read ? static_cast<UINT>(*read) : static_cast<UINT>(-1);
}

LONG _llseek(HFILE file, LONG offset, SHORT origin) { return Seek(file, offset, origin); }

HFILE _lclose(HFILE file) { return Files().close(file) ? 0 : HFILE_ERROR; }

// The 16-bit run-time returns its count in an int: counts above 32767 come back as the same
// 16 bits, negative, as they did there.
SHORT _read(SHORT file, void* buffer, UINT count) {
    const std::optional<std::size_t> read = ReadBytes(file, buffer, count);
    return read ? static_cast<SHORT>(static_cast<UINT>(*read)) : SHORT{-1};
}

LONG _lseek(SHORT file, LONG offset, SHORT origin) { return Seek(file, offset, origin); }

}  // namespace win16
