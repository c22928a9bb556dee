// zanto --import: a formation pack into drive C:, all or nothing.
//
// The whole import runs under the drive's lock, so a second import waits and then sees what
// the first placed. Each member of the pack (an LZH or ZIP archive through libarchive, or a
// folder) is read into a staging folder in drive C: (pack_reader.h), its name decoded from
// CP932 and checked (pack_names.h). Its formation files (.ZND, and .DAT files that read as
// formations) are read by the saver's own line rules, and each member goes where a formation
// line names it: a line's full DOS path, matched by its file name without regard to case (the
// member whose folders match the line's, when several have that name). The formation file
// itself goes to the folder its lines name (the first line with a folder on drive C:), as do
// the members no line names; without such a line, to the formation folder C:\WINDOWS\ZANTO.
// Folders on the way are made in lower case where missing.
//
// Nothing is placed until every place is known: a file of the same name and other bytes stops
// the import (unless --replace), and so does any place that is not inside drive C:. Then the
// staged files are renamed into place (a link at the place is replaced, never followed); when
// one cannot be, every file placed is taken back, the files replaced are put back, and the
// folders made are removed. A journal in the staging folder lets the next import do the same
// for an importer stopped while placing (import_journal.h).
#include "app/import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/archive_headers.h"
#include "app/import_journal.h"
#include "app/pack_names.h"
#include "app/pack_reader.h"
#include "app/tool_session.h"
#include "saver/public.h"
#include "session/drive_c.h"
#include "session/inspect.h"

