// Profile files on the host: the cache of their bytes, the write lock, the removal of dead
// writers' temporary files and the replacement of a file whole (see profile_file.h).
#include "kernel/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "host/reset.h"
#include "win16/utf8.h"

namespace win16::kernel::profile {
namespace {

namespace fs = std::filesystem;

std::string ErrorText(int error) { return std::strerror(error); }

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The clock that stamps files: a change made now gets a change time no older than its tick.
timespec FileClockNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

// One version of a file: any writer's change shows in one of these. A rename makes a new
// inode; a write in place moves the change time even when the modification time is set back.
struct Version {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    explicit Version(const struct stat& info)
        : device(info.st_dev),
          inode(info.st_ino),
          size(info.st_size),
          modified(info.st_mtim),
          changed(info.st_ctim) {}

    bool operator==(const Version& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               SameTime(modified, other.modified) && SameTime(changed, other.changed);
    }
};

struct Cached {
    Version version;
    bool settled;  // changed before the tick of its read: no later change can look the same
    std::shared_ptr<const std::string> bytes;
    bool utf8;
};

// A program reaches a handful of profiles; a larger set starts afresh.
constexpr std::size_t kCachedFiles = 16;

struct State {
    std::unordered_map<std::string, Cached> cache;
    std::uint64_t diskReads = 0;
};

State& ProfileCacheState() {
    static State state;
    return state;
}

host::ResetHook reset([] {
    ProfileCacheState().cache.clear();
});

void Remember(const fs::path& path, const Version& version, bool settled,
              std::shared_ptr<const std::string> bytes, bool utf8 = false) {
    auto& cache = ProfileCacheState().cache;
    if (cache.size() >= kCachedFiles && !cache.contains(path.string())) cache.clear();
    cache.insert_or_assign(path.string(), Cached{version, settled, std::move(bytes), utf8});
}


FileBytes Failed(std::string reason, bool told = false) {
    FileBytes failed;
    failed.status = FileStatus::Failed;
    failed.reason = std::move(reason);
    failed.told = told;
    return failed;
}

FileBytes Read(std::shared_ptr<const std::string> bytes, bool utf8) {
    FileBytes read;
    read.status = FileStatus::Read;
    read.bytes = std::move(bytes);
    read.utf8 = utf8;
    return read;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes a new temporary file beside `path` for writing, with 0666 less the umask.
FileDescriptor MakeTemporary(const fs::path& path, std::string* name) {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::minstd_rand random(static_cast<std::minstd_rand::result_type>(
        std::random_device{}() ^ static_cast<unsigned>(::getpid())));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(6, 'x');
        for (char& c : suffix) c = kAlphabet[random() % kAlphabet.size()];
        *name = (path.parent_path() / ("." + path.filename().string() + "." + suffix)).string();
        const int fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return FileDescriptor(fd);
    }
    errno = EEXIST;
    return FileDescriptor();
}

// Whether `text` is UTF-8 holding a byte above 0x7F: shortest forms, no surrogates, nothing
// above U+10FFFF; a sequence cut by the end of `text` counts.
bool IsNonAsciiUtf8(std::string_view text) {
    const Utf8Scan scan = ScanUtf8(text);
    return scan.nonAscii && (scan.valid == text.size() || scan.cut);
}

// Notes a file's encoding problem on stderr, once for the whole program: the host program reads
// control.ini before its session too.
bool NoteEncoding(FileBytes& file, std::string_view head, const fs::path& path) {
    static std::unordered_set<std::string> told;
    std::optional<std::string> problem = EncodingProblem(head, path);
    if (problem && told.insert(*problem).second) Tell(*problem);
    file.utf8 = problem.has_value();
    return file.utf8;
}

}  // namespace

std::optional<std::string> EncodingProblem(std::string_view head, const fs::path& path) {
    const bool bom = head.starts_with("\xEF\xBB\xBF");
    if (!bom && !IsNonAsciiUtf8(head)) return std::nullopt;
    const std::string name = path.string();
    const std::string convert = bom ? "sed '1s/^\\xEF\\xBB\\xBF//' " + name + " | iconv -f UTF-8 -t CP932 > " + name + ".sjis"
                                    : "iconv -f UTF-8 -t CP932 " + name + " > " + name + ".sjis";
    return "the profile " + name + " is UTF-8 text" + (bom ? " (it begins with a byte-order mark)" : "") +
           ", but it must be Shift-JIS: its Japanese names are not found, and it is not written; convert it with `" +
           convert + " && mv " + name + ".sjis " + name + "`";
}

bool FileDescriptor::close() {
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
}

void Tell(std::string_view line) {
    std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name, static_cast<int>(line.size()),
                 line.data());
}

