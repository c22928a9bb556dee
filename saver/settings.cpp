// The settings store: the saver's six settings in control.ini, and the names and messages of
// the string table.
#include "saver/zanto.h"

namespace zanto {

using namespace win16;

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

BOOL WriteFormationSetting(LPCSTR szFile) {
    return WritePrivateProfileString(szAppName, szZNDName, szFile, szIniFile);
}

void WriteProfileInt(LPCSTR szSection, LPCSTR szKey, SHORT i) {
    char achBuf[40];
    wsprintf(achBuf, "%u", i);
    WritePrivateProfileString(szSection, szKey, achBuf, szIniFile);
}

}  // namespace zanto
