// Drive C: on a host folder, and DOS paths (CP932, any letter case) mapped onto it.
//
// A DOS path is first made whole from its text alone (drive, current folder, "." and ".."),
// then walked from the drive's root one component at a time, each component decoded to UTF-8
// and matched against the entries of the folder reached so far. Matching is blind to ASCII
// case only: UTF-8 sequences of other characters (full-width letters among them) hold no
// ASCII bytes, so comparing bytes with ASCII folding leaves them exact.
#include "kernel/dospath.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "common/ascii.h"
#include "common/cp932.h"

namespace win16::kernel {
namespace fs = std::filesystem;

namespace {

// A path of drive C: (or of another drive, for FullDosPath) as CP932 components below its root.
struct DosParts {
    char drive = 'C';
    std::vector<std::string> components;
};

struct DriveState {
    fs::path root;
    fs::path programDir;
    std::vector<std::string> currentDir{"WINDOWS"};
};

DriveState& Drive() {
    static DriveState state;
    return state;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }


// Splits at backslashes and slashes, never inside a double-byte character: many trail bytes
// are 0x5C (as in "ソ", 83 5C), and those separate nothing.
std::vector<std::string_view> SplitComponents(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsCp932Lead(static_cast<std::uint8_t>(text[i]))) {
            ++i;
        } else if (IsSeparator(text[i])) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start <= text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

bool IsHostAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::optional<DosParts> ParseDos(std::string_view path) {
    if (path.empty()) return std::nullopt;
    DosParts parts;
    bool hasDrive = false;
    if (path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0])) {
        parts.drive = static_cast<char>(path[0] & ~0x20);
        path.remove_prefix(2);
        hasDrive = true;
    }
    // Network names ("\\server\share") are not paths of a drive.
    if (!hasDrive && path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        return std::nullopt;
    }
    const bool fromRoot = !path.empty() && IsSeparator(path.front());
    // Only drive C: has a current folder other than its root.
    if (!fromRoot && parts.drive == 'C') parts.components = Drive().currentDir;
    for (std::string_view piece : SplitComponents(path)) {
        if (piece.empty() || piece == ".") continue;
        if (piece == "..") {
            if (!parts.components.empty()) parts.components.pop_back();  // never above the root
            continue;
        }
        parts.components.emplace_back(piece);
    }
    return parts;
}

std::string JoinDos(const DosParts& parts) {
    std::string text{parts.drive, ':', '\\'};
    for (std::size_t i = 0; i < parts.components.size(); ++i) {
        if (i) text += '\\';
        text += parts.components[i];
    }
    return text;
}

// The host name of a component, or nothing when the decoded name could reach past its folder
// (a separator or a zero byte in it, or a name of the folder itself or its parent).
std::optional<std::string> HostComponent(std::string_view cp932) {
    std::string name = Cp932ToUtf8(cp932);
    if (name.find_first_not_of(' ') == std::string::npos || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
        return std::nullopt;
    }
    return name;
}

// DOS drops blanks at the end of a name; a host file "ef58.bmp" is the DOS "EF58.BMP  ".
std::optional<std::string> WithoutTrailingBlanks(std::string_view name) {
    const std::size_t end = name.find_last_not_of(' ');
    if (end == std::string_view::npos || end + 1 == name.size()) return std::nullopt;
    std::string trimmed(name.substr(0, end + 1));
    if (trimmed == "." || trimmed == "..") return std::nullopt;
    return trimmed;
}

enum class EntryKind { Any, Folder, NotFolder };

bool HasKind(const fs::path& path, EntryKind kind) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return false;
    switch (kind) {
        case EntryKind::Any: return true;
        case EntryKind::Folder: return fs::is_directory(status);
        case EntryKind::NotFolder: return !fs::is_directory(status);
    }
    return false;
}

// The entry of `folder` named `name` without regard to ASCII case. Where the host has several
// such names (DOS cannot), the first in byte order is taken, so that one DOS name always means
// the same host file however it is spelt and in whatever order the host lists the folder.
std::optional<fs::path> FindOneName(const fs::path& folder, const std::string& name,
                                    EntryKind kind) {
    std::optional<std::string> best;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (SameIgnoringAsciiCase(candidate, name) && (!best || candidate < *best) &&
            HasKind(it->path(), kind)) {
            best = candidate;
        }
    }
    if (!best) return std::nullopt;
    return folder / *best;
}