std::uint64_t DiskReads() { return ProfileCacheState().diskReads; }

FileBytes ReadProfileFile(const fs::path& path) {
    // Taken before the file is looked at: a change after it gets a change time of this tick
    // or later.
    const timespec started = FileClockNow();
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno == ENOENT || errno == ENOTDIR) {
            ProfileCacheState().cache.erase(path.string());
            return {};
        }
        return Failed(ErrorText(errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return Failed(ErrorText(errno));
    if (S_ISDIR(info.st_mode)) return Failed(ErrorText(EISDIR));
    if (!S_ISREG(info.st_mode)) return Failed("not a regular file");

    const Version version(info);
    if (auto it = ProfileCacheState().cache.find(path.string());
        it != ProfileCacheState().cache.end() && it->second.settled && it->second.version == version) {
        return Read(it->second.bytes, it->second.utf8);
    }
    ProfileCacheState().cache.erase(path.string());
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) {
        FileBytes large;
        large.status = FileStatus::Large;
        std::string head(kMaxFileBytes, '\0');
        const ssize_t got = ::pread(fd.get(), head.data(), head.size(), 0);
        head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        NoteEncoding(large, head, path);
        if (Before(version.changed, started)) {
            large.version = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
                            std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
                            std::to_string(info.st_mtim.tv_nsec) + ":" + std::to_string(info.st_ctim.tv_sec) + "." +
                            std::to_string(info.st_ctim.tv_nsec);
        }
        large.stream = std::make_shared<FileDescriptor>(fd.release());
        return large;
    }

    ++ProfileCacheState().diskReads;
    auto bytes = std::make_shared<std::string>();
    bytes->reserve(static_cast<std::size_t>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Failed(ErrorText(errno));
        }
        if (got == 0) break;
        bytes->append(chunk, static_cast<std::size_t>(got));
    }
    FileBytes read = Read(nullptr, false);
    const bool utf8 = NoteEncoding(read, *bytes, path);
    // Such a file is never written: its byte-order mark goes, so that its first line reads.
    if (utf8 && bytes->starts_with("\xEF\xBB\xBF")) bytes->erase(0, 3);
    std::shared_ptr<const std::string> shared = std::move(bytes);
    read.bytes = shared;
    Remember(path, version, Before(version.changed, started), shared, utf8);
    return read;
}

