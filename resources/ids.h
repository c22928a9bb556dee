// The module's resource numbers: its dialogs, their controls, its strings and its icon. The
// resources (module.cpp, dialogs.cpp) are made with them, and the saver's code asks for them by
// them, so a number is written once.
#pragma once

#include "win16/types.h"

namespace zanto {

// ---- The icon -----------------------------------------------------------------------------
constexpr win16::WORD IDI_ZANTO = 100;

// ---- Dialogs ------------------------------------------------------------------------------
constexpr win16::SHORT IDD_ABOUT = 102;
constexpr win16::SHORT IDD_CHANGEPASSWORD = 2000;
constexpr win16::SHORT IDD_UNLOCK = 2001;
constexpr win16::SHORT IDD_WRONGPASSWORD = 2002;
constexpr win16::SHORT IDD_SETTINGS = 2003;

// ---- Controls of the unlock dialog and the wrong-password box -----------------------------
constexpr win16::SHORT IDC_PASSWORD_LABEL = 103;
constexpr win16::SHORT IDC_PASSWORD = 107;
constexpr win16::SHORT IDC_ICON = 108;

// ---- Controls of the settings dialog ------------------------------------------------------
constexpr win16::SHORT IDC_BROWSE = 3;
constexpr win16::SHORT IDC_ELAPSE = 101;
constexpr win16::SHORT IDC_SPEED = 104;
constexpr win16::SHORT IDC_UNITS = 105;
constexpr win16::SHORT IDC_SOUND = 107;
constexpr win16::SHORT IDC_PROTECT = 108;
constexpr win16::SHORT IDC_SETPASSWORD = 109;
constexpr win16::SHORT IDC_ELAPSE_LABEL = 1000;
constexpr win16::SHORT IDC_SPEED_LABEL = 1001;
constexpr win16::SHORT IDC_UNITS_LABEL = 1002;
constexpr win16::SHORT IDC_FORMATION = 1003;
constexpr win16::SHORT IDC_FORMATION_LABEL = 1004;
constexpr win16::SHORT IDC_TITLE = 1005;
constexpr win16::SHORT IDC_ABOUT = 1006;

// ---- Controls of the About box (its credit line has no number: -1) ------------------------
constexpr win16::SHORT IDC_DATAFORMAT = 1000;
constexpr win16::SHORT IDC_ABOUT_ICON = 1007;

// ---- Controls of the change-password dialog -----------------------------------------------
constexpr win16::SHORT IDC_OLDPW_LABEL = 100;
constexpr win16::SHORT IDC_NEWPW_LABEL = 101;
constexpr win16::SHORT IDC_RETYPEPW_LABEL = 102;
constexpr win16::SHORT IDC_OLDPW = 104;
constexpr win16::SHORT IDC_NEWPW = 105;
constexpr win16::SHORT IDC_RETYPEPW = 106;
constexpr win16::SHORT IDC_HELP = 109;

// ---- Strings (the texts of the Open dialog's errors are 1 to 27, their number its error code) -
constexpr win16::UINT IDS_FILTER = 34;          // the Open dialog's file types
constexpr win16::UINT IDS_ISPASSWORD = 1000;    // the password-protection key
constexpr win16::UINT IDS_INIFILE = 1001;       // the profile's file name
constexpr win16::UINT IDS_SCREENSAVER = 1002;   // the desktop's screen-saver section
constexpr win16::UINT IDS_PASSWORD = 1003;      // its password key
constexpr win16::UINT IDS_DIFFERENTPW = 1004;
constexpr win16::UINT IDS_CHANGEPW = 1005;
constexpr win16::UINT IDS_BADOLDPW = 1006;
constexpr win16::UINT IDS_APPNAME = 1007;       // the saver's section of the profile
constexpr win16::UINT IDS_NOHELPMEMORY = 1008;
constexpr win16::UINT IDS_HELPFILE = 1009;
constexpr win16::UINT IDS_CREDIT = 1010;
constexpr win16::UINT IDS_DATAFORMAT = 1011;

}  // namespace zanto
