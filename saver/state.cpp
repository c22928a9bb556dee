// The saver's module-wide values (settings, names and messages, animation, formation file,
// settings dialog, About box and formation-file picker) and their reset.
#include <cstring>

#include "saver/picker.h"
#include "saver/zanto.h"

namespace zanto {

using namespace win16;

WORD wElapse;
SHORT xSpeed;
SHORT xUnit_Num;
SHORT bSOUNDOK;
char szZNDfn[ZND_PATH_BYTES];
SHORT bPassword;

const char szTimerName[9] = "タイマー";
const char szXSpeedName[9] = "スピード";
const char szUnit_NumName[11] = "ユニット数";
const char szSOUNDOKName[9] = "サウンド";
const char szZNDName[13] = "編成ファイル";

char szIsPassword[22];
char szIniFile[INI_FILE_BYTES];
char szScreenSaver[22];
char szPassword[16];
char szDifferentPW[255];
char szChangePW[30];
char szBadOldPW[255];
char szHelpFile[13];
char szNoHelpMemory[255];

HBITMAP hbmImage[MAX_CARS];
SHORT xCar_Num;
LONG totalwidth;
LONG xPos;
SHORT yPos;
LPSTR lpWave;
HGLOBAL hWave;
HGLOBAL hresWave;
UINT wTimer;
const char szDIBName1[10] = "ZantoDIB1";
const char szDIBName2[10] = "ZantoDIB2";
const char szDIBName3[10] = "ZantoDIB3";
const char szDIBName4[10] = "ZantoDIB4";
const char szDIBName5[10] = "ZantoDIB5";

char sz_fn[MAX_LINES][260];
SHORT znd_num;
HGLOBAL hDIB;
FORMATIONREPORT frLoaded;
const REPORTHOOKS* lpReportHooks;

HWND hIDOK;
HWND hSetPassword;
char szCredit[255];
char szDataFormat[255];

char gszFilter[256];
char gszBuffer[256];
HWND ghWnd;

// Every value above that can change back to where it starts (the keys and the bitmap names are
// constants): a value added above gets its line here.
void ResetSaverState() {
    wElapse = 0;
    xSpeed = xUnit_Num = bSOUNDOK = bPassword = 0;
    std::memset(szZNDfn, 0, sizeof(szZNDfn));

    std::memset(szIsPassword, 0, sizeof(szIsPassword));
    std::memset(szIniFile, 0, sizeof(szIniFile));
    std::memset(szScreenSaver, 0, sizeof(szScreenSaver));
    std::memset(szPassword, 0, sizeof(szPassword));
    std::memset(szDifferentPW, 0, sizeof(szDifferentPW));
    std::memset(szChangePW, 0, sizeof(szChangePW));
    std::memset(szBadOldPW, 0, sizeof(szBadOldPW));
    std::memset(szHelpFile, 0, sizeof(szHelpFile));
    std::memset(szNoHelpMemory, 0, sizeof(szNoHelpMemory));

    for (SHORT i = 0; i < MAX_CARS; ++i) hbmImage[i] = HBITMAP();
    xCar_Num = 0;
    totalwidth = 0;
    xPos = yPos = 0;
    lpWave = nullptr;
    hWave = hresWave = HGLOBAL();
    wTimer = 0;

    std::memset(sz_fn, 0, sizeof(sz_fn));
    znd_num = 0;
    hDIB = HGLOBAL();
    frLoaded = FORMATIONREPORT();
    lpReportHooks = nullptr;

    hIDOK = hSetPassword = HWND();
    std::memset(szCredit, 0, sizeof(szCredit));
    std::memset(szDataFormat, 0, sizeof(szDataFormat));

    std::memset(gszFilter, 0, sizeof(gszFilter));
    std::memset(gszBuffer, 0, sizeof(gszBuffer));
    ghWnd = HWND();
}

}  // namespace zanto