WriteLock::WriteLock(const fs::path& profile) {
    const fs::path file = profile.parent_path() / ("." + profile.filename().string() + ".lock");
    // Read-only is enough for flock, and lets any user lock a lock file that another made.
    fd_ = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        reason_ = "cannot make the lock " + file.string() + ": " + ErrorText(errno);
        return;
    }
    // Root writing in a user's folder leaves the lock to the folder's owner, who must be able
    // to take it later.
    struct stat lock {}, folder {};
    if (::geteuid() == 0 && ::fstat(fd_, &lock) == 0 && lock.st_uid == 0 &&
        ::stat(profile.parent_path().c_str(), &folder) == 0 && folder.st_uid != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd_, folder.st_uid, folder.st_gid);
    }
    int result;
    do {
        result = ::flock(fd_, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    locked_ = result == 0;
    if (!locked_) reason_ = "cannot lock " + file.string() + ": " + ErrorText(errno);
}

WriteLock::~WriteLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool IsTemporaryName(std::string_view name, std::string_view profileName) {
    constexpr std::size_t kSuffix = 6;
    if (name.size() != profileName.size() + 2 + kSuffix) return false;
    if (name[0] != '.' || name.substr(1, profileName.size()) != profileName ||
        name[1 + profileName.size()] != '.') {
        return false;
    }
    for (const char c : name.substr(name.size() - kSuffix)) {
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

void RemoveDeadWritersFiles(const fs::path& profile) {
    const std::string profileName = profile.filename().string();
    std::error_code error;
    for (fs::directory_iterator it(profile.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporaryName(name, profileName)) continue;
        // Only plain files: a writer makes nothing else.
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            ::unlink(it->path().c_str());
        }
    }
}

namespace {

// Makes the temporary file beside `path` with the mode (and owner) the new file keeps, has
// `fill` write it, syncs it and renames it over `path`. Gives the temporary file's identity in
// `made` for the cache. `fill` may decline (Unchanged): the temporary file goes.
std::optional<std::string> Replace(const fs::path& path, bool private_,
                                   const std::function<Production(int fd)>& fill, bool* changed,
                                   struct stat* made) {
    *changed = false;
    std::string temporary;
    FileDescriptor fd = MakeTemporary(path, &temporary);
    if (!fd.valid()) return "cannot make a temporary file beside it: " + ErrorText(errno);
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        ::unlink(temporary.c_str());
        return reason;
    };

    if (::fstat(fd.get(), made) != 0) return fail(ErrorText(errno));
    mode_t mode = made->st_mode & 07777;  // a new file: 0666 less the umask
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        // Root editing a user's file leaves it the user's.
        if (::geteuid() == 0 && (old.st_uid != made->st_uid || old.st_gid != made->st_gid) &&
            ::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
            return fail(ErrorText(errno));
        }
        mode = old.st_mode & 07777;
    }
    if (private_) mode &= ~static_cast<mode_t>(077);
    // The mode is set before any byte is written, so a password never lies open to others.
    if (::fchmod(fd.get(), mode) != 0) return fail(ErrorText(errno));
    errno = 0;
    const Production produced = fill(fd.get());
    if (produced.result == Produced::Unchanged) {
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    if (produced.result == Produced::Failed) return fail(produced.reason);
    if (::fsync(fd.get()) != 0) return fail(ErrorText(errno));
    if (!fd.close()) return fail(ErrorText(errno));
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(ErrorText(errno));

    // Make the rename itself durable.
    FileDescriptor folder(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) ::fsync(folder.get());
    *changed = true;
    return std::nullopt;
}

bool WriteToFd(void* context, std::string_view bytes) { return WriteAll(*static_cast<int*>(context), bytes); }

}  // namespace

std::optional<std::string> ReplaceProfileFile(const fs::path& path, std::string bytes,
                                              bool private_) {
    bool changed = false;
    struct stat made {};
    std::optional<std::string> failure = Replace(
        path, private_,
        [&](int fd) {
            if (!WriteAll(fd, bytes)) return Production{Produced::Failed, ErrorText(errno)};
            return Production{Produced::Changed, {}};
        },
        &changed, &made);
    if (failure) return failure;
    // What was written is the file's version now, unless another program replaced it already.
    // Its change time lies in this tick, so the next read checks it once more.
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && now.st_ino == made.st_ino && now.st_dev == made.st_dev &&
        bytes.size() <= kMaxFileBytes) {
        Remember(path, Version(now), false, std::make_shared<const std::string>(std::move(bytes)));
    } else {
        ProfileCacheState().cache.erase(path.string());
    }
    return std::nullopt;
}

std::optional<std::string> ReplaceProfileFileWith(
    const fs::path& path, bool private_,
    const std::function<Production(ByteWriter write, void* context)>& produce, bool* changed) {
    struct stat made {};
    std::optional<std::string> failure = Replace(
        path, private_,
        [&](int fd) {
            Production produced = produce(WriteToFd, &fd);
            if (produced.result == Produced::Failed && produced.reason.empty()) produced.reason = ErrorText(errno);
            return produced;
        },
        changed, &made);
    ProfileCacheState().cache.erase(path.string());
    return failure;
}

}  // namespace win16::kernel::profile
