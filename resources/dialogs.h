// The module's dialog templates, built into the bytes a template resource holds.
#pragma once

#include <vector>

namespace zanto {

std::vector<unsigned char> UnlockDialogTemplate();         // 2001
std::vector<unsigned char> WrongPasswordDialogTemplate();  // 2002
std::vector<unsigned char> SettingsDialogTemplate();        // 2003
std::vector<unsigned char> AboutDialogTemplate();           // 102
std::vector<unsigned char> ChangePasswordDialogTemplate();  // 2000

}  // namespace zanto
