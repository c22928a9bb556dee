/*
 * Turns an archive or a folder into a list of members, each staged as a file of its own or
 * carrying the problem that keeps it out. ReadPack picks one of two readers, which name a member
 * through NameMember, test its kind and copy it in chunks through a StagedFile. A member's own
 * problem is recorded and reading goes on, while a failure to stage ends the read with an error.
 * Both keep a running total, so that the size limits hold across members too.
 */
#include "app/pack_reader.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>

#include "app/archive_headers.h"
#include "app/archive_library.h"
#include "app/pack_names.h"

namespace zanto::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTooManyMembers = "it holds more than 4,096 members, far more than a formation pack has";
constexpr const char* kTooLarge = "larger than a formation pack's file can be (16 MB, 64 MB in all)";

std::string SystemReason(int error) { return std::strerror(error); }

// One member's bytes on their way to a staged file.
class StagedFile {
public:
    // O_EXCL makes the open fail when the path already exists, so nothing is overwritten. The
    // constructor does not report a failure itself: fd_ stays -1 and error_ keeps the reason until
    // Write or Finish returns false and Failure is asked for the text.
    StagedFile(const fs::path& path) : path_(path) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) error_ = errno;
    }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile() {
        if (fd_ >= 0) ::close(fd_);
    }

    // Repeats because write may take fewer bytes than asked: if it takes 10,000 of 16,384, the
    // next turn offers the other 6,384. A call that takes nothing counts as a full disk, which
    // keeps the loop from turning for ever.
    bool Write(const char* bytes, std::size_t n) {
        while (fd_ >= 0 && n > 0) {
            const ssize_t done = ::write(fd_, bytes, n);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) return Fail(done < 0 ? errno : ENOSPC);
            bytes += done;
            n -= static_cast<std::size_t>(done);
        }
        return fd_ >= 0;
    }
    // The file closed, readable as a file of drive C: is. Its bytes reach the disk with the
    // others' before any is put in place (SyncDrive in import.cpp): one sync, not one a file.
    bool Finish() {
        if (fd_ < 0) return false;
        if (::fchmod(fd_, 0644) != 0) return Fail(errno);
        // fd_ is cleared before the close, so that a close that fails is not followed by a second
        // one from Discard or the destructor.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            error_ = errno;
            return false;
        }
        return true;
    }
    // Drops what was written (a member refused part way).
    void Discard() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        ::unlink(path_.c_str());
    }
    std::string Failure(std::string_view member) const {
        return "cannot stage " + Shown(member) + " in drive C: (" + path_.string() + "): " + SystemReason(error_);
    }

private:
    // The caller's errno arrives as an argument, read before the close can change it. With fd_ at
    // -1, later calls of Write and Finish fail too and keep this first error.
    bool Fail(int error) {
        error_ = error;
        ::close(fd_);
        fd_ = -1;
        return false;
    }

    fs::path path_;
    int fd_ = -1;
    int error_ = 0;
};

// Names the member and checks where it leads; sets its problem when it cannot be imported.
void NameMember(Member& m, std::string_view bytes, NameCoding coding) {
    std::string why;
    std::optional<std::string> utf8 = DecodeMemberName(bytes, coding, &why);
    if (!utf8) {
        // The raw bytes still give a name to report. parts stays empty, so FileName, which takes
        // the last part, must not be called on such a member.
        m.name = win16::host::drive_c::Utf8(bytes);
        m.problem = why;
        return;
    }
    m.name = *utf8;
    std::optional<std::vector<std::string>> parts = MemberPathParts(*utf8, &why);
    if (!parts)
        m.problem = why;
    else
        m.parts = std::move(*parts);
}

