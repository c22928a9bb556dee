// zanto --import ARCHIVE|FOLDER: puts a formation pack (an LZH or ZIP archive, or a folder) into
// drive C: where its formation files expect their files.
#pragma once

#include <ostream>

#include "app/options.h"

namespace zanto::app {

// Writes what it did to `out`, one line for each file, the files its formation files name that
// are neither in the pack nor on drive C:, then the formation files found with their titles;
// problems to `err`. All or nothing: 0 when every file of the pack is in place and every file
// its formations name is there; 1 when a member was left out or such a file is missing, or
// when nothing was written (a file of the same name and other bytes is there, no formation file
// in the pack, an unreadable archive or one of more than 4,096 members, a failure to write, with
// the system's reason); 2 for options that do not fit and a source that is neither an archive
// nor a folder.
int RunImport(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace zanto::app
