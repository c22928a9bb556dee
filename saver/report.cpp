// Reports of a formation for tools: the saver window's own load, for no window.
#include "saver/report.h"

#include "saver/zanto.h"

namespace zanto {

using namespace win16;

void ReportFormation(LPCSTR szFile, FORMATIONREPORT* lpReport, const REPORTHOOKS* lpHooks) {
    GetIniSettings();
    static char szSet[260];
    lstrcpy(szSet, szZNDfn);
    if (szFile) {
        // A name longer than the setting holds is cut, as a path read from control.ini is.
        SHORT n = 0;
        while (n < static_cast<SHORT>(sizeof(szZNDfn)) - 1 && szFile[n]) {
            szZNDfn[n] = szFile[n];
            ++n;
        }
        szZNDfn[n] = 0;
    }
    lpReportHooks = lpHooks;
    LoadFormation();
    if (lpHooks && lpHooks->lpfnLoaded)
        lpHooks->lpfnLoaded(hWave ? lpWave : nullptr, hWave ? frLoaded.sound.dwImageSize : 0);
    lpReportHooks = nullptr;
    *lpReport = frLoaded;
    lstrcpy(lpReport->szIniFile, szIniFile);
    lstrcpy(lpReport->szIniSection, szAppName);
    lstrcpy(lpReport->szIniKey, szZNDName);
    ReleaseFormation();
    lstrcpy(szZNDfn, szSet);
}

}  // namespace zanto
