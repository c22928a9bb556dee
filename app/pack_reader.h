// Reading a formation pack (an LZH or ZIP archive, or a folder) member by member into a staging
// folder: each member's bytes go straight to a file of their own there, so memory holds one
// read chunk whatever the pack's size and count, and the staged files lie on the file system
// they are renamed into place on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/archive_headers.h"

namespace zanto::app {

// Far above any pack of the era (a formation of 100 cars of 100 x 30 at 24 bits is under 1 MB),
// so that a damaged or hostile pack cannot fill the disk.
constexpr std::uintmax_t kMaxMemberBytes = 16u << 20;
constexpr std::uintmax_t kMaxPackBytes = 64u << 20;

struct Member {
    std::string name;                // as the pack names it, in UTF-8 (print it with Shown)
    std::vector<std::string> parts;  // the folders and the file name, UTF-8
    std::string problem;             // why it is not imported; empty when it is
    std::filesystem::path staged;    // its bytes, when it is imported
    std::uintmax_t size = 0;
};

inline const std::string& FileName(const Member& m) { return m.parts.back(); }

// Reads every member of the pack at `source` (a folder when `folder`), staging the bytes of
// each member that can be imported in `staging`. False, with `error`, for a pack that cannot
// be read on, one of more than kMaxPackMembers entries, or a staged file that cannot be written
// (with the system's reason); the files staged so far are left for the caller to remove.
bool ReadPack(const std::filesystem::path& source, bool folder, const std::filesystem::path& staging,
              std::vector<Member>& members, std::string* error);

// Whether two staged members hold the same bytes; a file and a member's staged bytes too.
bool SameFileBytes(const std::filesystem::path& a, const std::filesystem::path& b);

// UTF-8 text fit for a terminal: control characters (C0, DEL and C1) as \xNN or \u00NN.
std::string Shown(std::string_view utf8);

}  // namespace zanto::app