namespace zanto::app {

using namespace win16;

namespace {
namespace fs = std::filesystem;
namespace drive = win16::host::drive_c;

constexpr const char* kFormationFolder = "C:\\WINDOWS\\ZANTO";
// The staging folder's name in drive C:'s folder: this prefix and six letters or digits.
constexpr std::string_view kStagingPrefix = ".zanto-import-";

bool EndsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() && AsciiUpper(text.substr(text.size() - tail.size())) == tail;
}

// A formation file of the pack, with its lines as the saver reads them.
struct Formation {
    std::size_t member;
    std::vector<std::string> lines;  // CP932
    std::string home;                // the DOS folder (UTF-8) the file goes to
};

// A place for a member: the full DOS path (UTF-8) and why it goes there.
struct Place {
    std::size_t member;
    std::string dos;
    std::string why;
    fs::path host;
    enum { New, Same, Differs } state = New;
};

// The full DOS path (UTF-8) that a formation line stands for on drive C:, as OpenFile would
// look for it, or nothing for a name elsewhere (another drive, a host path). A bare name is
// found in the current folder first, which is C:\WINDOWS when the saver starts. Blanks at the
// end are dropped, as DOS drops them.
std::optional<std::string> LinePlace(std::string line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    std::optional<std::string> full = drive::FullPath(line);
    if (!full || full->size() < 4 || full->compare(0, 3, "C:\\") != 0) return std::nullopt;
    return Utf8(*full);
}

std::string ParentOf(const std::string& dosUtf8) {
    std::size_t cut = dosUtf8.rfind('\\');
    std::string folder = dosUtf8.substr(0, cut);
    return folder.size() == 2 ? folder + "\\" : folder;
}

std::string LastOf(const std::string& dosUtf8) { return dosUtf8.substr(dosUtf8.rfind('\\') + 1); }

std::string Join(const std::string& folder, const std::string& name) {
    return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

std::optional<fs::path> MapPlace(const std::string& dosUtf8, drive::Use use) {
    std::optional<std::string> cp932 = drive::Cp932(dosUtf8);
    return cp932 ? drive::HostPath(*cp932, use) : std::nullopt;
}

// Whether the saver would find the file a line names on drive C: (OpenFile's own search).
bool OnDrive(const std::string& lineCp932) {
    OFSTRUCT of{};
    return OpenFile(lineCp932.c_str(), &of, OF_EXIST) != HFILE_ERROR;
}

// Reads the formation members by the saver's line rules, from their staged copies.
std::vector<Formation> ReadFormations(const std::vector<Member>& members) {
    std::vector<Formation> formations;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        if (!m.problem.empty()) continue;
        const bool znd = EndsWith(FileName(m), ".ZND"), dat = EndsWith(FileName(m), ".DAT");
        if (!znd && !dat) continue;
        std::optional<std::string> name = drive::Cp932(m.staged.string());
        static char lines[MAX_LINES][260];
        SHORT n = name ? ReadFormationLines(name->c_str(), lines, MAX_LINES) : -1;
        if (n < 0) continue;
        // A .DAT file is a formation when its third line names a bitmap.
        if (dat && (n < 3 || !EndsWith(AsciiUpper(lines[2]), ".BMP"))) continue;
        Formation f{i, {}, kFormationFolder};
        for (SHORT k = 0; k < n; ++k) f.lines.emplace_back(lines[k]);
        for (std::size_t k = 1; k < f.lines.size(); ++k) {
            if (drive::IsBareName(f.lines[k])) continue;
            if (std::optional<std::string> place = LinePlace(f.lines[k])) {
                f.home = ParentOf(*place);
                break;
            }
        }
        formations.push_back(std::move(f));
    }
    return formations;
}

// How many of the member's folders, from its file name up, are the line's folders (in upper
// case): 2 for "pack/TOKKYU/A.BMP" and "C:\WINDOWS\ZANTO\TOKKYU\A.BMP" is 1.
std::size_t FoldersInCommon(const Member& m, const std::string& placeUtf8) {
    std::vector<std::string> folders;
    std::string folder = ParentOf(placeUtf8);
    for (std::size_t start = 3, end; start < folder.size(); start = end + 1) {
        end = std::min(folder.find('\\', start), folder.size());
        folders.push_back(folder.substr(start, end - start));
    }
    std::size_t common = 0;
    auto p = m.parts.rbegin() + 1;
    for (auto f = folders.crbegin(); f != folders.rend() && p != m.parts.rend(); ++f, ++p) {
        if (AsciiUpper(*p) != *f) break;
        ++common;
    }
    return common;
}

// Whether the host folder `folder` is drive C:'s folder or lies inside it, links of the host
// resolved. A file placed in such a folder stays inside drive C:: the rename that puts it
// there replaces a link of its name instead of following it.
bool OnDriveC(const fs::path& folder) {
    std::error_code ec1, ec2;
    const fs::path root = fs::weakly_canonical(host::DriveCFolder(), ec1);
    const fs::path place = fs::weakly_canonical(folder, ec2);
    if (ec1 || ec2) return false;
    auto r = root.begin(), p = place.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == place.end() || *r != *p) return false;
    return true;
}

bool IsStagingName(const std::string& name) {
    if (name.size() != kStagingPrefix.size() + 6 || name.compare(0, kStagingPrefix.size(), kStagingPrefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kStagingPrefix.size()), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Whether a DOS path (UTF-8) on drive C: passes through a name that the importer keeps for its
// own files (its staging folders, its lock), which a later import would take for its own.
bool NamesImportersFile(const std::string& dosUtf8) {
    for (std::size_t start = 3, end; start < dosUtf8.size(); start = end + 1) {
        end = std::min(dosUtf8.find('\\', start), dosUtf8.size());
        if (AsciiUpper(dosUtf8.substr(start, end - start)).rfind(".ZANTO-IMPORT", 0) == 0) return true;
    }
    return false;
}

// Takes back and removes what importers killed before they were done left in `folder`: their
// staging folders, with the placing their journals list (and the temporary files that
// importers once wrote beside each place). Only under the lock, which no live importer then
// holds.
void RemoveDeadImportersFiles(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsStagingName(it->path().filename().string())) continue;
        std::error_code ignored;
        const fs::file_status status = it->symlink_status(ignored);
        if (fs::is_directory(status)) TakeBackJournal(it->path(), OnDriveC);
        if (fs::is_directory(status) || fs::is_regular_file(status)) fs::remove_all(it->path(), ignored);
    }
}

