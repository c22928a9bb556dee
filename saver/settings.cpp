// The settings store: the saver's six settings in control.ini, and the names and messages of
// the string table.
#include "resources/ids.h"
#include "saver/zanto.h"

namespace zanto {

using namespace win16;

void GetIniEntries() {
    LoadString(hMainInstance, IDS_ISPASSWORD, szIsPassword, sizeof(szIsPassword));
    LoadString(hMainInstance, IDS_INIFILE, szIniFile, sizeof(szIniFile));
    LoadString(hMainInstance, IDS_SCREENSAVER, szScreenSaver, sizeof(szScreenSaver));
    LoadString(hMainInstance, IDS_PASSWORD, szPassword, sizeof(szPassword));
    LoadString(hMainInstance, IDS_DIFFERENTPW, szDifferentPW, sizeof(szDifferentPW));
    LoadString(hMainInstance, IDS_CHANGEPW, szChangePW, sizeof(szChangePW));
    LoadString(hMainInstance, IDS_BADOLDPW, szBadOldPW, sizeof(szBadOldPW));
    LoadString(hMainInstance, IDS_HELPFILE, szHelpFile, sizeof(szHelpFile));
    LoadString(hMainInstance, IDS_NOHELPMEMORY, szNoHelpMemory, sizeof(szNoHelpMemory));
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
