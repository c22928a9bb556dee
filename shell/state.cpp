// The shell's module-wide values, the reset of each, and the reset of the whole module.
#include <cstring>

#include "dib/dib.h"
#include "password/password.h"
#include "saver/zanto.h"
#include "shell/skeleton.h"

namespace zanto {

using namespace win16;

HINSTANCE hMainInstance;
HWND hMainWindow;
char szAppName[APP_NAME_BYTES];
UINT MyHelpMessage;
char szName[40];

FARPROC fpMessageFilter;
HOOKPROC _fnNextMsgFilterHookFunc;

BOOL bSaverIMEWasOn;
POINT ptMouseStart;
BOOL bMouseStartTaken;
BOOL bEnding;

// Every value above back to where it starts: a value added above gets its line here.
void ResetShellState() {
    hMainInstance = HINSTANCE();
    hMainWindow = HWND();
    std::memset(szAppName, 0, sizeof(szAppName));
    MyHelpMessage = 0;
    std::memset(szName, 0, sizeof(szName));
    fpMessageFilter = nullptr;
    _fnNextMsgFilterHookFunc = nullptr;
    bSaverIMEWasOn = FALSE;
    ptMouseStart = POINT();
    bMouseStartTaken = FALSE;
    bEnding = FALSE;
}

void ResetModuleState() {
    ResetShellState();
    ResetPasswordState();
    ResetSaverState();
    ResetDibState();
}

}  // namespace zanto
