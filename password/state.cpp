// The password dialogs' module-wide values and their reset.
#include <cstring>

#include "password/password.h"

namespace zanto {

using namespace win16;

char szStoredPW[21];
HWND hOldPWEdit, hNewPWEdit, hRetypePWEdit, hChangeOK, hOldPWLabel, hNewPWLabel, hRetypePWLabel;
BOOL bHelpOpened;
BOOL bChangeIMEWasOn;

BOOL bNoticeUp;
BOOL bUnlockIMEWasOn;
FARPROC lpfnInvalidProc;
BOOL bNoticeClosing;

// Every value above back to where it starts: a value added above gets its line here.
void ResetPasswordState() {
    std::memset(szStoredPW, 0, sizeof(szStoredPW));
    hOldPWEdit = hNewPWEdit = hRetypePWEdit = hChangeOK = HWND();
    hOldPWLabel = hNewPWLabel = hRetypePWLabel = HWND();
    bHelpOpened = FALSE;
    bChangeIMEWasOn = FALSE;
    bNoticeUp = FALSE;
    bUnlockIMEWasOn = FALSE;
    lpfnInvalidProc = nullptr;
    bNoticeClosing = FALSE;
}

}  // namespace zanto
