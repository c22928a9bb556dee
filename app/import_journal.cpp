#include "app/import_journal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace zanto::app {

namespace fs = std::filesystem;

namespace {

bool IsNameInStaging(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

// Each entry is three fields, each ended by a NUL (no file name holds one): the staged name,
// the kept name, the place.
std::optional<std::string> WriteJournal(const fs::path& staging, const std::vector<JournalEntry>& entries) {
    std::string bytes;
    for (const JournalEntry& e : entries) {
        for (const std::string& field : {e.staged, e.kept, e.place.string()}) {
            bytes += field;
            bytes += '\0';
        }
    }
    errno = 0;
    std::ofstream out(staging / kJournalName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return std::string(errno ? std::strerror(errno) : "cannot be written");
    return std::nullopt;
}

void TakeBackJournal(const fs::path& staging, bool (*onDrive)(const fs::path& folder)) {
    std::ifstream in(staging / kJournalName, std::ios::binary);
    if (!in) return;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> fields;
    for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(bytes.substr(start, end - start));
    // Last placed first, as a failing import takes its placing back.
    for (std::size_t i = fields.size() / 3; i-- > 0;) {
        const std::string& staged = fields[3 * i];
        const std::string& kept = fields[3 * i + 1];
        const fs::path place = fields[3 * i + 2];
        if (!IsNameInStaging(staged) || (!kept.empty() && !IsNameInStaging(kept)) || !place.is_absolute() ||
            !onDrive(place.parent_path()))
            continue;
        std::error_code ec;
        if (!kept.empty()) {
            // The old file was moved aside: put it back, over the new one if that came.
            if (fs::exists(fs::symlink_status(staging / kept, ec))) std::rename((staging / kept).c_str(), place.c_str());
        } else if (!fs::exists(fs::symlink_status(staging / staged, ec))) {
            // The new file left the staging folder for its place: it goes.
            std::remove(place.c_str());
        }
    }
}

}  // namespace zanto::app
