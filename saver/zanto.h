// The formation animation: the settings store, the saver window and the formation file.
#pragma once

#include "shell/skeleton.h"

namespace zanto {

// Settings, read by GetIniSettings (zero until then).
extern WORD wElapse;
extern SHORT xSpeed;
extern SHORT xUnit_Num;
extern SHORT bSOUNDOK;
extern char szZNDfn[260];
extern SHORT bPassword;

// Keys of the settings in the saver's section of control.ini.
extern char szTimerName[9];
extern char szXSpeedName[9];
extern char szUnit_NumName[11];
extern char szSOUNDOKName[9];
extern char szZNDName[13];

// Names and messages loaded by GetIniEntries.
extern char szIsPassword[22];
extern char szIniFile[13];
extern char szScreenSaver[22];
extern char szPassword[16];
extern char szDifferentPW[255];
extern char szChangePW[30];
extern char szBadOldPW[255];
extern char szHelpFile[13];
extern char szNoHelpMemory[255];

void GetIniEntries();
void GetIniSettings();
void WriteProfileInt(LPCSTR szSection, LPCSTR szKey, SHORT i);

// The animation.
constexpr UINT ID_TIMER = 101;
constexpr SHORT MAX_CARS = 102;
extern HBITMAP hbmImage[MAX_CARS];
extern SHORT xCar_Num;
extern LONG totalwidth;
extern SHORT xPos;
extern SHORT yPos;
extern LPSTR lpWave;
extern HGLOBAL hWave;
extern HGLOBAL hresWave;
extern UINT wTimer;
extern char szDIBName1[10];
extern char szDIBName2[10];
extern char szDIBName3[10];
extern char szDIBName4[10];
extern char szDIBName5[10];

LRESULT CALLBACK ScreenSaverProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
void MoveImage(HWND hWnd);
SHORT FoldHeight(SHORT r, SHORT D);
// The formation's length: the width of one unit times the units, 0 for no units or fewer,
// and cut to 2,147,483,147 pixels (the longest the pass-end test compares) beyond that.
LONG FormationLength(LONG lUnitWidth, SHORT nUnits);

// The formation file.
constexpr SHORT MAX_LINES = 102;
extern char sz_fn[MAX_LINES][260];
extern SHORT znd_num;
// The lines of a formation file by its reading rules; -1 when it cannot be opened.
SHORT ReadFormationLines(LPCSTR szFile, char (*lpLines)[260], SHORT nMax);
// The title: the first line of a formation file into a 260-byte buffer (empty for a file
// without lines); FALSE when the file cannot be opened.
BOOL ReadTitleLine(LPCSTR szFile, LPSTR lpTitle);
void LoadFormationFile();
void LoadFormationSound();

}  // namespace zanto
