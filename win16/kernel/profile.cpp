// Profile files: the byte-level reader and editor (see profile.h), then the three KERNEL
// functions over the files of drive C:.
#include "kernel/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "host/platform.h"
#include "host/reset.h"
#include "common/cp932.h"
#include "kernel/dospath.h"
#include "kernel/profile_file.h"
#include "kernel/profile_override.h"
#include "kernel/profile_stream.h"
#include "kernel/write_failures.h"
#include "win16/kernel.h"
#include "win16/user.h"

namespace win16::kernel::profile {
namespace {

// The index just past the character at `i`: a lead byte takes the byte after it with it.
std::size_t NextChar(std::string_view text, std::size_t i) {
    const bool pair = IsCp932Lead(static_cast<std::uint8_t>(text[i])) && i + 1 < text.size();
    return i + (pair ? 2 : 1);
}

// A name in the form that NamesEqual compares, for sets of names.
std::string FoldName(std::string_view name) { return Cp932AsciiLowerCopy(name); }

enum class LineKind { Blank, Comment, Header, Entry, Other };

struct Line {
    std::size_t begin = 0;  // first byte of the line
    std::size_t end = 0;    // just before its line break
    std::size_t next = 0;   // first byte of the next line
    LineKind kind = LineKind::Other;
    std::string_view name;        // the section of a header, the key of an entry
    std::string_view value;       // an entry's value, trimmed, quotes still on
    std::size_t valueField = 0;   // where an entry's value starts, after "=" and its blanks
};

Line ParseLine(std::string_view file, std::size_t begin, std::size_t end, std::size_t next) {
    Line line;
    line.begin = begin;
    line.end = end;
    line.next = next;
    std::string_view raw = file.substr(begin, end - begin);
    raw = raw.substr(0, raw.find('\0'));
    std::size_t indent = 0;
    while (indent < raw.size() && IsTrimByte(static_cast<unsigned char>(raw[indent]))) ++indent;
    const std::string_view text = Trim(raw);

    if (text.empty()) {
        line.kind = LineKind::Blank;
        return line;
    }
    if (text.front() == ';') {
        line.kind = LineKind::Comment;
        return line;
    }
    if (text.front() == '[') {
        std::size_t close = std::string_view::npos;
        for (std::size_t i = 0; i < text.size(); i = NextChar(text, i)) {
            if (text[i] == ']') close = i;
        }
        if (close != std::string_view::npos) {
            line.kind = LineKind::Header;
            line.name = Trim(text.substr(1, close - 1));
            return line;
        }
    }
    std::size_t equals = 0;
    while (equals < text.size() && text[equals] != '=') equals = NextChar(text, equals);
    if (equals == text.size()) return line;
    line.name = Trim(text.substr(0, equals));
    if (line.name.empty()) return line;

    line.kind = LineKind::Entry;
    line.value = Trim(text.substr(equals + 1));
    std::size_t field = indent + equals + 1;
    while (field < raw.size() && IsTrimByte(static_cast<unsigned char>(raw[field]))) ++field;
    // An empty value is replaced right after "=", so trailing blanks do not stay in front.
    line.valueField = begin + (field < raw.size() ? field : indent + equals + 1);
    return line;
}

struct Section {
    std::size_t header = 0;   // index of the header line
    std::size_t endLine = 0;  // index of the line after the section's last
};

class Document {
public:
    explicit Document(std::string_view file) {
        for (std::size_t i = 0; i < file.size();) {
            const std::size_t end = std::min(file.find_first_of("\r\n", i), file.size());
            std::size_t next = end;
            if (end < file.size()) {
                next += (file[end] == '\r' && end + 1 < file.size() && file[end + 1] == '\n') ? 2 : 1;
            }
            lines_.push_back(ParseLine(file, i, end, next));
            if (lines_.back().kind == LineKind::Header) {
                if (!sections_.empty()) sections_.back().endLine = lines_.size() - 1;
                sections_.push_back({lines_.size() - 1, 0});
            }
            i = next;
        }
        if (!sections_.empty()) sections_.back().endLine = lines_.size();
    }

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Section>& sections() const { return sections_; }
    std::string_view nameOf(const Section& section) const { return lines_[section.header].name; }

    const Section* findSection(std::string_view name) const {
        for (const Section& section : sections_) {
            if (NamesEqual(nameOf(section), name)) return &section;
        }
        return nullptr;
    }

    const Line* findEntry(const Section& section, std::string_view key) const {
        for (std::size_t i = section.header + 1; i < section.endLine; ++i) {
            if (IsEntry(lines_[i], key)) return &lines_[i];
        }
        return nullptr;
    }