// Wide characters as libarchive gives them to UTF-8.
std::string WideToUtf8(const wchar_t* w) {
    std::string out;
    for (; *w; ++w) {
        auto c = static_cast<std::uint32_t>(*w);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+3042 takes this branch and becomes the bytes E3 81 82.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// An archive's members. The names are handed over as libarchive reads them from ISO-8859-1,
// which gives every byte as the character of the same value: so the archive's own bytes come
// back whole, to be decoded here as CP932. A name that libarchive gives with characters above
// U+00FF was marked as Unicode by the archive (the UTF-8 flag or the Unicode path field of ZIP).
bool ReadArchive(const fs::path& file, const fs::path& staging, std::vector<Member>& members, std::string* error) {
    // libarchive converts names through the locale; a UTF-8 one holds every character.
    locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t());
    if (!utf8) {
        *error = "the C.UTF-8 locale is missing, which reading the archive's names needs";
        return false;
    }
    const ArchiveLibrary* lib = LoadArchiveLibrary(error);
    if (!lib) {
        freelocale(utf8);
        return false;
    }
    // The headers are first read apart from libarchive, for the NUL marks and file types used
    // below and to refuse a pack with too many of them before a member is unpacked.
    std::ifstream headers(file, std::ios::binary);
    const HeaderNotes headerNotes = ReadHeaderNotes(headers);
    if (headerNotes.headers > kMaxPackMembers) {
        *error = kTooManyMembers;
        freelocale(utf8);
        return false;
    }
    // The locale is in force for this thread only and from here on, which is why the returns above
    // free it without switching back.
    locale_t before = uselocale(utf8);
    archive* a = lib->read_new();
    lib->read_support_format_lha(a);
    lib->read_support_format_zip(a);
    lib->read_set_options(a, "hdrcharset=ISO-8859-1");
    auto libraryError = [&](const char* otherwise) {
        const char* why = lib->error_string(a);
        return std::string(why ? why : otherwise);
    };
    bool ok = true;
    std::uintmax_t total = 0;
    std::size_t entries = 0;
    if (lib->read_open_filename(a, file.c_str(), 16384) != ARCHIVE_OK) {
        *error = "not an LZH or ZIP archive: " + libraryError("");
        ok = false;
    }
    archive_entry* entry = nullptr;
    while (ok) {
        int r = lib->read_next_header(a, &entry);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) {
            *error = "the archive cannot be read on: " + libraryError("damaged");
            ok = false;
            break;
        }
        // Counted before folders are skipped, so that they use up the limit too and entries - 1
        // below stays the entry's place in the archive.
        if (++entries > kMaxPackMembers) {
            *error = kTooManyMembers;
            ok = false;
            break;
        }
        if (lib->entry_filetype(entry) == AE_IFDIR) continue;
        Member m;
        std::string key;  // the name's bytes, as the central directory of a ZIP holds them
        const wchar_t* wide = lib->entry_pathname_w(entry);
        if (!wide) {
            m.name = "(a member without a readable name)";
            m.problem = "its name cannot be read";
        } else {
            bool unicode = false;
            // The bytes 82 A0, one CP932 character, arrive as U+0082 U+00A0 and are joined here to
            // 82 A0 again. A single character above U+00FF makes this key useless, and it is then
            // built anew as UTF-8.
            for (const wchar_t* w = wide; *w; ++w) {
                if (static_cast<std::uint32_t>(*w) > 0xFF) unicode = true;
                key += static_cast<char>(static_cast<std::uint32_t>(*w) & 0xFF);
            }
            if (unicode) key = WideToUtf8(wide);
            NameMember(m, key, unicode ? NameCoding::Utf8 : NameCoding::Cp932);
        }
        HeaderNote note;
        if (auto it = headerNotes.byName.find(key); it != headerNotes.byName.end()) note = it->second;
        // The note found by position replaces the one found by name, since a name can occur twice
        // and a position cannot.
        if (entries <= headerNotes.byOrder.size()) note = headerNotes.byOrder[entries - 1];
        const std::uint32_t type = note.type ? note.type : static_cast<std::uint32_t>(lib->entry_filetype(entry));
        // Comes first, so that it replaces a problem set by NameMember; the empty branch after it
        // keeps such a problem from being overwritten by the tests below.
        if (note.nul)
            m.problem = "its name holds a NUL byte, where the name would be cut short";
        else if (!m.problem.empty())
            ;
        else if (lib->entry_hardlink(entry))
            m.problem = "a link to another member: links are not imported";
        else if (type == AE_IFLNK)
            m.problem = "a symbolic link: links are not imported";
        else if (const char* kind = SpecialFileKind(type))
            m.problem = std::string(kind) + ": special files are not imported";
        else if (type != AE_IFREG)
            m.problem = "not a plain file";
        if (m.problem.empty()) {
            // The staged name comes from the index in the list, not from the pack, so repeated
            // names cannot clash: in a list that began empty, the third member goes to m2.
            m.staged = staging / ("m" + std::to_string(members.size()));
            StagedFile out(m.staged);
            char buffer[16384];
            la_ssize_t n;
            while ((n = lib->read_data(a, buffer, sizeof buffer)) > 0) {
                // Tested before writing, so the limits bound what reaches the disk. Here total
                // already includes this member's earlier chunks.
                if (m.size + static_cast<std::size_t>(n) > kMaxMemberBytes ||
                    total + static_cast<std::size_t>(n) > kMaxPackBytes) {
                    m.problem = kTooLarge;
                    break;
                }
                // Leaves n above 0, so the test for a read error is passed over and Finish,
                // finding the file closed, leads to the staging error.
                if (!out.Write(buffer, static_cast<std::size_t>(n))) break;
                m.size += static_cast<std::size_t>(n);
                total += static_cast<std::size_t>(n);
            }
            // Unreadable data costs this member alone; the loop goes on to the next header.
            if (n < 0) {
                m.problem = libraryError("its data cannot be read");
                if (m.problem.find("compression method") != std::string::npos)
                    m.problem += " (the archive library unpacks -lh0- and -lh5- to -lh7-: unpack the archive with "
                                 "an archiver that knows the method, such as lhasa's `lha x`, and import the folder)";
            }
            if (m.problem.empty() && !out.Finish()) {
                *error = out.Failure(m.name);
                ok = false;
            }
            if (!m.problem.empty() || !ok) {
                out.Discard();
                // Gives a refused member's bytes back: one that fails after 5 MB took total from
                // 40 MB to 45, and it returns to 40, leaving later members their room.
                total -= m.size;
                m.staged.clear();
            }
        }
        members.push_back(std::move(m));
    }
    lib->read_free(a);
    // The thread goes back to its former locale first, as a locale still in use must not be freed.
    uselocale(before);
    freelocale(utf8);
    return ok;
}

