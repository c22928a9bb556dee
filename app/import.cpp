// zanto --import: a formation pack into drive C:.
//
// The pack is read whole into memory first (an LZH or ZIP archive through libarchive, or a
// folder), each member's name decoded from CP932 and checked (pack_names.h). Its formation
// files (.ZND, and .DAT files that read as formations) are read by the saver's own line rules,
// and each member goes where a formation line names it: a line's full DOS path, matched by its
// file name without regard to case. The formation file itself goes to the folder its lines
// name (the first line with a folder on drive C:), as do the members no line names; without
// such a line, to the formation folder C:\WINDOWS\ZANTO. Folders on the way are made in lower
// case where missing.
//
// Nothing is written until every place is known: a file of the same name and other bytes
// stops the import (unless --replace), and so does any place that is not inside drive C:. Each
// file is written to a new temporary file beside its place and renamed over it, so a link at
// the place is replaced, never followed.
#include "app/import.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/archive_library.h"
#include "app/pack_names.h"
#include "app/tool_session.h"
#include "common/cp932.h"
#include "kernel/dospath.h"
#include "saver/zanto.h"

namespace zanto::app {

using namespace win16;

namespace {
namespace fs = std::filesystem;

// Far above any pack of the era (a formation of 100 cars of 100 x 30 at 24 bits is under 1 MB),
// so that a damaged or hostile archive cannot fill the memory.
constexpr std::size_t kMaxMember = 16u << 20;
constexpr std::size_t kMaxPack = 64u << 20;
constexpr const char* kFormationFolder = "C:\\WINDOWS\\ZANTO";

struct Member {
    std::string name;                // as the pack names it, in UTF-8 (for the report)
    std::vector<std::string> parts;  // the folders and the file name, UTF-8
    std::string bytes;
    std::string problem;  // why it is not imported; empty when it is
};

const std::string& FileName(const Member& m) { return m.parts.back(); }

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

// Names the member and checks where it leads; sets its problem when it cannot be imported.
void NameMember(Member& m, std::string_view bytes, NameCoding coding) {
    std::string why;
    std::optional<std::string> utf8 = DecodeMemberName(bytes, coding, &why);
    if (!utf8) {
        m.name = win16::Cp932ToUtf8(bytes);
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

// An archive's members. The names are handed over as libarchive reads them from ISO-8859-1,
// which gives every byte as the character of the same value: so the archive's own bytes come
// back whole, to be decoded here as CP932. A name that libarchive gives with characters above
// U+00FF was marked as Unicode by the archive (the UTF-8 flag or the Unicode path field of ZIP).
bool ReadArchive(const fs::path& file, std::vector<Member>& members, std::string* error) {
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
    locale_t before = uselocale(utf8);
    archive* a = lib->read_new();
    lib->read_support_format_lha(a);
    lib->read_support_format_zip(a);
    lib->read_set_options(a, "hdrcharset=ISO-8859-1");
    bool ok = true;
    std::size_t total = 0;
    if (lib->read_open_filename(a, file.c_str(), 16384) != ARCHIVE_OK) {
        *error = "not an LZH or ZIP archive: " + std::string(lib->error_string(a) ? lib->error_string(a) : "");
        ok = false;
    }
    archive_entry* entry = nullptr;
    while (ok) {
        int r = lib->read_next_header(a, &entry);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) {
            *error = "the archive cannot be read on: " +
                     std::string(lib->error_string(a) ? lib->error_string(a) : "damaged");
            ok = false;
            break;
        }
        if (lib->entry_filetype(entry) == AE_IFDIR) continue;
        Member m;
        const wchar_t* wide = lib->entry_pathname_w(entry);
        if (!wide) {
            m.name = "(a member without a readable name)";
            m.problem = "its name cannot be read";
        } else {
            std::string raw;
            bool unicode = false;
            for (const wchar_t* w = wide; *w; ++w) {
                if (static_cast<std::uint32_t>(*w) > 0xFF) unicode = true;
                raw += static_cast<char>(static_cast<std::uint32_t>(*w) & 0xFF);
            }
            if (unicode)
                NameMember(m, WideToUtf8(wide), NameCoding::Utf8);
            else
                NameMember(m, raw, NameCoding::Cp932);
        }
        if (m.problem.empty()) {
            if (lib->entry_hardlink(entry))
                m.problem = "a link to another member: links are not imported";
            else if (lib->entry_filetype(entry) == AE_IFLNK)
                m.problem = "a symbolic link: links are not imported";
            else if (lib->entry_filetype(entry) != AE_IFREG)
                m.problem = "not a plain file";
        }
        if (m.problem.empty()) {
            char buffer[16384];
            la_ssize_t n;
            while ((n = lib->read_data(a, buffer, sizeof buffer)) > 0) {
                if (m.bytes.size() + static_cast<std::size_t>(n) > kMaxMember ||
                    total + static_cast<std::size_t>(n) > kMaxPack) {
                    m.problem = "larger than a formation pack's file can be (16 MB, 64 MB in all)";
                    break;
                }
                m.bytes.append(buffer, static_cast<std::size_t>(n));
                total += static_cast<std::size_t>(n);
            }
            if (n < 0) {
                m.problem = lib->error_string(a) ? lib->error_string(a) : "its data cannot be read";
                if (m.problem.find("compression method") != std::string::npos)
                    m.problem += " (the archive library unpacks -lh0- and -lh5- to -lh7-: unpack the archive with "
                                 "an archiver that knows the method, such as lhasa's `lha x`, and import the folder)";
            }
            if (!m.problem.empty()) {
                total -= m.bytes.size();
                m.bytes.clear();
            }
        }
        members.push_back(std::move(m));
    }
    lib->read_free(a);
    uselocale(before);
    freelocale(utf8);
    return ok;
}

// A folder's files, the links among them not followed.
bool ReadFolder(const fs::path& folder, std::vector<Member>& members, std::string* error) {
    std::error_code ec;
    std::size_t total = 0;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) continue;
        files.push_back(it->path());
    }
    if (ec) {
        *error = "the folder cannot be read: " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        Member m;
        NameMember(m, path.lexically_relative(folder).string(), NameCoding::Host);
        const fs::file_status status = fs::symlink_status(path, ec);
        if (m.problem.empty()) {
            if (fs::is_symlink(status))
                m.problem = "a symbolic link: links are not imported";
            else if (!fs::is_regular_file(status))
                m.problem = "not a plain file";
        }
        if (m.problem.empty()) {
            const std::uintmax_t size = fs::file_size(path, ec);
            if (ec || size > kMaxMember || total + size > kMaxPack) {
                m.problem = "larger than a formation pack's file can be (16 MB, 64 MB in all)";
            } else {
                std::ifstream in(path, std::ios::binary);
                m.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                if (!in && !in.eof()) m.problem = "cannot be read";
                total += m.bytes.size();
            }
        }
        members.push_back(std::move(m));
    }
    return true;
}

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
    std::optional<std::string> full = win16::kernel::FullDosPath(line);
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

// Reads the formation members by the saver's line rules, from copies in a private folder.
std::vector<Formation> ReadFormations(const std::vector<Member>& members, std::string* error) {
    std::vector<Formation> formations;
    std::error_code ec;
    std::string templ = (fs::temp_directory_path(ec) / "zanto-import-XXXXXX").string();
    char* dir = ec ? nullptr : ::mkdtemp(templ.data());
    if (!dir) {
        *error = "no temporary folder for reading the formation files";
        return formations;
    }
    const fs::path staging = dir;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        if (!m.problem.empty()) continue;
        const bool znd = EndsWith(FileName(m), ".ZND"), dat = EndsWith(FileName(m), ".DAT");
        if (!znd && !dat) continue;
        const fs::path copy = staging / ("f" + std::to_string(i));
        {
            std::ofstream out(copy, std::ios::binary);
            out.write(m.bytes.data(), static_cast<std::streamsize>(m.bytes.size()));
        }
        std::optional<std::string> name = win16::Utf8ToCp932(copy.string());
        static char lines[MAX_LINES][260];
        SHORT n = name ? ReadFormationLines(name->c_str(), lines, MAX_LINES) : -1;
        if (n < 0) continue;
        // A .DAT file is a formation when its third line names a bitmap.
        if (dat && (n < 3 || !EndsWith(AsciiUpper(lines[2]), ".BMP"))) continue;
        Formation f{i, {}, kFormationFolder};
        for (SHORT k = 0; k < n; ++k) f.lines.emplace_back(lines[k]);
        for (std::size_t k = 1; k < f.lines.size(); ++k) {
            if (win16::kernel::IsBareName(f.lines[k])) continue;
            if (std::optional<std::string> place = LinePlace(f.lines[k])) {
                f.home = ParentOf(*place);
                break;
            }
        }
        formations.push_back(std::move(f));
    }
    fs::remove_all(staging, ec);
    return formations;
}