std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& name,
                                  EntryKind kind) {
    if (auto found = FindOneName(folder, name, kind)) return found;
    if (auto trimmed = WithoutTrailingBlanks(name)) return FindOneName(folder, *trimmed, kind);
    return std::nullopt;
}

ResolvedPath Fail(PathError error) { return ResolvedPath{{}, error}; }

// A host absolute path is the user's own file: taken as it stands, not matched.
ResolvedPath ResolveHostPath(std::string_view cp932, PathUse use) {
    const fs::path path = fs::path(Cp932ToUtf8(cp932)).lexically_normal();
    if (HasKind(path, EntryKind::Any)) return ResolvedPath{path, PathError::None};
    const fs::path parent = path.parent_path();
    if (!HasKind(parent, EntryKind::Folder)) return Fail(PathError::NoFolder);
    if (use == PathUse::Create && path.has_filename()) return ResolvedPath{path, PathError::None};
    return Fail(PathError::NoFile);
}

fs::path NormalAbsolute(const fs::path& path) {
    if (path.empty()) return path;
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

// `path` below `root` as a relative path, or nothing when it is not below it.
std::optional<fs::path> RelativeInside(const fs::path& path, const fs::path& root) {
    const fs::path relative = path.lexically_relative(root);
    if (relative.empty()) return std::nullopt;
    const auto first = relative.begin();
    if (first != relative.end() && *first == "..") return std::nullopt;
    return relative;
}

}  // namespace

void SetDriveRoot(const fs::path& root, const fs::path& programDir) {
    DriveState& drive = Drive();
    drive.root = NormalAbsolute(root);
    drive.programDir = NormalAbsolute(programDir);
    drive.currentDir = {"WINDOWS"};
}

const fs::path& DriveRoot() { return Drive().root; }

const fs::path& ProgramDir() { return Drive().programDir; }

fs::path WindowsDirHost() {
    if (auto found = MapDosPath("C:\\WINDOWS", PathUse::Existing)) return *found;
    return DriveRoot() / "windows";
}

fs::path SystemDirHost() {
    if (auto found = MapDosPath("C:\\WINDOWS\\SYSTEM", PathUse::Existing)) return *found;
    return WindowsDirHost() / "system";
}

std::string CurrentDosDir() { return JoinDos(DosParts{'C', Drive().currentDir}); }

bool SetCurrentDosDir(std::string_view dosPath) {
    if (IsHostAbsolute(dosPath)) return false;
    const ResolvedPath resolved = ResolveDosPath(dosPath, PathUse::Existing);
    if (resolved.error != PathError::None || !HasKind(resolved.host, EntryKind::Folder)) {
        return false;
    }
    // Keep the names as the folders spell them, in the DOS form.
    const std::optional<std::string> dos = HostToDosPath(resolved.host);
    if (!dos) return false;
    std::optional<DosParts> parts = ParseDos(*dos);
    if (!parts) return false;
    Drive().currentDir = std::move(parts->components);
    return true;
}