// The staging folder in drive C:'s folder, and all that is left in it, removed at the end.
class Staging {
public:
    Staging() {
        std::string templ = (host::DriveCFolder() / (std::string(kStagingPrefix) + "XXXXXX")).string();
        if (::mkdtemp(templ.data())) path_ = templ;
        else error_ = errno;
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    ~Staging() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    int error() const { return error_; }

private:
    fs::path path_;
    int error_ = 0;
};

// Writes what is waiting for the file system that holds `folder` to the disk: the staged files
// before they are put in place, so that no place ever holds a file whose bytes a crash can lose,
// and the renames after. Nothing, or the system's reason.
std::optional<std::string> SyncDrive(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        return std::string(std::strerror(error));
    }
    ::close(fd);
    return std::nullopt;
}

// What the placing did, so that it can be taken back.
struct Undo {
    std::vector<fs::path> folders;                        // made, in the order made
    std::vector<fs::path> placed;                         // files renamed into place
    std::vector<std::pair<fs::path, fs::path>> replaced;  // a place's old file and where it was kept

    void TakeBack() {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) ::unlink(it->c_str());
        for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) ::rename(it->second.c_str(), it->first.c_str());
        std::error_code ignored;
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) fs::remove(*it, ignored);
    }
};

// Makes the folders of a DOS folder path (UTF-8) on drive C: where they are missing, each in
// lower case after checking that it lies inside drive C:, and gives its host path; nothing
// (with `error`) when it cannot be made.
std::optional<fs::path> MakeFolders(const std::string& folder, Undo& undo, std::string* error) {
    std::optional<std::string> cp932 = drive::Cp932(folder);
    if (!cp932) {
        *error = "has no Shift-JIS form";
        return std::nullopt;
    }
    std::vector<std::string> prefixes;
    for (std::size_t i = 3; i <= cp932->size(); ++i) {
        if (i == cp932->size() || (*cp932)[i] == '\\') prefixes.push_back(cp932->substr(0, i));
        if (i < cp932->size() && drive::IsLeadByte(static_cast<std::uint8_t>((*cp932)[i]))) ++i;
    }
    for (const std::string& prefix : prefixes) {
        if (drive::HostPath(prefix, drive::Use::Existing)) continue;
        std::optional<fs::path> host = drive::HostPath(prefix, drive::Use::Create);
        if (!host || !OnDriveC(host->parent_path())) {
            *error = "cannot be made inside drive C: (" + host::DriveCFolder().string() + ")";
            return std::nullopt;
        }
        if (::mkdir(host->c_str(), 0755) != 0) {
            *error = "cannot be made (" + host->string() + "): " + std::strerror(errno);
            return std::nullopt;
        }
        undo.folders.push_back(*host);
    }
    return drive::HostPath(prefixes.empty() ? *cp932 : prefixes.back(), drive::Use::Existing);
}

// What the saver does without a file a line names.
std::string Fallback(std::size_t line) {
    if (line == 2) return "the built-in sound plays instead";
    if (line == 3) return "the built-in formation runs instead";
    return "the unit ends before line " + std::to_string(line) + "'s car";
}

}  // namespace

