// Entries of a profile file that reads give in place of the file's own for the rest of a
// session: the host program sets a module's settings for one run this way (its saver-setting
// options over control.ini), and the file is never written for them.
//
// GetPrivateProfileInt and GetPrivateProfileString of one key give an override's value, read
// as the file's value would be (a number by GetPrivateProfileInt's rules, a text cut to the
// caller's buffer), whether or not the file holds the entry. Lists of keys and sections are
// the file's own. WritePrivateProfileString writes the file as ever and neither stores nor
// clears an override, so what a run read was the override's and what the file holds is the
// file's. The table is emptied with the session's other tables (host/reset.h).
#pragma once

#include <string>
#include <string_view>

namespace win16::kernel::profile {

// Reads of `key` in `section` of the profile `fileName` (named as a module names it: a bare
// name is in the Windows folder, anything else a DOS or host path), all CP932, give `value`
// from now on; a second override of the same entry replaces the first. False, with nothing
// set, when `fileName` names no place on drive C: or the section or key is empty.
bool OverrideEntry(std::string_view fileName, std::string_view section, std::string_view key,
                   std::string_view value);

}  // namespace win16::kernel::profile
