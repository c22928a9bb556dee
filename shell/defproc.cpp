// The saver window's default behaviour: what ends the saver, the password gate, the refused
// system commands, the hidden cursor and the input method switched off while the saver runs.
#include "password/password.h"
#include "resources/ids.h"
#include "saver/zanto.h"
#include "shell/skeleton.h"

namespace zanto {

using namespace win16;

static SHORT Distance(SHORT a, SHORT b) {
    SHORT d = static_cast<SHORT>(a - b);
    return d < 0 ? static_cast<SHORT>(-d) : d;
}

// Asks the gate and closes the window when it allows it. Input that arrives while the gate is
// open or the window is closing is swallowed.
static LRESULT EndRequest(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (bEnding) return 0;
    bEnding = TRUE;
    if (fnGetPassword(hMainWindow)) {
        PostMessage(hWnd, WM_CLOSE, 0, 0);
    } else {
        bEnding = FALSE;
        SetFocus(hWnd);
        if (msg == WM_MOUSEMOVE) bMouseStartTaken = FALSE;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

// The first mouse test only takes the start position; later ones end the saver once the cursor
// is more than three pixels (summed over both axes) from it.
static LRESULT MouseTest(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!bMouseStartTaken) {
        GetCursorPos(&ptMouseStart);
        bMouseStartTaken = TRUE;
        return DefWindowProc(hWnd, msg, wParam, lParam);
    }
    POINT pt;
    GetCursorPos(&pt);
    SHORT dx = Distance(pt.x, ptMouseStart.x);
    SHORT dy = Distance(pt.y, ptMouseStart.y);
    if (static_cast<SHORT>(dx + dy) <= 3) return DefWindowProc(hWnd, msg, wParam, lParam);
    return EndRequest(hWnd, msg, wParam, lParam);
}

// Moves the cursor one pixel up and to the right of where the button went down, or up and to
// the left when it cannot move right or down at all (the bottom-right corner).
static void NudgeCursor() {
    POINT p, t, r;
    GetCursorPos(&p);
    t.x = static_cast<SHORT>(p.x + 1);
    t.y = static_cast<SHORT>(p.y + 1);
    SetCursorPos(t.x, t.y);
    GetCursorPos(&r);
    if (r.x != t.x && r.y != t.y) t.x = static_cast<SHORT>(p.x - 1);
    t.y = static_cast<SHORT>(p.y - 1);
    SetCursorPos(t.x, t.y);
}

LRESULT DefScreenSaverProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            bSaverIMEWasOn = WINNLSEnableIME(HWND(), FALSE);
            break;
        case WM_DESTROY:
            if (bSaverIMEWasOn) WINNLSEnableIME(HWND(), TRUE);
            PostQuitMessage(0);
            break;
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
            if (wParam == 0) return MouseTest(hWnd, msg, wParam, lParam);
            break;
        case WM_SETCURSOR:
            SetCursor(HCURSOR());
            break;
        case WM_NCACTIVATE:
            if (wParam == 0 && !bEnding) return 0;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return EndRequest(hWnd, msg, wParam, lParam);
        case WM_SYSCOMMAND:
            if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) return 0;
            break;
        case WM_MOUSEMOVE:
            return MouseTest(hWnd, msg, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            NudgeCursor();
            return EndRequest(hWnd, msg, wParam, lParam);
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

// The password gate, read afresh at every end request: TRUE when the saver may end.
BOOL fnGetPassword(HWND hWnd) {
    HINSTANCE hInst = HINSTANCE(GetWindowWord(hWnd, GWW_HINSTANCE));
    if (!GetPrivateProfileInt(szAppName, szIsPassword, 0, szIniFile)) return TRUE;
    FARPROC lpfnDlg = MakeProcInstance(DLGGETPASSWORD, hInst);
    if (!lpfnDlg) return FALSE;
    SHORT nResult = DialogBox(hInst, MAKEINTRESOURCE(IDD_UNLOCK), hWnd, reinterpret_cast<DLGPROC>(lpfnDlg));
    FreeProcInstance(lpfnDlg);
    return nResult == TRUE ? TRUE : FALSE;
}

}  // namespace zanto
