// Profile files (control.ini and the like) as bytes: the reader and the editor behind
// GetPrivateProfileInt, GetPrivateProfileString and WritePrivateProfileString. Nothing here
// touches a file, so tests and the fuzz target call it directly.
//
// How a file is read (the way the platform read the files that users' programs wrote):
// - A line ends at CR LF, LF or CR; a NUL ends the line's text (the rest of the line is ignored).
// - Lines, names and values are trimmed of blank, tab, CR, LF, VT, FF and 0x1A (never the
//   full-width space); so are the section and key a caller asks for.
// - "[name]" starts a section: the header ends at the last "]" of its line, and a "[" line
//   without one is an ordinary line. ";" starts a comment. "key=value" is an entry; a line
//   without "=", or with nothing before it, is none. Entries before the first header belong to
//   no section.
// - The text is CP932: a trail byte that looks like "[", "]", "=" or "\" belongs to its
//   character, and names match without regard to the case of ASCII letters only.
// - The first copy of a duplicated section, and of a duplicated key within it, is the one read
//   and written.
// - A value wrapped in a pair of matching double or single quotes loses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace win16::kernel::profile {

// The bytes trimmed around lines, names and values.
constexpr bool IsTrimByte(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ||
           c == 0x1A;
}
std::string_view Trim(std::string_view text);

// True when the names differ at most in the case of ASCII letters; the bytes of double-byte
// characters (whose trail bytes include ASCII letters) must match exactly.
bool NamesEqual(std::string_view a, std::string_view b);

// ---- Reading -----------------------------------------------------------------------------

// The value of `key` in the first copy of `section`, trimmed and unquoted; nothing when the
// section or the key is missing.
std::optional<std::string> FindValue(std::string_view file, std::string_view section,
                                     std::string_view key);
// The keys of the first copy of `section` in file order, each name once in its first spelling;
// nothing when the section is missing.
std::optional<std::vector<std::string>> ListKeys(std::string_view file, std::string_view section);
// The section names of the file in order, each once in its first spelling.
std::vector<std::string> ListSections(std::string_view file);

// Where each part of a file lies: the lines before the first header (no name), then each
// section from its header line to the next header line.
struct SectionSpan {
    std::optional<std::string> name;
    std::size_t begin = 0;
    std::size_t end = 0;
};
std::vector<SectionSpan> SectionSpans(std::string_view file);

// The number in a value as GetPrivateProfileInt reads it: leading blanks, one sign and the
// digits up to the first other byte, wrapped to 16 bits ("-1" is 65535, "70000" is 4464).
// No digits give 0.
std::uint16_t ParseNumber(std::string_view value);

// ---- Caller buffers ----------------------------------------------------------------------

// The length of the longest start of `text` of at most `limit` bytes that ends on a whole
// character: a lead byte whose trail would be cut off is dropped with it, so the result is
// one byte shorter than the limit. A lead byte that ends the text is a character of its own.
std::size_t WholeCharacterPrefix(std::string_view text, std::size_t limit);

// Copies at most size - 1 bytes of whole characters and a zero; returns the bytes copied. An
// empty buffer gets nothing and gives 0.
std::size_t CopyText(std::string_view text, std::span<char> buffer);
// Copies names each ended by a zero, then one more zero. A name that does not fit is cut to
// whole characters so that it and two zeros fit, and the list ends there. Returns the bytes
// before the final zero.
std::size_t CopyList(std::span<const std::string> names, std::span<char> buffer);

// ---- Editing -----------------------------------------------------------------------------
//
// An edit returns the new bytes of the file; every byte outside the lines it changes stays
// as it was (other sections, comments, odd lines, the line ends).
// - A changed entry keeps its line's place and its key's spelling; only the value field after
//   "=" and its blanks is replaced.
// - A new key goes right after the last line of its section that is neither blank nor a
//   comment (or after the header): blank lines and comments at a section's end usually
//   introduce the next section, so they stay before it.
// - A new section goes at the end of the file as "[section]" and "key=value" lines; a file
//   that does not end in a line break gets one first.
// - Inserted lines end in the file's own line break (the first one in it), CR LF in a file
//   that has none.
// - A value that would be trimmed or unquoted when read back (leading or trailing blanks, or
//   wrapped in matching quotes) is written inside double quotes, so a read gives it back.
// - Refused, leaving the file as it is: a value holding CR, LF or NUL (it would become lines
//   of its own); a section or key holding CR, LF or NUL or ending in a lone lead byte (which
//   would swallow the "]" or "=" after it); a key that is empty, holds "=", or starts with ";"
//   or "[" (it would read back as no entry, a comment or a header).

enum class EditStatus { Unchanged, Changed, Refused };

struct EditResult {
    EditStatus status = EditStatus::Unchanged;
    std::string bytes;  // the new file, for Changed only
};

// Sets `key` of `section` to `value`, making the section and the key when they are missing.
// Writing the value already stored is Unchanged.
EditResult WriteValue(std::string_view file, std::string_view section, std::string_view key,
                      std::string_view value);
// Removes every line of `key` in the first copy of `section`, so a read no longer finds it.
EditResult DeleteKey(std::string_view file, std::string_view section, std::string_view key);
// Removes every copy of `section`, its header and all its lines.
EditResult DeleteSection(std::string_view file, std::string_view section);

// ---- Files too large to keep ------------------------------------------------------------
//
// The same reads and edits over a file read line by line from the descriptor `fd` (from its
// start; the descriptor is moved), in memory bounded by the longest line kept
// (profile_stream.h) and what the answer holds. A read error gives `failed`.

struct StreamedValue {
    bool failed = false;
    std::optional<std::string> value;
};
StreamedValue StreamFindValue(int fd, std::string_view section, std::string_view key);

// The entries of the first copy of `section` (key as first spelt, value trimmed and unquoted;
// the first of a key's copies), when their text stays within `limit` bytes (`complete`);
// `found` when the section is there.
struct StreamedSection {
    bool failed = false;
    bool found = false;
    bool complete = true;
    std::vector<std::pair<std::string, std::string>> entries;
};
StreamedSection StreamReadSection(int fd, std::string_view section, std::size_t limit);

// The names of sections (section null) or of the keys of the first copy of `section`, each once,
// as many as fill `limit` bytes with their zeros and one more (which CopyList cuts); nothing for
// a missing section.
struct StreamedList {
    bool failed = false;
    std::optional<std::vector<std::string>> names;
};
StreamedList StreamListNames(int fd, const std::string_view* section, std::size_t limit);

// An edit (WriteValue, DeleteKey or DeleteSection by `value` and `key` being null, as
// WritePrivateProfileString takes them) of the file at `in`, the new bytes given to `write` in
// order. Refused and Unchanged write nothing. `failed` on a read error or when `write` fails.
struct StreamedEdit {
    EditStatus status = EditStatus::Unchanged;
    bool failed = false;
};
using ByteSink = bool (*)(void* context, std::string_view bytes);
StreamedEdit StreamEdit(int in, std::string_view section, const std::string_view* key,
                        const std::string_view* value, ByteSink write, void* context);

}  // namespace win16::kernel::profile
