// The messages of common-dialog failures, under the caption RAZODO.
#include "config/error.h"

#include "saver/picker.h"

namespace zanto {

using namespace win16;

// Turns a common-dialog error code into the number of a string resource, loads that string and
// shows it in a message box. ProcessCDError drives this path and falls back on ReportError when
// the string cannot be loaded. The texts of ReportError are compiled in, so it still works when
// the resources do not.
const char gszAppName[] = "RAZODO";
static const char gszAllocErrorMsg[] = "メモリ割り当てエラー!";
static const char gszLockErrorMsg[] = "メモリ ロック エラー!";
static const char gszLoadStrFail[] = "LoadString が失敗!";

// The string of each failure code that has a message.
static WORD StringOfError(DWORD dwErrorCode) {
    // The results are string numbers in the resources of hMainInstance: FNERR_BUFFERTOOSMALL gives
    // 27, so string 27 is loaded. Renumbering one side alone would show the wrong text.
    switch (dwErrorCode) {
        case CDERR_DIALOGFAILURE: return 1;
        case CDERR_STRUCTSIZE: return 2;
        case CDERR_INITIALIZATION: return 3;
        case CDERR_NOTEMPLATE: return 4;
        case CDERR_NOHINSTANCE: return 5;
        case CDERR_LOADSTRFAILURE: return 6;
        case CDERR_FINDRESFAILURE: return 7;
        case CDERR_LOADRESFAILURE: return 8;
        case CDERR_LOCKRESFAILURE: return 9;
        case CDERR_MEMALLOCFAILURE: return 10;
        case CDERR_MEMLOCKFAILURE: return 11;
        case CDERR_NOHOOK: return 12;
        case PDERR_SETUPFAILURE: return 13;
        case PDERR_PARSEFAILURE: return 14;
        case PDERR_RETDEFFAILURE: return 15;
        case PDERR_LOADDRVFAILURE: return 16;
        case PDERR_GETDEVMODEFAIL: return 17;
        case PDERR_INITFAILURE: return 18;
        case PDERR_NODEVICES: return 19;
        case PDERR_NODEFAULTPRN: return 20;
        case PDERR_DNDMMISMATCH: return 21;
        case PDERR_CREATEICFAILURE: return 22;
        case PDERR_PRINTERNOTFOUND: return 23;
        case CFERR_NOFONTS: return 24;
        case FNERR_SUBCLASSFAILURE: return 25;
        case FNERR_INVALIDFILENAME: return 26;
        case FNERR_BUFFERTOOSMALL: return 27;
        // 0 can mean "no message" because the numbers above start at 1. The code 0 that
        // CommDlgExtendedError gives after a plain cancel ends here too.
        default: return 0;
    }
}

void ProcessCDError(DWORD dwErrorCode) {
    WORD wStringID = StringOfError(dwErrorCode);
    if (!wStringID) return;
    // LoadString returns 0 when it copies nothing. The sizeof is the full capacity only while
    // gszBuffer is declared as an array.
    if (!LoadString(hMainInstance, wStringID, gszBuffer, sizeof(gszBuffer))) {
        ReportError(3);
        return;
    }
    MessageBox(ghWnd, gszBuffer, gszAppName, MB_OK);
}

void ReportError(WORD wErrorType) {
    LPCSTR lpszErrorMsg;
    switch (wErrorType) {
        case 1: lpszErrorMsg = gszAllocErrorMsg; break;
        case 2: lpszErrorMsg = gszLockErrorMsg; break;
        case 3: lpszErrorMsg = gszLoadStrFail; break;
        // Leaving here keeps an unset lpszErrorMsg from reaching MessageBox.
        default: return;
    }
    MessageBox(ghWnd, lpszErrorMsg, gszAppName, MB_OK);
}

}  // namespace zanto
