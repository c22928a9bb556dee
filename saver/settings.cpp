// The settings store: the saver's six settings in control.ini, and the names and messages of
// the string table.
#include "saver/zanto.h"

namespace zanto {

WORD wElapse;
SHORT xSpeed;
SHORT xUnit_Num;
SHORT bSOUNDOK;
char szZNDfn[260];
SHORT bPassword;

char szTimerName[9] = "タイマー";
char szXSpeedName[9] = "スピード";
char szUnit_NumName[11] = "ユニット数";
char szSOUNDOKName[9] = "サウンド";
char szZNDName[13] = "編成ファイル";

char szIsPassword[22];
char szIniFile[13];
char szScreenSaver[22];
char szPassword[16];
char szDifferentPW[255];
char szChangePW[30];
char szBadOldPW[255];
char szHelpFile[13];
char szNoHelpMemory[255];

void GetIniEntries() {
    LoadString(hMainInstance, 1000, szIsPassword, sizeof(szIsPassword));
    LoadString(hMainInstance, 1001, szIniFile, sizeof(szIniFile));
    LoadString(hMainInstance, 1002, szScreenSaver, sizeof(szScreenSaver));
    LoadString(hMainInstance, 1003, szPassword, sizeof(szPassword));
    LoadString(hMainInstance, 1004, szDifferentPW, sizeof(szDifferentPW));
    LoadString(hMainInstance, 1005, szChangePW, sizeof(szChangePW));
    LoadString(hMainInstance, 1006, szBadOldPW, sizeof(szBadOldPW));
    LoadString(hMainInstance, 1009, szHelpFile, sizeof(szHelpFile));
    LoadString(hMainInstance, 1008, szNoHelpMemory, sizeof(szNoHelpMemory));
}

// Each setting is read with its start value as the default; the unsigned 16-bit result goes
// unchanged into the signed settings too, so 65535 reads as -1.
void GetIniSettings() {
    wElapse = 10;
    xSpeed = 10;
    xUnit_Num = 1;
    bSOUNDOK = 1;
    wElapse = GetPrivateProfileInt(szAppName, szTimerName, static_cast<SHORT>(wElapse), szIniFile);
    xSpeed = static_cast<SHORT>(GetPrivateProfileInt(szAppName, szXSpeedName, xSpeed, szIniFile));
    xUnit_Num = static_cast<SHORT>(GetPrivateProfileInt(szAppName, szUnit_NumName, xUnit_Num, szIniFile));
    bSOUNDOK = static_cast<SHORT>(GetPrivateProfileInt(szAppName, szSOUNDOKName, bSOUNDOK, szIniFile));
    GetPrivateProfileString(szAppName, szZNDName, "", szZNDfn, sizeof(szZNDfn), szIniFile);
    bPassword = static_cast<SHORT>(GetPrivateProfileInt(szAppName, szIsPassword, 0, szIniFile));
}

void WriteProfileInt(LPCSTR szSection, LPCSTR szKey, SHORT i) {
    char achBuf[40];
    wsprintf(achBuf, "%u", i);
    WritePrivateProfileString(szSection, szKey, achBuf, szIniFile);
}

}  // namespace zanto
