/*
 * Turns filter blocks, typed names and host directory entries into the CP932 strings and yes-or-no
 * answers a file dialog needs. Pattern matching and path splitting advance by CharLen, so a trail
 * byte is not taken for a separator or wildcard. ListFolder ties the pieces together: it converts
 * each host name, checks links with InsideDrive, filters files through MatchesPattern and Glob,
 * then sorts and removes duplicates. The functions keep no state between calls.
 */
#include "commdlg/file_names.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "common/ascii.h"
#include "common/cp932.h"
#include "kernel/dospath.h"

namespace win16::commdlg {
namespace {

using win16::IsCp932Lead;

// The length of the character at `i`: 2 for a double-byte character with its trail byte.
std::size_t CharLen(std::string_view s, std::size_t i) {
    // A lead byte that ends the text counts as one byte, so a scan never steps past the end.
    return IsCp932Lead(static_cast<std::uint8_t>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Glob matching over characters (not bytes), ASCII case ignored.
bool Glob(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0;
    // Only the latest '*' is retried. With "*.bmp" and "a.b.bmp", the tail ".bmp" is tried at
    // offsets 0, 1 and 2, fails each time, and matches at 3.
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
            continue;
        }
        if (p < pattern.size()) {
            std::size_t pl = CharLen(pattern, p), nl = CharLen(name, n);
            // '?' takes a whole character of the name, whether that is one byte or two.
            bool one = pattern[p] == '?';
            bool same = pl == nl && (pl == 1 ? AsciiUpper(pattern[p]) == AsciiUpper(name[n])
                                             : pattern.substr(p, 2) == name.substr(n, 2));
            if (one || same) {
                p += pl;
                n += nl;
                continue;
            }
        }
        if (starP == std::string_view::npos) return false;
        // Let the last '*' take one more character.
        starN += CharLen(name, starN);
        n = starN;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool HasDot(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); i += CharLen(name, i))
        if (name[i] == '.') return true;
    return false;
}

bool Sorted(const std::string& a, const std::string& b) { return Cp932CompareIgnoringAsciiCase(a, b) < 0; }

}  // namespace

std::vector<FilterPair> ParseFilter(LPCSTR filter, std::size_t limit) {
    std::vector<FilterPair> pairs;
    if (!filter) return pairs;
    std::size_t at = 0;
    auto next = [&](std::string* out) {
        if (at >= limit) return false;
        const char* start = filter + at;
        std::size_t len = strnlen(start, limit - at);
        // A text must have its zero inside the limit; one cut off there ends the list.
        // "A\0*.x\0\0" gives one pair, with `at` going 0, 2, 6, where the empty text stops it.
        if (len == 0 || at + len >= limit) return false;
        out->assign(start, len);
        at += len + 1;
        return true;
    };
    FilterPair pair;
    while (next(&pair.description) && next(&pair.pattern)) pairs.push_back(pair);
    return pairs;
}

// The result views the caller's characters, so it must not outlive them. Working by bytes is
// enough: CP932 trail bytes start at 0x40, above space and tab.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool MatchesPattern(std::string_view name, std::string_view patterns) {
    while (true) {
        // A plain search will do, since ';' (0x3B) is below every CP932 trail byte.
        std::size_t semi = patterns.find(';');
        std::string_view one = Trimmed(patterns.substr(0, semi));
        if (!one.empty()) {
            if (Glob(name, one)) return true;
            // "*.*" and "NAME.*" take names without an extension as DOS did.
            if (one.size() >= 2 && one.substr(one.size() - 2) == ".*" && !HasDot(name) &&
                Glob(name, one.substr(0, one.size() - 2)))
                return true;
        }
        if (semi == std::string_view::npos) return false;
        patterns.remove_prefix(semi + 1);
    }
}

bool HasWildcards(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); i += CharLen(text, i))
        if (text[i] == '*' || text[i] == '?') return true;
    return false;
}

// Wildcards and empty text pass, so callers test for those themselves.
bool IsValidTypedName(std::string_view text) {
    if (text.size() >= 2 && text[0] == '\\' && text[1] == '\\') return false;
    for (std::size_t i = 0; i < text.size(); i += CharLen(text, i)) {
        auto c = static_cast<unsigned char>(text[i]);
        if (CharLen(text, i) == 2) continue;
        if (c < 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '|' || c == '/') return false;
        if (c == ':' && i != 1) return false;
    }
    return true;
}

// The separator stays with the folder, so folder and name joined give the text back.
SplitName SplitFolder(std::string_view text) {
    std::size_t cut = 0;
    if (text.size() >= 2 && text[1] == ':') cut = 2;
    for (std::size_t i = 0; i < text.size(); i += CharLen(text, i))
        if (text[i] == '\\') cut = i + 1;
    return {std::string(text.substr(0, cut)), std::string(text.substr(cut))};
}

NameOffsets OffsetsOf(std::string_view fullPath) {
    NameOffsets o;
    for (std::size_t i = 0; i < fullPath.size(); i += CharLen(fullPath, i))
        if (fullPath[i] == '\\' || (i == 1 && fullPath[i] == ':')) o.file = static_cast<UINT>(i + 1);
    o.extension = static_cast<UINT>(fullPath.size());
    // Starting at the name keeps a dot in a folder out of it: "C:\A.B\C.TXT" gives file 7 and
    // extension 9.
    for (std::size_t i = o.file; i < fullPath.size(); i += CharLen(fullPath, i))
        if (fullPath[i] == '.') o.extension = static_cast<UINT>(i + 1);
    return o;
}

bool InsideDrive(const std::filesystem::path& host) {
    std::error_code ec;
    auto root = std::filesystem::weakly_canonical(kernel::DriveRoot(), ec);
    if (ec) return false;
    auto real = std::filesystem::weakly_canonical(host, ec);
    if (ec) return false;
    // Comparing whole components keeps a sibling such as "/x/drive2" from passing as inside
    // "/x/drive".
    auto r = root.begin(), p = real.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == real.end() || *r != *p) return false;
    return true;
}

FolderListing ListFolder(const std::filesystem::path& host, std::string_view patterns) {
    FolderListing out;
    std::error_code ec;
    std::filesystem::directory_iterator it(host, ec), end;
    // A folder that cannot be opened gives an empty listing; an error midway keeps the names read
    // so far.
    for (; !ec && it != end; it.increment(ec)) {
        const auto& entry = *it;
        std::string utf8 = entry.path().filename().string();
        if (utf8.empty() || utf8[0] == '.') continue;
        auto name = win16::Utf8ToCp932(utf8);
        if (!name || name->empty()) continue;
        // A separate error code lets one unreadable entry be skipped without ending the loop.
        std::error_code kindError;
        bool folder = entry.is_directory(kindError);
        bool file = !folder && entry.is_regular_file(kindError);
        if (!folder && !file) continue;
        if (entry.is_symlink(kindError) && !InsideDrive(entry.path())) continue;
        // Lower case must come before the sort, because the removal of duplicates below compares
        // exact bytes and only neighbours.
        win16::Cp932AsciiLower(*name);
        if (folder) out.folders.push_back(std::move(*name));
        else if (MatchesPattern(*name, patterns)) out.files.push_back(std::move(*name));
    }
    for (auto* list : {&out.files, &out.folders}) {
        std::sort(list->begin(), list->end(), Sorted);
        // Host names that differ only in case are one DOS name.
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    return out;
}

}  // namespace win16::commdlg