    static bool IsEntry(const Line& line, std::string_view key) {
        return line.kind == LineKind::Entry && NamesEqual(line.name, key);
    }

private:
    std::vector<Line> lines_;
    std::vector<Section> sections_;
};

bool IsWrappedInQuotes(std::string_view value) {
    return value.size() >= 2 && value.front() == value.back() &&
           (value.front() == '"' || value.front() == '\'');
}

std::string_view Unquote(std::string_view value) {
    return IsWrappedInQuotes(value) ? value.substr(1, value.size() - 2) : value;
}

// The value field that reads back as `value`.
std::string EncodeValue(std::string_view value) {
    const bool trimmed = !value.empty() && (IsTrimByte(static_cast<unsigned char>(value.front())) ||
                                            IsTrimByte(static_cast<unsigned char>(value.back())));
    if (trimmed || IsWrappedInQuotes(value)) return "\"" + std::string(value) + "\"";
    return std::string(value);
}

// The file's own line break: its first one, or CR LF when it has none.
std::string_view LineBreakOf(std::string_view file) {
    const std::size_t at = file.find_first_of("\r\n");
    if (at == std::string_view::npos) return "\r\n";
    if (file[at] == '\n') return "\n";
    return (at + 1 < file.size() && file[at + 1] == '\n') ? "\r\n" : "\r";
}

bool HoldsLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool EndsInLoneLeadByte(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t next = NextChar(text, i);
        if (next == text.size() && next - i == 1 &&
            IsCp932Lead(static_cast<std::uint8_t>(text[i]))) {
            return true;
        }
        i = next;
    }
    return false;
}

bool IsWritableSection(std::string_view section) {
    return !HoldsLineBreakOrNul(section) && !EndsInLoneLeadByte(section);
}

bool IsWritableKey(std::string_view key) {
    return !key.empty() && !HoldsLineBreakOrNul(key) && !EndsInLoneLeadByte(key) &&
           key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[';
}

// The file less the lines for which `drop` holds.
template <class Drop>
EditResult DropLines(std::string_view file, const Document& document, Drop drop) {
    std::string kept;
    kept.reserve(file.size());
    bool dropped = false;
    const auto& lines = document.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (drop(i)) {
            dropped = true;
        } else {
            kept.append(file.substr(lines[i].begin, lines[i].next - lines[i].begin));
        }
    }
    if (!dropped) return {};
    return {EditStatus::Changed, std::move(kept)};
}

}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsTrimByte(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsTrimByte(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

bool NamesEqual(std::string_view a, std::string_view b) { return Cp932SameIgnoringAsciiCase(a, b); }

std::optional<std::string> FindValue(std::string_view file, std::string_view section,
                                     std::string_view key) {
    const Document document(file);
    const Section* found = document.findSection(Trim(section));
    if (found == nullptr) return std::nullopt;
    const Line* entry = document.findEntry(*found, Trim(key));
    if (entry == nullptr) return std::nullopt;
    return std::string(Unquote(entry->value));
}

std::optional<std::vector<std::string>> ListKeys(std::string_view file, std::string_view section) {
    const Document document(file);
    const Section* found = document.findSection(Trim(section));
    if (found == nullptr) return std::nullopt;
    std::vector<std::string> keys;
    std::unordered_set<std::string> seen;
    for (std::size_t i = found->header + 1; i < found->endLine; ++i) {
        const Line& line = document.lines()[i];
        if (line.kind == LineKind::Entry && seen.insert(FoldName(line.name)).second) {
            keys.emplace_back(line.name);
        }
    }
    return keys;
}

std::vector<std::string> ListSections(std::string_view file) {
    const Document document(file);
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const Section& section : document.sections()) {
        if (seen.insert(FoldName(document.nameOf(section))).second) {
            names.emplace_back(document.nameOf(section));
        }
    }
    return names;
}

std::vector<SectionSpan> SectionSpans(std::string_view file) {
    const Document document(file);
    const auto& lines = document.lines();
    const auto& sections = document.sections();
    std::vector<SectionSpan> spans;
    const std::size_t firstHeader = sections.empty() ? file.size() : lines[sections[0].header].begin;
    if (firstHeader > 0) spans.push_back({std::nullopt, 0, firstHeader});
    for (const Section& section : sections) {
        const std::size_t end =
            section.endLine < lines.size() ? lines[section.endLine].begin : file.size();
        spans.push_back({std::string(document.nameOf(section)), lines[section.header].begin, end});
    }
    return spans;
}

std::uint16_t ParseNumber(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size() && IsTrimByte(static_cast<unsigned char>(value[i]))) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    std::uint16_t number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = static_cast<std::uint16_t>(number * 10 + (value[i] - '0'));
    }
    return negative ? static_cast<std::uint16_t>(-number) : number;
}

