// What the Open dialog knows about names: the filter list, wildcard patterns, the names a user
// may type, and the files and folders of a folder as the dialog lists them. Texts are CP932;
// every scan steps over double-byte characters whole, since their trail bytes may look like
// '\', '|' or '*'.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win16/types.h"

namespace win16::commdlg {

// One pair of a filter list: the text shown in the list of file types and its patterns
// ("*.bmp", or several joined by ';').
struct FilterPair {
    std::string description;
    std::string pattern;
};

// The pairs of a filter block (description, pattern, ..., each zero-ended, an empty text at the
// end). A description without its pattern is dropped. Reads at most `limit` bytes.
std::vector<FilterPair> ParseFilter(LPCSTR filter, std::size_t limit = 32 * 1024);

// Whether a file name matches one of the ';'-separated patterns, as the platform matched them:
// '*' any run of characters, '?' one character, ASCII letters without regard to case; a
// pattern ending in ".*" also matches a name without an extension. Blanks around the patterns
// are ignored.
bool MatchesPattern(std::string_view name, std::string_view patterns);

bool HasWildcards(std::string_view text);

// What is wrong with a typed name, if anything: a character no DOS name may hold (control
// characters, '"', '<', '>', '|', '/'), a ':' anywhere but after the drive letter, or a network
// name ("\\server").
bool IsValidTypedName(std::string_view text);

// The text split at its last folder separator: "C:\WINDOWS\*.BMP" gives "C:\WINDOWS\" and
// "*.BMP"; "C:*.BMP" gives "C:" and "*.BMP"; a bare name gives an empty folder.
struct SplitName {
    std::string folder;
    std::string name;
};
SplitName SplitFolder(std::string_view text);

// The offsets that OPENFILENAME reports for a full path: where the name starts (after the last
// '\'), and where its extension starts (after the name's last '.'; the terminator's offset for
// a name without one).
struct NameOffsets {
    UINT file = 0;
    UINT extension = 0;
};
NameOffsets OffsetsOf(std::string_view fullPath);

// Blanks taken off both ends.
std::string_view Trimmed(std::string_view text);

// The files and folders of a host folder as the dialog lists them: CP932 names in lower case,
// sorted; hidden names (a leading '.') and names without a CP932 form are left out, so are
// links that lead out of drive C:.
struct FolderListing {
    std::vector<std::string> files;    // matching the patterns
    std::vector<std::string> folders;
};
FolderListing ListFolder(const std::filesystem::path& host, std::string_view patterns);

// Whether a host path lies inside drive C: once links are followed.
bool InsideDrive(const std::filesystem::path& host);

}  // namespace win16::commdlg
