// zanto --check [FORMATION]: says, one line for each line of a formation file, what run mode
// will do with it (the file named, or the current one of control.ini).
#pragma once

#include <ostream>

#include "app/options.h"

namespace zanto::app {

// Writes the report to `out` (problems with the options to `err`). 0 when the formation runs
// as written, 1 when something falls back (built-in cars or sound, cars left out, silence, a
// car or sound whose file ends early),
// 2 when drive C: cannot be used or the formation cannot be named.
int RunCheck(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace zanto::app