std::size_t WholeCharacterPrefix(std::string_view text, std::size_t limit) {
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t next = NextChar(text, length);
        if (next > limit) break;
        length = next;
    }
    return length;
}

std::size_t CopyText(std::string_view text, std::span<char> buffer) {
    if (buffer.empty()) return 0;
    const std::size_t length = WholeCharacterPrefix(text, buffer.size() - 1);
    // memmove: callers pass their buffer as the default text to keep what it holds.
    std::memmove(buffer.data(), text.data(), length);
    buffer[length] = '\0';
    return length;
}

std::size_t CopyList(std::span<const std::string> names, std::span<char> buffer) {
    if (buffer.empty()) return 0;
    std::size_t at = 0;  // at < buffer.size() throughout: the final zero always fits
    for (const std::string& name : names) {
        if (at + name.size() + 2 <= buffer.size()) {
            std::memcpy(buffer.data() + at, name.data(), name.size());
            at += name.size();
            buffer[at++] = '\0';
            continue;
        }
        const std::size_t room = buffer.size() - at >= 2 ? buffer.size() - at - 2 : 0;
        const std::size_t cut = WholeCharacterPrefix(name, room);
        if (cut > 0) {
            std::memcpy(buffer.data() + at, name.data(), cut);
            at += cut;
            buffer[at + 1] = '\0';
        }
        break;
    }
    buffer[at] = '\0';
    return at;
}

EditResult WriteValue(std::string_view file, std::string_view section, std::string_view key,
                      std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (!IsWritableSection(section) || !IsWritableKey(key) || HoldsLineBreakOrNul(value)) {
        return {EditStatus::Refused, {}};
    }
    const Document document(file);
    const std::string_view lineBreak = LineBreakOf(file);
    const std::string field = EncodeValue(value);
    std::string out;

    const Section* found = document.findSection(section);
    if (found == nullptr) {
        out.reserve(file.size() + section.size() + key.size() + field.size() + 8);
        out.append(file);
        if (!out.empty() && out.back() != '\r' && out.back() != '\n') out.append(lineBreak);
        out.append("[").append(section).append("]").append(lineBreak);
        out.append(key).append("=").append(field).append(lineBreak);
        return {EditStatus::Changed, std::move(out)};
    }

    if (const Line* entry = document.findEntry(*found, key)) {
        if (Unquote(entry->value) == value) return {};
        out.append(file.substr(0, entry->valueField)).append(field).append(file.substr(entry->end));
        return {EditStatus::Changed, std::move(out)};
    }

    const auto& lines = document.lines();
    std::size_t last = found->header;
    for (std::size_t i = found->header + 1; i < found->endLine; ++i) {
        if (lines[i].kind != LineKind::Blank && lines[i].kind != LineKind::Comment) last = i;
    }
    const Line& after = lines[last];
    out.append(file.substr(0, after.next));
    if (after.next == after.end) out.append(lineBreak);  // the file's last line, unbroken
    out.append(key).append("=").append(field).append(lineBreak);
    out.append(file.substr(after.next));
    return {EditStatus::Changed, std::move(out)};
}

EditResult DeleteKey(std::string_view file, std::string_view section, std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    if (!IsWritableSection(section) || !IsWritableKey(key)) return {EditStatus::Refused, {}};
    const Document document(file);
    const Section* found = document.findSection(section);
    if (found == nullptr) return {};
    return DropLines(file, document, [&](std::size_t i) {
        return i > found->header && i < found->endLine &&
               Document::IsEntry(document.lines()[i], key);
    });
}

EditResult DeleteSection(std::string_view file, std::string_view section) {
    section = Trim(section);
    if (!IsWritableSection(section)) return {EditStatus::Refused, {}};
    const Document document(file);
    // Each line's section, so that every copy of the named one goes.
    std::vector<bool> inNamed(document.lines().size(), false);
    for (const Section& each : document.sections()) {
        if (!NamesEqual(document.nameOf(each), section)) continue;
        for (std::size_t i = each.header; i < each.endLine; ++i) inNamed[i] = true;
    }
    return DropLines(file, document, [&](std::size_t i) { return inNamed[i]; });
}

// ---- Files too large to keep ----------------------------------------------------------------