// Makes the folders of a DOS folder path (UTF-8) on drive C: where they are missing, each in
// lower case, and gives its host path; nothing when it cannot be made.
std::optional<fs::path> MakeFolders(const std::string& folder) {
    std::optional<std::string> cp932 = win16::Utf8ToCp932(folder);
    if (!cp932) return std::nullopt;
    std::vector<std::string> prefixes;
    for (std::size_t i = 3; i <= cp932->size(); ++i) {
        if (i == cp932->size() || (*cp932)[i] == '\\') prefixes.push_back(cp932->substr(0, i));
        if (i < cp932->size() && win16::IsCp932Lead(static_cast<std::uint8_t>((*cp932)[i]))) ++i;
    }
    for (const std::string& prefix : prefixes) {
        if (win16::kernel::MapDosPath(prefix, win16::kernel::PathUse::Existing)) continue;
        std::optional<fs::path> host = win16::kernel::MapDosPath(prefix, win16::kernel::PathUse::Create);
        std::error_code ec;
        if (!host || !fs::create_directory(*host, ec)) return std::nullopt;
    }
    return win16::kernel::MapDosPath(prefixes.empty() ? *cp932 : prefixes.back(), win16::kernel::PathUse::Existing);
}

// Whether `host` lies inside drive C:, links of the host resolved.
bool InsideDriveC(const fs::path& host) {
    std::error_code ec1, ec2;
    const fs::path root = fs::weakly_canonical(win16::kernel::DriveRoot(), ec1);
    const fs::path place = fs::weakly_canonical(host, ec2);
    if (ec1 || ec2) return false;
    auto r = root.begin(), p = place.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == place.end() || *r != *p) return false;
    return p != place.end();
}

