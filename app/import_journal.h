// The placing's journal: what an import is about to change on drive C:, written into its staging
// folder before the first file is put in place and removed once the last one is. An importer
// killed in between (or a machine that stopped) leaves it behind, and the next import, under
// the drive's lock, takes back what it lists: the files put in place go, and the files they
// replaced, kept in the staging folder, come back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zanto::app {

struct JournalEntry {
    std::string staged;           // the member's file in the staging folder (a name there)
    std::string kept;             // where the place's old file is kept there; empty for a new file
    std::filesystem::path place;  // the place on drive C: (a host path)
};

// The file that holds the journal in a staging folder.
inline constexpr const char* kJournalName = "journal";

// Writes the journal into `staging` (not yet to the disk: the caller syncs). Nothing, or the
// system's reason.
std::optional<std::string> WriteJournal(const std::filesystem::path& staging, const std::vector<JournalEntry>& entries);

// Takes back what the journal in the dead importer's `staging` lists, for places whose folder
// `onDrive` accepts; without a journal, nothing.
void TakeBackJournal(const std::filesystem::path& staging, bool (*onDrive)(const std::filesystem::path& folder));

}  // namespace zanto::app