namespace {

// A streamed line parsed as a line of a whole file: its offsets are the file's.
Line ParseStreamed(const StreamLine& streamed) {
    Line line = ParseLine(streamed.text, 0, streamed.text.size(), streamed.text.size());
    line.begin = streamed.begin;
    line.end = streamed.end;
    line.next = streamed.next;
    line.valueField = streamed.begin + line.valueField;
    return line;
}

// A line taken as none that matters (no header): only its place.
Line Unparsed(const StreamLine& streamed) {
    Line line;
    line.begin = streamed.begin;
    line.end = streamed.end;
    line.next = streamed.next;
    return line;
}

// Whether the line can be a header: its first byte after blanks is "[". Every other line of a
// section that is not looked into needs no parsing.
bool MayBeHeader(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsTrimByte(static_cast<unsigned char>(text[i]))) ++i;
    return i < text.size() && text[i] == '[';
}

// Walks the lines of `fd`, telling `visit` each line's parse and whether it lies in the first
// copy of `section` (header included); other lines are parsed only as far as headers need.
// `visit` returns false to stop. False on a read error.
template <class Visit>
bool WalkSection(int fd, std::string_view section, Visit visit, LineReader* reader = nullptr) {
    ::lseek(fd, 0, SEEK_SET);
    LineReader own(fd);
    LineReader& lines = reader ? *reader : own;
    enum { Before, Inside, After } where = Before;
    StreamLine streamed;
    while (lines.next(streamed)) {
        Line line;
        bool parsed = false;
        if (MayBeHeader(streamed.text)) {
            line = ParseStreamed(streamed);
            parsed = true;
            if (line.kind == LineKind::Header) {
                if (where == Inside) where = After;
                if (where == Before && NamesEqual(line.name, section)) where = Inside;
            }
        }
        if (where == Inside && !parsed) line = ParseStreamed(streamed);
        if (!parsed && where != Inside) line = Unparsed(streamed);
        if (!visit(line, where == Inside)) break;
    }
    return !lines.failed();
}

bool WriteAllTo(ByteSink write, void* context, std::string_view bytes) {
    return bytes.empty() || write(context, bytes);
}

// Copies the bytes [from, to) of `fd` to `write`, leaving the descriptor's position alone.
bool CopyRange(int fd, std::uint64_t from, std::uint64_t to, ByteSink write, void* context) {
    std::vector<char> chunk(static_cast<std::size_t>(std::min<std::uint64_t>(256 * 1024, to > from ? to - from : 0)));
    while (from < to) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), to - from));
        const ssize_t got = ::pread(fd, chunk.data(), want, static_cast<off_t>(from));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        if (!write(context, std::string_view(chunk.data(), static_cast<std::size_t>(got)))) return false;
        from += static_cast<std::uint64_t>(got);
    }
    return true;
}

// The file's own line break: its first one, or CR LF when it has none.
std::string FirstLineBreak(int fd) {
    ::lseek(fd, 0, SEEK_SET);
    LineReader lines(fd);
    StreamLine streamed;
    while (lines.firstBreak().empty() && lines.next(streamed)) {
    }
    return lines.firstBreak().empty() ? "\r\n" : std::string(lines.firstBreak());
}

std::uint64_t FileSize(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

}  // namespace

StreamedValue StreamFindValue(int fd, std::string_view section, std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    StreamedValue result;
    result.failed = !WalkSection(fd, section, [&](const Line& line, bool inside) {
        if (!inside) return true;
        if (Document::IsEntry(line, key)) {
            result.value = std::string(Unquote(line.value));
            return false;
        }
        return true;
    });
    return result;
}

StreamedSection StreamReadSection(int fd, std::string_view section, std::size_t limit) {
    section = Trim(section);
    StreamedSection result;
    std::unordered_set<std::string> seen;
    std::size_t bytes = 0;
    result.failed = !WalkSection(fd, section, [&](const Line& line, bool inside) {
        if (!inside) return !result.found;
        result.found = true;
        if (line.kind != LineKind::Entry || !seen.insert(FoldName(line.name)).second) return true;
        bytes += line.name.size() + line.value.size();
        if (bytes > limit) {
            result.complete = false;
            result.entries.clear();
            return false;
        }
        result.entries.emplace_back(line.name, Unquote(line.value));
        return true;
    });
    return result;
}

StreamedList StreamListNames(int fd, const std::string_view* section, std::size_t limit) {
    StreamedList result;
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    std::size_t bytes = 0;
    bool found = section == nullptr;
    const std::string_view wanted = section ? Trim(*section) : std::string_view();
    auto add = [&](std::string_view name) {
        if (!seen.insert(FoldName(name)).second) return true;
        names.emplace_back(name);
        bytes += name.size() + 1;
        return bytes + 1 <= limit;  // one more name is taken past the limit, for CopyList to cut
    };
    result.failed = !WalkSection(fd, wanted, [&](const Line& line, bool inside) {
        if (section == nullptr) return line.kind != LineKind::Header || add(line.name);
        if (!inside) return !found;  // past the section: done
        found = true;
        return line.kind != LineKind::Entry || add(line.name);
    });
    if (found) result.names = std::move(names);
    return result;
}

