// The saver module's definition: its name "ZANTO", its description "SCRNSAVE : ザント" (the
// text by which the desktop's control panel lists a screen saver), and its resources.
#pragma once

#include "host/module.h"

namespace zanto {

extern const win16::host::ModuleDefinition kModule;

}  // namespace zanto
