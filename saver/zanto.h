// The formation animation: the settings store, the saver window and the formation file; the
// settings dialog and the About box.
#pragma once

#include "saver/report.h"
#include "shell/skeleton.h"

namespace zanto {

// ---- The saver's module-wide values (saver/state.cpp) -------------------------------------

// Settings, read by GetIniSettings (zero until then).
extern win16::WORD wElapse;
extern win16::SHORT xSpeed;
extern win16::SHORT xUnit_Num;
extern win16::SHORT bSOUNDOK;
extern char szZNDfn[ZND_PATH_BYTES];
extern win16::SHORT bPassword;

// The keys of the settings in the saver's section of control.ini are in saver/public.h.

// Names and messages loaded by GetIniEntries.
extern char szIsPassword[22];
extern char szIniFile[INI_FILE_BYTES];
extern char szScreenSaver[22];
extern char szPassword[16];
extern char szDifferentPW[255];
extern char szChangePW[30];
extern char szBadOldPW[255];
extern char szHelpFile[13];
extern char szNoHelpMemory[255];

// The animation.
constexpr win16::UINT ID_TIMER = 101;
extern win16::HBITMAP hbmImage[MAX_CARS];
extern win16::SHORT xCar_Num;
extern win16::LONG totalwidth;
// The formation's left end: 32-bit, so that formations longer than a Win16 coordinate holds
// still end their passes.
extern win16::LONG xPos;
extern win16::SHORT yPos;
extern win16::LPSTR lpWave;
extern win16::HGLOBAL hWave;
extern win16::HGLOBAL hresWave;
extern win16::UINT wTimer;
// The names of the built-in car bitmaps.
extern const char szDIBName1[10];
extern const char szDIBName2[10];
extern const char szDIBName3[10];
extern const char szDIBName4[10];
extern const char szDIBName5[10];

// The formation file: its lines, their count, and the packed DIB of the car being made.
extern char sz_fn[MAX_LINES][260];
extern win16::SHORT znd_num;
extern win16::HGLOBAL hDIB;

// The settings dialog's OK button and password button, found when it opens.
extern win16::HWND hIDOK;
extern win16::HWND hSetPassword;
// The About box's texts.
extern char szCredit[255];
extern char szDataFormat[255];

// The saver's values back to where they start, the formation-file picker's too.
void ResetSaverState();

// ---- The settings store -------------------------------------------------------------------

void GetIniEntries();
void GetIniSettings();
void WriteProfileInt(win16::LPCSTR szSection, win16::LPCSTR szKey, win16::SHORT i);
// WriteFormationSetting, the formation file of the next run, is in saver/public.h.

// ---- The animation ------------------------------------------------------------------------

// The formation of the settings read, as the saver window loads it at its creation (report in
// frLoaded), and its release.
void LoadFormation();
void ReleaseFormation();
win16::LRESULT CALLBACK ScreenSaverProc(win16::HWND hWnd, win16::UINT msg, win16::WPARAM wParam, win16::LPARAM lParam);
void MoveImage(win16::HWND hWnd);
win16::SHORT FoldHeight(win16::SHORT r, win16::SHORT D);
// The formation's length: the width of one unit times the units, 0 for no units or fewer,
// and cut to 2,147,483,147 pixels (the longest the pass-end test compares) beyond that.
win16::LONG FormationLength(win16::LONG lUnitWidth, win16::SHORT nUnits);
// Moves xPos on by xSpeed; TRUE when the pass has ended.
win16::BOOL StepPosition();

// ---- The formation file -------------------------------------------------------------------

// ReadFormationLines, the lines of a formation file, is in saver/public.h.
// The title: the first line of a formation file into a 260-byte buffer (empty for a file
// without lines); FALSE when the file cannot be opened.
win16::BOOL ReadTitleLine(win16::LPCSTR szFile, win16::LPSTR lpTitle);
void LoadFormationFile();
void LoadFormationSound();

// ---- The settings dialog (2003) and the About box (102) -----------------------------------

win16::BOOL CALLBACK ScreenSaverConfigureDialog(win16::HWND hDlg, win16::UINT msg, win16::WPARAM wParam,
                                                win16::LPARAM lParam);
win16::BOOL CALLBACK About(win16::HWND hDlg, win16::UINT message, win16::WPARAM wParam, win16::LPARAM lParam);

}  // namespace zanto