StreamedEdit StreamEdit(int in, std::string_view section, const std::string_view* key,
                        const std::string_view* value, ByteSink write, void* context) {
    StreamedEdit result;
    section = Trim(section);
    const std::string_view name = key ? Trim(*key) : std::string_view();
    if (!IsWritableSection(section) || (key && !IsWritableKey(name)) || (value && HoldsLineBreakOrNul(*value))) {
        result.status = EditStatus::Refused;
        return result;
    }
    const std::uint64_t size = FileSize(in);

    if (!value) {
        // Deleting: every line of the key in the first copy, or of every copy of the section,
        // goes; one pass decides line by line and copies the runs of lines that stay.
        ::lseek(in, 0, SEEK_SET);
        LineReader lines(in);
        StreamLine streamed;
        bool inNamed = false, inFirst = false, seenFirst = false, dropped = false;
        std::uint64_t keptFrom = 0;
        while (lines.next(streamed)) {
            Line line = MayBeHeader(streamed.text) ? ParseStreamed(streamed) : Unparsed(streamed);
            if (line.kind == LineKind::Header) {
                inNamed = NamesEqual(line.name, section);
                inFirst = inNamed && !seenFirst;
                if (inNamed) seenFirst = true;
            }
            bool drop = inNamed;
            if (key) {
                if (inFirst && line.kind != LineKind::Header) line = ParseStreamed(streamed);
                drop = inFirst && line.kind == LineKind::Entry && NamesEqual(line.name, name);
            }
            if (!drop) continue;
            if (!CopyRange(in, keptFrom, streamed.begin, write, context)) {
                result.failed = true;
                return result;
            }
            keptFrom = streamed.next;
            dropped = true;
        }
        if (lines.failed() || (dropped && !CopyRange(in, keptFrom, size, write, context))) result.failed = true;
        if (dropped) result.status = EditStatus::Changed;
        return result;
    }

    // Writing a value: the first pass finds where the new text goes, the second copies the file
    // around it.
    const std::string field = EncodeValue(*value);
    bool sectionFound = false, unchanged = false;
    std::uint64_t cutFrom = size, cutTo = size;  // the bytes replaced
    std::string insert;
    std::uint64_t lastNext = 0, lastEnd = 0;
    bool entryFound = false;
    const bool walked = WalkSection(
        in, section,
        [&](const Line& line, bool inside) {
            if (!inside) return !sectionFound;
            if (line.kind == LineKind::Header) {
                sectionFound = true;
                lastNext = line.next;
                lastEnd = line.end;
                return true;
            }
            if (Document::IsEntry(line, name)) {
                entryFound = true;
                unchanged = Unquote(line.value) == *value;
                cutFrom = line.valueField;
                cutTo = line.end;
                return false;
            }
            if (line.kind != LineKind::Blank && line.kind != LineKind::Comment) {
                lastNext = line.next;
                lastEnd = line.end;
            }
            return true;
        });
    if (!walked) {
        result.failed = true;
        return result;
    }
    if (unchanged) return result;
    const std::string lineBreak = FirstLineBreak(in);
    if (entryFound) {
        insert = field;
    } else if (sectionFound) {
        cutFrom = cutTo = lastNext;
        if (lastNext == lastEnd) insert.append(lineBreak);  // the file's last line, unbroken
        insert.append(name).append("=").append(field).append(lineBreak);
    } else {
        cutFrom = cutTo = size;
        bool broken = true;
        if (size > 0) {
            char last = 0;
            broken = ::pread(in, &last, 1, static_cast<off_t>(size - 1)) == 1 && (last == '\r' || last == '\n');
        }
        if (size > 0 && !broken) insert.append(lineBreak);
        insert.append("[").append(section).append("]").append(lineBreak);
        insert.append(name).append("=").append(field).append(lineBreak);
    }
    result.status = EditStatus::Changed;
    if (!CopyRange(in, 0, cutFrom, write, context) || !WriteAllTo(write, context, insert) ||
        !CopyRange(in, cutTo, size, write, context)) {
        result.failed = true;
    }
    return result;
}

}  // namespace win16::kernel::profile

// ---- The KERNEL functions over files -------------------------------------------------------

