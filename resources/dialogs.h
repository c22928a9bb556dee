// The module's dialog templates, built into the bytes a template resource holds.
#pragma once

#include <vector>

namespace zanto {

std::vector<unsigned char> UnlockDialogTemplate();         // IDD_UNLOCK
std::vector<unsigned char> WrongPasswordDialogTemplate();  // IDD_WRONGPASSWORD
std::vector<unsigned char> SettingsDialogTemplate();        // IDD_SETTINGS
std::vector<unsigned char> AboutDialogTemplate();           // IDD_ABOUT
std::vector<unsigned char> ChangePasswordDialogTemplate();  // IDD_CHANGEPASSWORD

}  // namespace zanto