bool SameBytes(const fs::path& host, const std::string& bytes) {
    std::ifstream in(host, std::ios::binary);
    std::string have((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return have == bytes;
}

// Writes the bytes beside the place and renames them over it.
bool WritePlace(const fs::path& host, const std::string& bytes, std::string* error) {
    std::string temp = (host.parent_path() / ".zanto-import-XXXXXX").string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        *error = "cannot write in " + host.parent_path().string();
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::fchmod(fd, 0644);
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), host.c_str()) != 0) {
        ::unlink(temp.c_str());
        *error = "cannot write " + host.string();
        return false;
    }
    return true;
}

}  // namespace

int RunImport(const Options& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const fs::path source = *options.importFrom;
    std::error_code ec;
    const bool folder = fs::is_directory(source, ec);
    if (!folder && !fs::is_regular_file(source, ec)) {
        err << "zanto: --import: " << source.string() << ": no such archive or folder\n";
        return 2;
    }
    std::vector<Member> members;
    if (!(folder ? ReadFolder(source, members, &error) : ReadArchive(source, members, &error))) {
        err << "zanto: --import: " << source.string() << ": " << error << "; nothing was written\n";
        return 1;
    }

    const fs::path driveC = options.root ? *options.root : DefaultDriveC();
    if (!StartToolSession(driveC, &error)) {
        err << "zanto: " << error << "\n";
        return 2;
    }
    struct End {
        ~End() { EndToolSession(); }
    } end;

    std::vector<Formation> formations = ReadFormations(members, &error);
    if (!error.empty()) {
        err << "zanto: --import: " << error << "; nothing was written\n";
        return 1;
    }
    if (formations.empty()) {
        for (const Member& m : members)
            out << "in the pack: " << m.name << (m.problem.empty() ? "" : " (" + m.problem + ")") << "\n";
        err << "zanto: --import: " << source.string()
            << " holds no formation file (.ZND, or a .DAT naming bitmaps); nothing was written\n";
        return 1;
    }

    // Which formation --select makes current.
    const Formation* selected = nullptr;
    if (options.select) {
        for (const Formation& f : formations)
            if (!options.selectName || AsciiUpper(FileName(members[f.member])) == AsciiUpper(*options.selectName) ||
                AsciiUpper(members[f.member].name) == AsciiUpper(*options.selectName)) {
                if (selected && !options.selectName) {
                    err << "zanto: --select: the pack holds several formation files; name one with --select=NAME:";
                    for (const Formation& g : formations) err << " " << FileName(members[g.member]);
                    err << "\n";
                    return 2;
                }
                if (!selected) selected = &f;
            }
        if (!selected) {
            err << "zanto: --select=" << *options.selectName << ": no such formation file in the pack\n";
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
            if (places[it->second].member != member && members[places[it->second].member].bytes != members[member].bytes &&
                members[member].problem.empty())
                members[member].problem = dos + " is taken by " + members[places[it->second].member].name;
            return;
        }
        taken.emplace(key, places.size());
        places.push_back({member, dos, why, {}});
        named[member] = true;
    };
    for (const Formation& f : formations) {
        const std::string formationName = FileName(members[f.member]);
        for (std::size_t k = 1; k < f.lines.size(); ++k) {
            std::optional<std::string> place = LinePlace(f.lines[k]);
            if (!place) {
                out << "note: line " << k + 1 << " of " << formationName << " names " << Utf8(f.lines[k])
                    << ", which is not on drive C:; edit the line to name the file on drive C:\n";
                continue;
            }
            const std::string wanted = AsciiUpper(LastOf(*place));
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (!members[i].problem.empty() || i == f.member) continue;
                if (AsciiUpper(FileName(members[i])) != wanted) continue;
                addPlace(i, *place, "line " + std::to_string(k + 1) + " of " + formationName);
                break;
            }
        }
        addPlace(f.member, Join(f.home, AsciiUpper(FileName(members[f.member]))), "a formation file");
    }
    const std::string home = formations.front().home;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].problem.empty() && !named[i]) addPlace(i, Join(home, AsciiUpper(FileName(members[i]))), "beside " + FileName(members[formations.front().member]));

    // What is there already, where the folder of a place exists; no folder is made yet.
    bool conflicts = false;
    auto mapPlace = [&](const std::string& dos, win16::kernel::PathUse use) -> std::optional<fs::path> {
        std::optional<std::string> cp932 = win16::Utf8ToCp932(dos);
        return cp932 ? win16::kernel::MapDosPath(*cp932, use) : std::nullopt;
    };
    for (Place& p : places) {
        if (!mapPlace(ParentOf(p.dos), win16::kernel::PathUse::Existing)) continue;
        std::optional<fs::path> host = mapPlace(p.dos, win16::kernel::PathUse::Create);
        if (!host) continue;
        const fs::file_status status = fs::symlink_status(*host, ec);
        if (!fs::exists(status)) continue;
        if (fs::is_regular_file(status) && SameBytes(*host, members[p.member].bytes)) {
            p.state = Place::Same;
            continue;
        }
        p.state = Place::Differs;
        if (!options.replace || fs::is_directory(status)) {
            conflicts = true;
            err << "zanto: --import: " << p.dos << " (" << host->string() << ") is there already with other "
                << (fs::is_directory(status) ? "contents (a folder)" : "bytes") << " than " << members[p.member].name
                << "\n";
        }
    }
    if (conflicts) {
        err << "zanto: --import: nothing was written; move those files away, or give --replace to replace them\n";
        return 1;
    }

    // The folders, and every place's host path inside drive C:, before any file is written.
    for (Place& p : places) {
        std::optional<fs::path> host =
            MakeFolders(ParentOf(p.dos)) ? mapPlace(p.dos, win16::kernel::PathUse::Create) : std::nullopt;
        if (!host || !InsideDriveC(*host)) {
            err << "zanto: --import: " << p.dos << " cannot be made inside drive C: ("
                << win16::kernel::DriveRoot().string() << "); no file was written\n";
            return 1;
        }
        p.host = *host;
    }

    // Writing.
    for (const Place& p : places) {
        const Member& m = members[p.member];
        if (p.state != Place::Same && !WritePlace(p.host, m.bytes, &error)) {
            err << "zanto: --import: " << error << "\n";
            return 1;
        }
        out << p.dos << " <- " << m.name << ": "
            << (p.state == Place::Same ? "unchanged, the same bytes" : p.state == Place::Differs ? "replaced" : "new")
            << ", " << m.bytes.size() << " bytes (" << p.why << ")\n";
    }
    bool complete = true;
    for (const Member& m : members) {
        if (m.problem.empty()) continue;
        out << "not imported: " << m.name << ": " << m.problem << "\n";
        complete = false;
    }
    for (const Formation& f : formations) {
        const std::string dos = Join(f.home, AsciiUpper(FileName(members[f.member])));
        out << "formation " << dos << ": " << (f.lines.empty() ? "(no title)" : Utf8(f.lines[0])) << "\n";
    }
    if (selected) {
        const std::string dos = Join(selected->home, AsciiUpper(FileName(members[selected->member])));
        std::optional<std::string> cp932 = win16::Utf8ToCp932(dos);
        if (!cp932 || cp932->size() > 259 || !WritePrivateProfileString(szAppName, szZNDName, cp932->c_str(), szIniFile)) {
            err << "zanto: --select: control.ini cannot be written\n";
            return 1;
        }
        out << "selected " << dos << " in control.ini\n";
    }
    return complete ? 0 : 1;
}

}  // namespace zanto::app