namespace win16 {
namespace {

namespace fs = std::filesystem;
using kernel::PathUse;
using kernel::profile::FileBytes;
using kernel::profile::FileStatus;

// The host path of a profile file: a bare name is in the Windows folder, anything else is a
// DOS path.
std::optional<fs::path> ProfilePath(LPCSTR fileName, PathUse use) {
    if (fileName == nullptr || *fileName == '\0') return std::nullopt;
    const std::string_view name(fileName);
    if (name.find_first_of("\\/:") != std::string_view::npos) return kernel::MapDosPath(name, use);
    std::optional<std::string> windows = kernel::HostToDosPath(kernel::WindowsDirHost());
    if (!windows) return std::nullopt;
    if (windows->empty() || windows->back() != '\\') *windows += '\\';
    return kernel::MapDosPath(*windows + std::string(name), use);
}

// The entries that stand in for the files' own (profile_override.h), each with the host path
// of its file.
struct Override {
    fs::path file;
    std::string section;
    std::string key;
    std::string value;
};
std::vector<Override> g_overrides;
host::ResetHook resetOverrides([] { g_overrides.clear(); });

// The override of `key` in `section` (both trimmed) of the profile at `file`; null for none.
Override* OverrideOf(const fs::path& file, std::string_view section, std::string_view key) {
    using kernel::profile::NamesEqual;
    for (Override& entry : g_overrides) {
        if (entry.file == file && NamesEqual(entry.section, section) && NamesEqual(entry.key, key)) return &entry;
    }
    return nullptr;
}

// The override of `key` in `section` of the profile `fileName`; null for none.
const std::string* FindOverride(LPCSTR fileName, LPCSTR section, LPCSTR key) {
    using kernel::profile::Trim;
    if (g_overrides.empty() || section == nullptr || key == nullptr) return nullptr;
    const std::optional<fs::path> path = ProfilePath(fileName, PathUse::Create);
    if (!path) return nullptr;
    const Override* entry = OverrideOf(*path, Trim(section), Trim(key));
    return entry ? &entry->value : nullptr;
}

// The profile file as it is now: its bytes (read from the disk once per change), or, when it
// is too large to keep, the file open for reading line by line; Missing or Failed otherwise.
FileBytes ReadProfile(LPCSTR fileName) {
    const std::optional<fs::path> path = ProfilePath(fileName, PathUse::Existing);
    if (!path) return {};
    return kernel::profile::ReadProfileFile(*path);
}

// The sections of files too large to keep that reads walked the file for, each with its
// entries, for the version of the file they were read from: the settings of a module are a
// handful of keys of one section, read together and again at every end request.
struct LargeSections {
    std::string version;
    std::unordered_map<std::string, kernel::profile::StreamedSection> sections;  // by folded name
};
std::unordered_map<std::string, LargeSections> g_largeFiles;
host::ResetHook resetLarge([] { g_largeFiles.clear(); });
constexpr std::size_t kLargeFilesKept = 4;
constexpr std::size_t kLargeSectionsKept = 16;
constexpr std::size_t kLargeSectionBytes = 256 * 1024;  // the text kept of one section

// The value of `key` in `section` of a file too large to keep.
std::optional<std::string> LargeValue(const fs::path& path, const FileBytes& file, std::string_view section,
                                      std::string_view key) {
    using namespace kernel::profile;
    section = Trim(section);
    key = Trim(key);
    const int fd = file.stream->get();
    const StreamedSection* kept = nullptr;
    StreamedSection read;
    if (!file.version.empty()) {
        if (g_largeFiles.size() >= kLargeFilesKept && !g_largeFiles.contains(path.string())) g_largeFiles.clear();
        LargeSections& sections = g_largeFiles[path.string()];
        if (sections.version != file.version || sections.sections.size() >= kLargeSectionsKept) {
            sections.version = file.version;
            sections.sections.clear();
        }
        const std::string folded = FoldName(section);
        auto it = sections.sections.find(folded);
        if (it == sections.sections.end()) {
            StreamedSection walked = StreamReadSection(fd, section, kLargeSectionBytes);
            if (!walked.failed && walked.complete) it = sections.sections.emplace(folded, std::move(walked)).first;
        }
        if (it != sections.sections.end()) kept = &it->second;
    }
    if (!kept) return StreamFindValue(fd, section, key).value;
    for (const auto& [name, value] : kept->entries) {
        if (NamesEqual(name, key)) return value;
    }
    return std::nullopt;
}

// The value of `key` in `section` of a profile read; nothing when it is missing (or the file
// cannot be read).
std::optional<std::string> ValueIn(LPCSTR fileName, LPCSTR section, LPCSTR key) {
    using namespace kernel::profile;
    const std::optional<fs::path> path = ProfilePath(fileName, PathUse::Existing);
    if (!path) return std::nullopt;
    const FileBytes file = ReadProfileFile(*path);
    if (file.status == FileStatus::Read) return FindValue(*file.bytes, section, key);
    if (file.status == FileStatus::Large) return LargeValue(*path, file, section, key);
    return std::nullopt;
}

// The desktop's screen-saver password in control.ini: section "スクリーン セーバー", key
// "パスワード" (CP932). Its value is never traced, and a file holding one is its owner's alone.
constexpr std::string_view kPasswordSection =
    "\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93\x20\x83\x5A\x81\x5B\x83\x6F\x81\x5B";
constexpr std::string_view kPasswordKey = "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68";

bool IsPasswordEntry(LPCSTR section, LPCSTR key) {
    using kernel::profile::NamesEqual;
    using kernel::profile::Trim;
    return section != nullptr && key != nullptr && NamesEqual(Trim(section), kPasswordSection) &&
           NamesEqual(Trim(key), kPasswordKey);
}

bool HoldsPassword(std::string_view file) {
    const std::optional<std::string> value =
        kernel::profile::FindValue(file, kPasswordSection, kPasswordKey);
    return value && !value->empty();
}

std::string TraceField(LPCSTR text) {
    return text != nullptr ? host::TraceText(text) : std::string("null");
}

// A write that stored nothing is told on stderr with the file and the reason, in the trace,
// and, while a window is active, in a message box that it owns once its writes are done
// (kernel/write_failures.h): whoever just confirmed a dialog must learn what of it was not kept
// (a password among it) before the dialog goes. Gives FALSE.
BOOL WriteFailed(LPCSTR section, LPCSTR key, LPCSTR fileName, const std::optional<fs::path>& path,
                 const std::string& reason, bool toldAlready = false) {
    const std::string shownPath = path ? path->string() : win16::Cp932ToUtf8(fileName);
    if (!toldAlready) kernel::profile::Tell("cannot write the profile " + shownPath + ": " + reason);
    if (host::TraceEnabled()) {
        host::Trace(host::TraceEvent::ProfileWriteFailed,
                    TraceField(section) + " " + TraceField(key) + " " +
                        host::TraceText(win16::Utf8ToCp932(reason).value_or("?")));
    }
    std::optional<std::string> dosName = path ? kernel::HostToDosPath(*path) : std::nullopt;
    kernel::NoteFailed(section, key, dosName.value_or(fileName), reason);
    return FALSE;
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, SHORT defaultValue, LPCSTR fileName) {
    if (const std::string* value = FindOverride(fileName, section, key)) return kernel::profile::ParseNumber(*value);
    if (section != nullptr && key != nullptr) {
        if (auto value = ValueIn(fileName, section, key)) return kernel::profile::ParseNumber(*value);
    }
    return static_cast<UINT>(defaultValue);
}

SHORT GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                              SHORT size, LPCSTR fileName) {
    using namespace kernel::profile;
    if (buffer == nullptr || size <= 0) return 0;
    const std::span<char> out(buffer, static_cast<std::size_t>(size));
    if (const std::string* value = FindOverride(fileName, section, key)) {
        return static_cast<SHORT>(CopyText(*value, out));
    }

    const FileBytes file = ReadProfile(fileName);
    if (file.status == FileStatus::Read) {
        if (section == nullptr) {
            const std::vector<std::string> sections = ListSections(*file.bytes);
            return static_cast<SHORT>(CopyList(sections, out));
        }
        if (key == nullptr) {
            if (const auto keys = ListKeys(*file.bytes, section)) {
                return static_cast<SHORT>(CopyList(*keys, out));
            }
        } else if (const auto value = FindValue(*file.bytes, section, key)) {
            return static_cast<SHORT>(CopyText(*value, out));
        }
    } else if (file.status == FileStatus::Large) {
        const int fd = file.stream->get();
        if (section == nullptr || key == nullptr) {
            const std::string_view named = section ? std::string_view(section) : std::string_view();
            if (const auto list = StreamListNames(fd, section ? &named : nullptr, out.size()).names) {
                return static_cast<SHORT>(CopyList(*list, out));
            }
        } else if (const auto value = ValueIn(fileName, section, key)) {
            return static_cast<SHORT>(CopyText(*value, out));
        }
    }
    // The default comes back without its trailing blanks, as the platform gives it.
    std::string_view fallback = defaultText != nullptr ? std::string_view(defaultText) : "";
    while (!fallback.empty() && fallback.back() != 0x1A && IsTrimByte(static_cast<unsigned char>(fallback.back())))
        fallback.remove_suffix(1);
    const std::size_t length = CopyText(fallback, out);
    // Asked for a list, the caller walks names up to an empty one: end the default as a list.
    if ((section == nullptr || key == nullptr) && length + 1 < out.size()) out[length + 1] = '\0';
    return static_cast<SHORT>(length);
}

// A null value deletes the key, a null key the whole section. A write refused by the editor
// (line breaks in a value, names that would not read back) leaves the file as it was and gives
// FALSE; so does a file that cannot be read or replaced. Every failure is told (WriteFailed).
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    using namespace kernel::profile;
    if (section == nullptr || fileName == nullptr || *fileName == '\0') return FALSE;
    const std::optional<fs::path> named = ProfilePath(fileName, PathUse::Create);
    if (!named) return WriteFailed(section, key, fileName, named, "its folder does not exist");
    fs::path path = *named;
    std::error_code error;
    if (fs::is_symlink(path, error)) {
        // Replace the file the link names, not the link.
        path = fs::canonical(path, error);
        if (error) return WriteFailed(section, key, fileName, named, error.message());
    }