// A folder's files, the links among them not followed.
bool ReadFolder(const fs::path& folder, const fs::path& staging, std::vector<Member>& members, std::string* error) {
    std::error_code ec;
    std::vector<fs::path> files;
    std::size_t entries = 0;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (++entries > kMaxPackMembers) {
            *error = "it holds more than 4,096 files and folders, far more than a formation pack has";
            return false;
        }
        // is_directory follows a link and is_symlink does not, so a link to a folder stays in the
        // list and is reported below as a link.
        if (it->is_directory(ec) && !it->is_symlink(ec)) continue;
        files.push_back(it->path());
    }
    if (ec) {
        *error = "the folder cannot be read: " + ec.message();
        return false;
    }
    // The order in which a folder gives its entries is unspecified; sorting makes the members'
    // order and staged names repeatable.
    std::sort(files.begin(), files.end());
    std::uintmax_t total = 0;
    for (const fs::path& path : files) {
        Member m;
        NameMember(m, path.lexically_relative(folder).string(), NameCoding::Host);
        struct stat info {};
        if (!m.problem.empty()) {
        } else if (::lstat(path.c_str(), &info) != 0) {
            m.problem = "cannot be read: " + SystemReason(errno);
        } else if (S_ISLNK(info.st_mode)) {
            m.problem = "a symbolic link: links are not imported";
        } else if (const char* kind = SpecialFileKind(info.st_mode & S_IFMT)) {
            m.problem = std::string(kind) + ": special files are not imported";
        } else if (!S_ISREG(info.st_mode)) {
            m.problem = "not a plain file";
        }
        // Opened without following a link or waiting on a pipe put there since.
        const int fd = m.problem.empty() ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK) : -1;
        // fstat looks at the file actually opened, so its type and size count even when the path
        // was replaced after lstat.
        if (m.problem.empty() && (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)))
            m.problem = fd < 0 ? "cannot be read: " + SystemReason(errno) : "not a plain file";
        // total holds finished members only: with 60 MB staged, a file of 5 MB is refused and one
        // of exactly 4 MB still fits.
        if (m.problem.empty() && (static_cast<std::uintmax_t>(info.st_size) > kMaxMemberBytes ||
                                  total + static_cast<std::uintmax_t>(info.st_size) > kMaxPackBytes))
            m.problem = kTooLarge;
        if (m.problem.empty()) {
            m.staged = staging / ("m" + std::to_string(members.size()));
            StagedFile out(m.staged);
            char buffer[16384];
            ssize_t n;
            bool written = true;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
                if (n < 0) continue;
                if (m.size + static_cast<std::uintmax_t>(n) > kMaxMemberBytes) {  // it grew while read
                    m.problem = kTooLarge;
                    break;
                }
                if (!(written = out.Write(buffer, static_cast<std::size_t>(n)))) break;
                m.size += static_cast<std::uintmax_t>(n);
            }
            if (n < 0) m.problem = "cannot be read: " + SystemReason(errno);
            // A failed write or close concerns drive C: and not this file, so the whole read
            // stops; the member is still listed, without a staged path.
            if (m.problem.empty() && (!written || !out.Finish())) {
                *error = out.Failure(m.name);
                ::close(fd);
                out.Discard();
                m.staged.clear();
                members.push_back(std::move(m));
                return false;
            }
            if (!m.problem.empty()) {
                out.Discard();
                m.staged.clear();
            } else {
                total += m.size;
            }
        }
        if (fd >= 0) ::close(fd);
        members.push_back(std::move(m));
    }
    return true;
}

}  // namespace

bool ReadPack(const fs::path& source, bool folder, const fs::path& staging, std::vector<Member>& members,
              std::string* error) {
    return folder ? ReadFolder(source, staging, members, error) : ReadArchive(source, staging, members, error);
}

bool SameFileBytes(const fs::path& a, const fs::path& b) {
    std::error_code ec1, ec2;
    // The error codes must be tested as well: file_size returns the same value for each failure,
    // so two missing files would otherwise seem equal in size.
    if (fs::file_size(a, ec1) != fs::file_size(b, ec2) || ec1 || ec2) return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    char p[16384], q[16384];
    // Files of 16,384 bytes take two turns, the second reading 0 bytes and meeting the end. A file
    // that did not open skips the loop without reaching its end, which gives false.
    while (x && y) {
        x.read(p, sizeof p);
        y.read(q, sizeof q);
        if (x.gcount() != y.gcount() || std::memcmp(p, q, static_cast<std::size_t>(x.gcount())) != 0) return false;
    }
    return x.eof() && y.eof();
}

std::string Shown(std::string_view utf8) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            const auto d = static_cast<unsigned char>(utf8[++i]);
            out += "\\u00";
            out += kHex[d >> 4];
            out += kHex[d & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace zanto::app
