// The screen-saver shell: the entry point and its two modes, the F1 message-filter hook, and the
// saver window's default behaviour that decides when the saver ends.
#include "shell/skeleton.h"

#include "resources/ids.h"
#include "saver/zanto.h"

namespace zanto {

using namespace win16;

// The pen-windows registration entry, as the extension exports it.
using PENAPPPROC = void (*)(WORD, BOOL);

static const char szClassName[] = "WindowsScreenSaverClass";

// The instance and the section name, which everything after reads.
static void StartModule(HINSTANCE hInstance) {
    // The instance must be stored first, because the LoadString below reads it; szAppName in turn
    // names the control.ini section and the help message.
    hMainInstance = hInstance;
    LoadString(hMainInstance, IDS_APPNAME, szAppName, sizeof(szAppName));
}

// lstrcmpi returns 0 for equal strings and ignores case, so "/S" runs the saver. The whole string
// has to match: an empty command line or "/s x" gives MODE_CONFIGURE_ALONE.
SHORT CommandMode(LPCSTR lpszCmdLine) {
    if (!lstrcmpi(lpszCmdLine, "/s") || !lstrcmpi(lpszCmdLine, "-s") || !lstrcmpi(lpszCmdLine, "s")) return MODE_RUN;
    if (!lstrcmpi(lpszCmdLine, "/c") || !lstrcmpi(lpszCmdLine, "-c") || !lstrcmpi(lpszCmdLine, "c")) return MODE_CONFIGURE;
    return MODE_CONFIGURE_ALONE;
}

void InitForTools(HINSTANCE hInstance) {
    StartModule(hInstance);
    GetIniEntries();
}

SHORT PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, SHORT cmdShow) {
    MSG msg;
    SHORT nExit = 0;

    StartModule(hInstance);

    PENAPPPROC lpfnRegisterPenApp = nullptr;
    // The metric is the pen extension's module handle, or 0 without one. Going through WORD keeps
    // a handle above 0x7FFF from being sign-extended.
    if (SHORT hPenWin = GetSystemMetrics(SM_PENWINDOWS))
        lpfnRegisterPenApp = reinterpret_cast<PENAPPPROC>(
            GetProcAddress(HINSTANCE(static_cast<WORD>(hPenWin)), "RegisterPenApp"));
    if (lpfnRegisterPenApp) lpfnRegisterPenApp(1, TRUE);

    // Registering needs szAppName loaded. A result of 0 means no message number, so the hook is
    // neither set here nor removed at the end.
    MyHelpMessage = RegisterWindowMessage(szAppName);
    if (MyHelpMessage) {
        fpMessageFilter = MakeProcInstance(HELPMESSAGEFILTERHOOKFUNCTION, hMainInstance);
        _fnNextMsgFilterHookFunc = SetWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(fpMessageFilter));
    }

    const SHORT nMode = CommandMode(lpszCmdLine);
    if (nMode == MODE_RUN) {
        if (AppInit(hInstance, hPrevInstance, cmdShow, lpszCmdLine)) {
            while (GetMessage(&msg, HWND(), 0, 0)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            // WM_QUIT ends the loop and carries the value given to PostQuitMessage, which is 0 in
            // DefScreenSaverProc.
            nExit = static_cast<SHORT>(msg.wParam);
        }
    } else if (nMode == MODE_CONFIGURE) {
        nExit = DoConfigureDialog(hInstance, TRUE);
    } else {
        nExit = DoConfigureDialog(hInstance, FALSE);
    }

    if (lpfnRegisterPenApp) lpfnRegisterPenApp(1, FALSE);
    if (MyHelpMessage) {
        // The hook goes before its procedure instance is freed; in the other order Windows could
        // still call the freed address.
        UnhookWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(fpMessageFilter));
        FreeProcInstance(fpMessageFilter);
    }
    return nExit;
}

BOOL AppInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, SHORT cmdShow, LPSTR lpszCmdLine) {
    if (hPrevInstance) return FALSE;  // one saver at a time

    WNDCLASS cls;
    // With no class cursor, Windows has none to put back over the one that WM_SETCURSOR hides.
    cls.hCursor = HCURSOR();
    cls.hIcon = LoadIcon(hInstance, MAKEINTRESOURCE(IDI_ZANTO));
    cls.lpszMenuName = nullptr;
    cls.lpszClassName = szClassName;
    cls.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    cls.hInstance = hInstance;
    cls.style = CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS | CS_DBLCLKS;
    cls.lpfnWndProc = ScreenSaverProc;
    cls.cbWndExtra = 0;
    cls.cbClsExtra = 0;
    if (!RegisterClass(&cls)) return FALSE;

    // WM_CREATE reaches ScreenSaverProc before this call returns, so hMainWindow is not yet set
    // while it is handled.
    hMainWindow = CreateWindowEx(WS_EX_TOPMOST, szClassName, "", WS_POPUP | WS_VISIBLE, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 HWND(), HMENU(), hInstance, nullptr);
    return hMainWindow ? TRUE : FALSE;
}

BOOL DoConfigureDialog(HINSTANCE hInstance, BOOL bOwned) {
    FARPROC lpfnConfig = MakeProcInstance(ScreenSaverConfigureDialog, hInstance);
    if (!lpfnConfig) return FALSE;
    // An owned dialog disables the window that was active until it closes; with bOwned FALSE it
    // stands alone.
    HWND hwndOwner = bOwned ? GetActiveWindow() : HWND();
    if (RegisterDialogClasses(hInstance)) {
        hMainWindow = HWND();
        DialogBox(hInstance, MAKEINTRESOURCE(IDD_SETTINGS), hwndOwner, reinterpret_cast<DLGPROC>(lpfnConfig));
    }
    FreeProcInstance(lpfnConfig);
    // TRUE means the procedure instance was made, not that the user pressed OK: DialogBox's result
    // is dropped. WinMain returns it as exit code 1.
    return TRUE;
}

// There are no classes to register; FALSE here would keep the settings dialog from opening.
BOOL RegisterDialogClasses(HINSTANCE hInst) { return TRUE; }

// F1 in any of the module's dialogs becomes the help message, posted to the dialog itself.
LRESULT CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(SHORT code, WPARAM wParam, LPARAM lParam) {
    if (code < 0) return DefHookProc(code, wParam, lParam, &_fnNextMsgFilterHookFunc);
    // Code 0 is a dialog's message; positive codes, such as a menu's, pass through untouched.
    if (code > 0) return 0;
    LPMSG lpMsg = static_cast<LPMSG>(LParamToPtr(lParam));
    if (lpMsg && lpMsg->message == WM_KEYDOWN && lpMsg->wParam == VK_F1) {
        HWND hWnd = lpMsg->hwnd;
        // A key record naming no window has no dialog to tell; the key is consumed all the same.
        while (hWnd && (GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)) {
            // The key names the control with the focus, so the climb goes from, say, an edit field
            // to its dialog. It stops at the first window without WS_CHILD, since for that one
            // this word would give the owner.
            HWND hParent = HWND(GetWindowWord(hWnd, GWW_HWNDPARENT));
            if (!hParent) break;
            hWnd = hParent;
        }
        if (hWnd) PostMessage(hWnd, MyHelpMessage, 0, 0);
        // Nonzero tells the dialog's message loop that the key is handled, so no control sees F1.
        return 1;
    }
    return DefHookProc(code, wParam, lParam, &_fnNextMsgFilterHookFunc);
}

}  // namespace zanto