    const WriteLock lock(path);
    if (!lock.locked()) return WriteFailed(section, key, fileName, named, lock.reason());
    RemoveDeadWritersFiles(path);
    const FileBytes current = ReadProfileFile(path);
    if (current.status == FileStatus::Failed) {
        return WriteFailed(section, key, fileName, named, current.reason, current.told);
    }
    if (current.utf8) {
        return WriteFailed(section, key, fileName, named,
                           "it is UTF-8 text, and a profile must be Shift-JIS (convert it with iconv -f UTF-8 -t CP932)");
    }
    const char* refused =
        "the name or value cannot be stored (a line break, a NUL, or a name that would not read back)";
    if (current.status == FileStatus::Large) {
        // Too large to keep: the edit goes from the file to the temporary one line by line.
        const int in = current.stream->get();
        bool private_ = false;
        if (IsPasswordEntry(section, key)) {
            private_ = value != nullptr && *value != '\0';
        } else {
            const std::optional<std::string> password = StreamFindValue(in, kPasswordSection, kPasswordKey).value;
            private_ = password && !password->empty();
        }
        const std::string_view keyText = key ? std::string_view(key) : std::string_view();
        const std::string_view valueText = value ? std::string_view(value) : std::string_view();
        EditStatus status = EditStatus::Unchanged;
        bool changed = false;
        std::optional<std::string> failure = ReplaceProfileFileWith(
            path, private_,
            [&](ByteWriter write, void* context) {
                const StreamedEdit edit =
                    StreamEdit(in, section, key ? &keyText : nullptr, value ? &valueText : nullptr, write, context);
                status = edit.status;
                if (edit.failed) return Production{Produced::Failed, {}};
                return Production{edit.status == EditStatus::Changed ? Produced::Changed : Produced::Unchanged, {}};
            },
            &changed);
        if (status == EditStatus::Refused) return WriteFailed(section, key, fileName, named, refused);
        if (failure) return WriteFailed(section, key, fileName, named, *failure);
        if (!changed) {
            kernel::NoteStored(section, key);  // the file holds it already
            return TRUE;
        }
    } else {
        const std::string_view before = current.bytes ? std::string_view(*current.bytes) : "";
        EditResult edit = key == nullptr     ? DeleteSection(before, section)
                          : value == nullptr ? DeleteKey(before, section, key)
                                             : WriteValue(before, section, key, value);
        switch (edit.status) {
            case EditStatus::Refused: return WriteFailed(section, key, fileName, named, refused);
            case EditStatus::Unchanged:
                kernel::NoteStored(section, key);  // the file holds it already
                return TRUE;
            case EditStatus::Changed: break;
        }
        const bool private_ = HoldsPassword(edit.bytes);
        if (std::optional<std::string> failure = ReplaceProfileFile(path, std::move(edit.bytes), private_)) {
            return WriteFailed(section, key, fileName, named, *failure);
        }
    }
    kernel::NoteStored(section, key);
    if (host::TraceEnabled()) {
        const std::string shown = value != nullptr && IsPasswordEntry(section, key)
                                      ? std::string("\"********\"")
                                      : TraceField(value);
        host::Trace(host::TraceEvent::ProfileWrite, TraceField(section) + " " + TraceField(key) + " " + shown);
    }
    return TRUE;
}

namespace kernel::profile {

bool OverrideEntry(std::string_view fileName, std::string_view section, std::string_view key,
                   std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (section.empty() || key.empty()) return false;
    const std::optional<fs::path> path = ProfilePath(std::string(fileName).c_str(), PathUse::Create);
    if (!path) return false;
    if (Override* entry = OverrideOf(*path, section, key)) {
        entry->value = value;
        return true;
    }
    g_overrides.push_back({*path, std::string(section), std::string(key), std::string(value)});
    return true;
}

}  // namespace kernel::profile
}  // namespace win16