bool EnsureDriveFolders(std::string* error) {
    const fs::path& root = DriveRoot();
    auto failed = [error](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    if (root.empty()) return failed("drive C: has no host folder");
    std::error_code ec;
    fs::create_directories(root, ec);
    if (!HasKind(root, EntryKind::Folder)) {
        return failed("cannot make the folder of drive C: " + root.string() +
                      (ec ? ": " + ec.message() : std::string()));
    }
    // Running needs no writes: a drive that cannot take a folder (read-only, or a file in the
    // way) is used as it is, and what is missing is said once.
    std::string missing;
    for (const char* folder : {"C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\ZANTO"}) {
        const ResolvedPath resolved = ResolveDosPath(folder, PathUse::Create);
        std::string why;
        if (resolved.error != PathError::None) {
            why = "its folder is missing";
        } else if (HasKind(resolved.host, EntryKind::Folder)) {
            continue;
        } else if (HasKind(resolved.host, EntryKind::NotFolder)) {
            why = "a file is in the way";
        } else {
            ec.clear();
            fs::create_directory(resolved.host, ec);
            if (HasKind(resolved.host, EntryKind::Folder)) continue;
            why = ec ? ec.message() : "not made";
        }
        missing += (missing.empty() ? "" : ", ") + std::string(folder) + " (" + why + ")";
    }
    if (!missing.empty()) {
        std::fprintf(stderr, "%s: cannot make %s in %s; running without\n",
                     program_invocation_short_name, missing.c_str(), root.c_str());
    }
    return true;
}

ResolvedPath ResolveDosPath(std::string_view dosPath, PathUse use) {
    return ResolveDosPathOn(DriveRoot(), dosPath, use);
}

ResolvedPath ResolveDosPathOn(const fs::path& root, std::string_view dosPath, PathUse use) {
    if (IsHostAbsolute(dosPath)) return ResolveHostPath(dosPath, use);
    const std::optional<DosParts> parts = ParseDos(dosPath);
    if (!parts || parts->drive != 'C' || root.empty()) return Fail(PathError::NoFolder);
    if (!HasKind(root, EntryKind::Folder)) return Fail(PathError::NoFolder);

    fs::path host = root;
    const std::size_t count = parts->components.size();
    for (std::size_t i = 0; i < count; ++i) {
        const bool last = i + 1 == count;
        const std::optional<std::string> name = HostComponent(parts->components[i]);
        if (!name) return Fail(last ? PathError::NoFile : PathError::NoFolder);
        const std::optional<fs::path> found =
            FindEntry(host, *name, last ? EntryKind::Any : EntryKind::Folder);
        if (found) {
            host = *found;
        } else if (!last) {
            return Fail(PathError::NoFolder);
        } else if (use == PathUse::Create) {
            host /= AsciiLowerCopy(WithoutTrailingBlanks(*name).value_or(*name));
        } else {
            return Fail(PathError::NoFile);
        }
    }
    return ResolvedPath{host, PathError::None};
}

std::optional<fs::path> MapDosPath(std::string_view dosPath, PathUse use) {
    ResolvedPath resolved = ResolveDosPath(dosPath, use);
    if (resolved.error != PathError::None) return std::nullopt;
    return std::move(resolved.host);
}

std::optional<std::string> FullDosPath(std::string_view dosPath) {
    if (IsHostAbsolute(dosPath)) return std::string(dosPath);
    const std::optional<DosParts> parts = ParseDos(dosPath);
    if (!parts) return std::nullopt;
    return Cp932AsciiUpperCopy(JoinDos(*parts));
}

std::optional<std::string> HostToDosPath(const fs::path& host) {
    const fs::path& root = DriveRoot();
    if (root.empty()) return std::nullopt;
    std::optional<fs::path> relative = RelativeInside(NormalAbsolute(host), root);
    if (!relative) {
        // The same place reached through a link of the host (as /tmp and /private/tmp).
        std::error_code ec1, ec2;
        const fs::path canonicalHost = fs::weakly_canonical(host, ec1);
        const fs::path canonicalRoot = fs::weakly_canonical(root, ec2);
        if (ec1 || ec2) return std::nullopt;
        relative = RelativeInside(canonicalHost, canonicalRoot);
        if (!relative) return std::nullopt;
    }
    DosParts parts;
    for (const fs::path& piece : *relative) {
        if (piece.empty() || piece == ".") continue;
        std::optional<std::string> cp932 = Utf8ToCp932(piece.string());
        if (!cp932) return std::nullopt;
        parts.components.push_back(std::move(*cp932));
    }
    return Cp932AsciiUpperCopy(JoinDos(parts));
}

bool IsBareName(std::string_view name) {
    if (name.empty()) return false;
    if (name.size() >= 2 && name[1] == ':' && IsAsciiLetter(name[0])) return false;
    return SplitComponents(name).size() == 1 && name != "." && name != "..";
}

std::optional<fs::path> SearchBareName(std::string_view name) {
    if (!IsBareName(name)) return std::nullopt;
    const std::optional<std::string> hostName = HostComponent(name);
    if (!hostName) return std::nullopt;

    std::vector<fs::path> folders;
    if (auto current = MapDosPath(CurrentDosDir(), PathUse::Existing)) folders.push_back(*current);
    folders.push_back(WindowsDirHost());
    folders.push_back(SystemDirHost());
    if (!ProgramDir().empty()) folders.push_back(ProgramDir());
    // PATH holds host folders; empty and relative entries would name the host's working
    // folder, which is no folder of the platform, so they are passed over.
    if (const char* pathVariable = std::getenv("PATH")) {
        std::string_view rest = pathVariable;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            if (IsHostAbsolute(entry)) folders.emplace_back(entry);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const fs::path& folder : folders) {
        if (!HasKind(folder, EntryKind::Folder)) continue;
        if (auto found = FindEntry(folder, *hostName, EntryKind::NotFolder)) return found;
    }
    return std::nullopt;
}

}  // namespace win16::kernel