int RunImport(const Options& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const fs::path source = *options.importFrom;
    const std::string shownSource = Shown(source.string());
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0) {
        err << "zanto: --import: " << shownSource << ": "
            << (errno == ENOENT || errno == ENOTDIR ? "no such archive or folder" : std::strerror(errno)) << "\n";
        return 2;
    }
    const bool folder = S_ISDIR(info.st_mode);
    if (!folder && !S_ISREG(info.st_mode)) {
        const char* kind = SpecialFileKind(info.st_mode & S_IFMT);
        err << "zanto: --import: " << shownSource << " is " << (kind ? kind : "no plain file")
            << ", not an archive or a folder\n";
        return 2;
    }

    const fs::path driveC = options.root ? *options.root : DefaultDriveC();
    if (!StartToolSession(driveC, &error)) {
        err << "zanto: " << error << "\n";
        return 2;
    }
    struct End {
        ~End() { EndToolSession(); }
    } end;
    // A failure that leaves drive C: as it was; what was reported so far comes first.
    auto nothingWritten = [&](const std::string& why) {
        out.flush();
        err << "zanto: --import: " << why << "; nothing was written\n";
        return 1;
    };

    const drive::Lock lock;
    if (!lock.locked()) return nothingWritten(lock.reason());
    RemoveDeadImportersFiles(host::DriveCFolder());
    const Staging staging;
    if (staging.path().empty())
        return nothingWritten("cannot make a staging folder in drive C: (" + host::DriveCFolder().string() +
                              "): " + std::strerror(staging.error()));

    std::vector<Member> members;
    if (!ReadPack(source, folder, staging.path(), members, &error)) return nothingWritten(shownSource + ": " + error);

    std::vector<Formation> formations = ReadFormations(members);
    if (formations.empty()) {
        for (const Member& m : members)
            out << "in the pack: " << Shown(m.name) << (m.problem.empty() ? "" : " (" + Shown(m.problem) + ")") << "\n";
        return nothingWritten(shownSource + " holds no formation file (.ZND, or a .DAT naming bitmaps)");
    }

    // Which formation --select makes current.
    const Formation* selected = nullptr;
    if (options.select) {
        for (const Formation& f : formations)
            if (!options.selectName || AsciiUpper(FileName(members[f.member])) == AsciiUpper(*options.selectName) ||
                AsciiUpper(members[f.member].name) == AsciiUpper(*options.selectName)) {
                if (selected && !options.selectName) {
                    err << "zanto: --select: the pack holds several formation files; name one with --select=NAME:";
                    for (const Formation& g : formations) err << " " << Shown(FileName(members[g.member]));
                    err << "\n";
                    return 2;
                }
                if (!selected) selected = &f;
            }
        if (!selected) {
            err << "zanto: --select=" << Shown(*options.selectName) << ": no such formation file in the pack\n";
            return 2;
        }
    }

    // Every member's place: where a formation line names it, else the formation's folder.
    std::vector<Place> places;
    std::map<std::string, std::size_t> taken;  // upper-case DOS path -> index in places
    std::vector<bool> named(members.size(), false);
    auto addPlace = [&](std::size_t member, const std::string& dos, const std::string& why) {
        const std::string key = AsciiUpper(dos);
        if (auto it = taken.find(key); it != taken.end()) {
            const std::size_t there = places[it->second].member;
            if (there != member && !SameFileBytes(members[there].staged, members[member].staged) &&
                members[member].problem.empty())
                members[member].problem = dos + " is taken by " + members[there].name;
            return;
        }
        taken.emplace(key, places.size());
        places.push_back({member, dos, why, {}});
        named[member] = true;
    };
    struct Missing {
        const Formation* formation;
        std::size_t line;
    };
    std::vector<Missing> missing;  // lines whose file is neither in the pack nor on drive C:
    for (const Formation& f : formations) {
        const std::string formationName = Shown(FileName(members[f.member]));
        for (std::size_t k = 1; k < f.lines.size(); ++k) {
            if (std::any_of(f.lines[k].begin(), f.lines[k].end(), [](char c) { return c == 0x7F || (c >= 0 && c < 0x20); })) {
                out << "note: line " << k + 1 << " of " << formationName << " names " << Shown(Utf8(f.lines[k]))
                    << ", which holds a control character, as no name of a file on drive C: does\n";
                continue;
            }
            std::optional<std::string> place = LinePlace(f.lines[k]);
            if (!place) {
                out << "note: line " << k + 1 << " of " << formationName << " names " << Shown(Utf8(f.lines[k]))
                    << ", which is not on drive C:; edit the line to name the file on drive C:\n";
                continue;
            }
            const std::string wanted = AsciiUpper(LastOf(*place));
            std::vector<std::size_t> candidates;
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].problem.empty() && i != f.member && AsciiUpper(FileName(members[i])) == wanted)
                    candidates.push_back(i);
            if (candidates.empty()) {
                if (!OnDrive(f.lines[k])) missing.push_back({&f, k + 1});
                continue;
            }
            // The member whose folders are most like the line's; the first of those.
            const std::size_t chosen = *std::max_element(candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
                return FoldersInCommon(members[a], *place) < FoldersInCommon(members[b], *place);
            });
            std::string others;
            for (std::size_t i : candidates)
                if (i != chosen && !SameFileBytes(members[i].staged, members[chosen].staged))
                    others += (others.empty() ? "" : ", ") + Shown(members[i].name);
            if (!others.empty())
                out << "note: line " << k + 1 << " of " << formationName << " names " << Shown(LastOf(*place))
                    << ", which several members of the pack are: " << Shown(members[chosen].name)
                    << " is taken for it (its folders are most like the line's), not " << others << "\n";
            addPlace(chosen, *place, "line " + std::to_string(k + 1) + " of " + formationName);
        }
        addPlace(f.member, Join(f.home, AsciiUpper(FileName(members[f.member]))), "a formation file");
    }
    const std::string home = formations.front().home;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].problem.empty() && !named[i])
            addPlace(i, Join(home, AsciiUpper(FileName(members[i]))),
                     "beside " + Shown(FileName(members[formations.front().member])));

    for (const Place& p : places)
        if (NamesImportersFile(p.dos))
            return nothingWritten(Shown(p.dos) + " lies where the importer keeps its own files (names that begin " +
                                  "with .ZANTO-IMPORT), which a later import would remove");

    // What is there already, where the folder of a place exists; no folder is made yet.
    bool conflicts = false;
    for (Place& p : places) {
        if (!MapPlace(ParentOf(p.dos), drive::Use::Existing)) continue;
        std::optional<fs::path> host = MapPlace(p.dos, drive::Use::Create);
        if (!host) continue;
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(*host, ec);
        if (!fs::exists(status)) continue;
        if (fs::is_regular_file(status) && SameFileBytes(*host, members[p.member].staged)) {
            p.state = Place::Same;
            continue;
        }
        p.state = Place::Differs;
        if (!options.replace || fs::is_directory(status)) {
            conflicts = true;
            out.flush();
            err << "zanto: --import: " << Shown(p.dos) << " (" << Shown(host->string()) << ") is there already with other "
                << (fs::is_directory(status) ? "contents (a folder)" : "bytes") << " than " << Shown(members[p.member].name)
                << "\n";
        }
    }
    if (conflicts) {
        err << "zanto: --import: nothing was written; move those files away, or give --replace to replace them\n";
        return 1;
    }

    // The folders, and every place's host path inside drive C:; then the files, each renamed
    // from the staging folder, or every step taken back.
    Undo undo;
    auto takeBack = [&](const std::string& why) {
        undo.TakeBack();
        return nothingWritten(why);
    };
    std::map<std::string, bool> folders;  // upper-case DOS folders made or found, and whether inside drive C:
    for (Place& p : places) {
        const std::string folderDos = ParentOf(p.dos);
        auto known = folders.find(AsciiUpper(folderDos));
        if (known == folders.end()) {
            std::optional<fs::path> folderHost = MakeFolders(folderDos, undo, &error);
            if (!folderHost) return takeBack("the folder " + Shown(folderDos) + " " + error);
            RemoveDeadImportersFiles(*folderHost);
            known = folders.emplace(AsciiUpper(folderDos), OnDriveC(*folderHost)).first;
        }
        std::optional<fs::path> host = MapPlace(p.dos, drive::Use::Create);
        if (!host || !known->second)
            return takeBack(Shown(p.dos) + " cannot be made inside drive C: (" + host::DriveCFolder().string() + ")");
        p.host = *host;
    }
    // What the placing changes, kept with the staged files: a journal that the next import
    // takes back should this one not see the end of it.
    std::vector<JournalEntry> journal;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Place& p = places[i];
        if (p.state == Place::Same) continue;
        journal.push_back({members[p.member].staged.filename().string(),
                           p.state == Place::Differs ? "r" + std::to_string(i) : "", p.host});
    }
    if (std::optional<std::string> why = WriteJournal(staging.path(), journal))
        return takeBack("the journal of the import cannot be written in " + Shown(staging.path().string()) + ": " + *why);
    if (std::optional<std::string> why = SyncDrive(staging.path()))
        return takeBack("the staged files cannot be written to the disk: " + *why);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Place& p = places[i];
        if (p.state == Place::Same) continue;
        if (p.state == Place::Differs) {
            const fs::path kept = staging.path() / ("r" + std::to_string(i));
            if (::rename(p.host.c_str(), kept.c_str()) != 0)
                return takeBack("cannot move " + Shown(p.host.string()) + " aside: " + std::strerror(errno));
            undo.replaced.emplace_back(p.host, kept);
        }
        if (::rename(members[p.member].staged.c_str(), p.host.c_str()) != 0)
            return takeBack("cannot put " + Shown(p.dos) + " in place (" + Shown(p.host.string()) + "): " + std::strerror(errno));
        undo.placed.push_back(p.host);
    }
    // Placed: the journal goes with the same sync as the renames, so that a stop after it
    // never takes back a finished import.
    std::error_code ec;
    if (!fs::remove(staging.path() / kJournalName, ec))
        return takeBack("the journal of the import cannot be removed: " + ec.message());
    if (std::optional<std::string> why = SyncDrive(staging.path()))
        return takeBack("the files put in place cannot be written to the disk: " + *why);
    for (const Place& p : places) {
        const Member& m = members[p.member];
        out << Shown(p.dos) << " <- " << Shown(m.name) << ": "
            << (p.state == Place::Same ? "unchanged, the same bytes" : p.state == Place::Differs ? "replaced" : "new")
            << ", " << m.size << " bytes (" << p.why << ")\n";
    }
    bool complete = missing.empty();
    for (const Member& m : members) {
        if (m.problem.empty()) continue;
        out << "not imported: " << Shown(m.name) << ": " << Shown(m.problem) << "\n";
        complete = false;
    }
    for (const Missing& gap : missing)
        out << "missing: line " << gap.line << " of " << Shown(FileName(members[gap.formation->member])) << " names "
            << Shown(Utf8(gap.formation->lines[gap.line - 1])) << ", which is neither in the pack nor on drive C:\n";
    for (const Formation& f : formations) {
        const std::string dos = Join(f.home, AsciiUpper(FileName(members[f.member])));
        out << "formation " << Shown(dos) << ": " << (f.lines.empty() ? "(no title)" : Shown(Utf8(f.lines[0]))) << "\n";
    }
    if (selected) {
        const std::string dos = Join(selected->home, AsciiUpper(FileName(members[selected->member])));
        std::optional<std::string> cp932 = drive::Cp932(dos);
        if (!cp932 || cp932->size() > 259 || !WriteFormationSetting(cp932->c_str())) {
            out.flush();
            err << "zanto: --select: control.ini cannot be written\n";
            return 1;
        }
        out << "selected " << Shown(dos) << " in control.ini\n";
        for (const Missing& gap : missing) {
            if (gap.formation != selected) continue;
            out.flush();
            err << "zanto: --select: the formation falls back when it runs: line " << gap.line << "'s file is missing, so "
                << Fallback(gap.line) << "\n";
        }
    }
    return complete ? 0 : 1;
}

}  // namespace zanto::app
