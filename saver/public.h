// The saver module's public header: all that the host program may reach of it. The entry point,
// the start a tool of the host program makes instead of running it, the keys of its settings
// in its section of control.ini, the formation file's lines and the setting that names it, and
// the formation report (report.h).
#pragma once

#include "saver/report.h"
#include "win16/windows.h"

namespace zanto {

// The module's entry point, as the platform calls it.
win16::SHORT PASCAL WinMain(win16::HINSTANCE hInstance, win16::HINSTANCE hPrevInstance, win16::LPSTR lpszCmdLine,
                            win16::SHORT cmdShow);

// What the command line asks of the module, as WinMain reads it: "/s", "-s" or "s" (in either
// case) runs the saver; "/c", "-c" or "c" opens its settings as the desktop's; anything else
// opens them on their own.
constexpr win16::SHORT MODE_RUN = 0;
constexpr win16::SHORT MODE_CONFIGURE = 1;
constexpr win16::SHORT MODE_CONFIGURE_ALONE = 2;
win16::SHORT CommandMode(win16::LPCSTR lpszCmdLine);

// What WinMain and the modes do first, for a tool that reads and writes the saver's files by
// its rules without running it: the instance, the section name (string 1007) and the names
// GetIniEntries loads.
void InitForTools(win16::HINSTANCE hInstance);

// The keys of the settings in the saver's section of control.ini (CP932).
extern const char szTimerName[9];
extern const char szXSpeedName[9];
extern const char szUnit_NumName[11];
extern const char szSOUNDOKName[9];
extern const char szZNDName[13];

// The lines of a formation file by the saver's reading rules, at most `nMax` of them into
// `lpLines`; -1 when it cannot be opened.
win16::SHORT ReadFormationLines(win16::LPCSTR szFile, char (*lpLines)[260], win16::SHORT nMax);

// Makes szFile (a DOS path of at most 259 bytes) the formation file of the next run, as the
// settings dialog stores it; FALSE when control.ini cannot be written.
win16::BOOL WriteFormationSetting(win16::LPCSTR szFile);

// The bytes a formation file's path may take, and those of the section name (string 1007) and
// the profile's file name (string 1001) as the module loads them, terminating zeros included.
constexpr win16::UINT ZND_PATH_BYTES = 260;
constexpr win16::UINT APP_NAME_BYTES = 40;
constexpr win16::UINT INI_FILE_BYTES = 13;

}  // namespace zanto
