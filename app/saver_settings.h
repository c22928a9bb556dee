// The saver-setting options (--tick, --speed, --units, --sound, --formation): the saver's own
// settings for one run, in place of control.ini's, as xscreensaver's Settings dialog passes
// them to a hack. They are entries of the layer's profile that stand in for the file's while
// the run lasts (kernel/profile_override.h); control.ini is neither read for them nor written.
#pragma once

#include <optional>
#include <string>

#include "app/options.h"
#include "win16/types.h"

namespace zanto::app {

// A formation file named on the command line in the saver's terms: a host path (one with '/'
// and no backslash or drive) made absolute, anything else a DOS path as it stands, in CP932; an
// empty name stays empty (the built-in formation). Nothing, with `error` beginning with
// `option`, for a name that has no Shift-JIS form or is longer than the saver's 259 bytes.
std::optional<std::string> FormationSetting(const char* option, const std::string& name, std::string* error);

// Makes the settings that `options` give stand in for those of control.ini in the section of
// the module `instance` (its strings 1007 and 1001, as the saver finds them) for the session
// that runs now. False, with `error`, when one cannot be set.
bool OverrideSettings(const SaverSettings& settings, win16::HINSTANCE instance, std::string* error);

}  // namespace zanto::app
