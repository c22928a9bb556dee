// zanto --import ARCHIVE|FOLDER: puts a formation pack (an LZH or ZIP archive, or a folder) into
// drive C: where its formation files expect their files.
#pragma once

#include <ostream>

#include "app/options.h"

namespace zanto::app {

// Writes what it did to `out`, one line for each file, then the formation files found with
// their titles; problems to `err`. 0 when every file of the pack is in place, 1 when nothing
// was written (a file of the same name and other bytes is there, no formation file in the pack,
// an unreadable archive) or some member could not be imported, 2 for options that do not fit.
int RunImport(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace zanto::app
