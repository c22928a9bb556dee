// The unlock dialog and its wrong-password notice.
#include "password/password.h"
#include "resources/ids.h"
#include "saver/zanto.h"

namespace zanto {

using namespace win16;

// Asks for the password and ends with 1 only when the typed text, once scrambled, matches the
// profile's entry; a wrong password or Cancel ends with 0. While it is up, the dialog procedure
// consumes deactivation and the system commands that would switch to another task. A wrong
// password opens the notice as a second modal dialog on top, and bNoticeUp tells the unlock dialog
// to let the activation go to it. bNoticeClosing does the same for the notice when it ends.
static constexpr SHORT PASSWORD_BYTES = 21;

// Centres the dialog on the screen at its present size.
static void CentreDialog(HWND hDlg) {
    RECT rc;
    GetWindowRect(hDlg, &rc);
    SHORT cx = GetSystemMetrics(SM_CXSCREEN);
    SHORT cy = GetSystemMetrics(SM_CYSCREEN);
    // The difference is the negative width, so adding half of it moves left from the middle: on a
    // screen 640 wide, a dialog from 100 to 400 gives 320 + (-300 / 2) = 170.
    SHORT x = static_cast<SHORT>(cx / 2 + static_cast<SHORT>(rc.left - rc.right) / 2);
    SHORT y = static_cast<SHORT>(cy / 2 + static_cast<SHORT>(rc.top - rc.bottom) / 2);
    MoveWindow(hDlg, x, y, static_cast<SHORT>(rc.right - rc.left), static_cast<SHORT>(rc.bottom - rc.top), FALSE);
}

static BOOL EndLikeCancel(HWND hDlg) {
    // TRUE puts the standard system menu back, undoing the greyed SC_CLOSE set in WM_INITDIALOG.
    GetSystemMenu(hDlg, TRUE);
    EndDialog(hDlg, 0);
    return FALSE;
}

// OK: the typed password, scrambled, against the entry as it is now. The buffers that held the
// password are cleared before anything else happens.
static BOOL CheckPassword(HWND hDlg) {
    char szTyped[PASSWORD_BYTES];
    char szStored[PASSWORD_BYTES];
    GetDlgItemText(hDlg, IDC_PASSWORD, szTyped, PASSWORD_BYTES);
    // With no entry the default is empty, and an empty field matches it, because ConvertString
    // leaves an empty text as it is.
    GetPrivateProfileString(szScreenSaver, szPassword, "", szStored, PASSWORD_BYTES, szIniFile);
    ConvertString(szTyped);
    BOOL bMatch = lstrcmpi(szStored, szTyped) == 0;
    ClearPassword(szTyped, PASSWORD_BYTES);
    ClearPassword(szStored, PASSWORD_BYTES);
    if (bMatch) {
        EndDialog(hDlg, 1);
        return TRUE;
    }
    // This has to be set before DialogBox, which takes the activation from this dialog at once,
    // and stays set until the notice has ended.
    bNoticeUp = 1;
    HINSTANCE hInst = HINSTANCE(GetWindowWord(hDlg, GWW_HINSTANCE));
    lpfnInvalidProc = MakeProcInstance(DLGINVALIDPASSWORD, hInst);
    DialogBox(hInst, MAKEINTRESOURCE(IDD_WRONGPASSWORD), hDlg, reinterpret_cast<DLGPROC>(lpfnInvalidProc));
    FreeProcInstance(lpfnInvalidProc);
    bNoticeUp = 0;
    // There is no second try in this dialog: once the notice is dismissed, it ends with 0 as
    // Cancel does.
    return EndLikeCancel(hDlg);
}

BOOL CALLBACK DLGGETPASSWORD(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE:
            // Losing the activation gets no default handling unless the notice takes it.
            return (wParam == 0 && !bNoticeUp) ? TRUE : FALSE;

        case WM_INITDIALOG:
            SendDlgItemMessage(hDlg, IDC_ICON, STM_SETICON, LoadIcon(HINSTANCE(), IDI_EXCLAMATION).value(), 0);
            SetWindowText(hDlg, szName);
            CentreDialog(hDlg);
            PostMessage(GetDlgItem(hDlg, IDC_PASSWORD), EM_LIMITTEXT, PASSWORD_BYTES - 1, 0);
            ShowWindow(hDlg, SW_SHOWNORMAL);
            EnableMenuItem(GetSystemMenu(hDlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
            // TRUE lets the dialog manager give the focus to the first tab stop, the password
            // field in the template.
            return TRUE;

        case WM_COMMAND:
            switch (static_cast<SHORT>(wParam)) {
                case IDC_PASSWORD:
                    if (HIWORD(static_cast<DWORD>(lParam)) == EN_SETFOCUS)
                        bUnlockIMEWasOn = WINNLSEnableIME(HWND(), FALSE);
                    else if (HIWORD(static_cast<DWORD>(lParam)) == EN_KILLFOCUS && bUnlockIMEWasOn)
                        WINNLSEnableIME(HWND(), TRUE);
                    return FALSE;
                case IDOK:
                    return CheckPassword(hDlg);
                case IDCANCEL:
                    return EndLikeCancel(hDlg);
            }
            return FALSE;

        case WM_SYSCOMMAND:
            switch (wParam) {
                case SC_NEXTWINDOW:
                case SC_PREVWINDOW:
                    // The handle of an open window is not zero, so it counts as TRUE and keeps the
                    // default handling from switching windows.
                    return bNoticeUp ? FALSE : static_cast<BOOL>(hDlg.value());
                case SC_CLOSE:
                case SC_TASKLIST:
                case SC_HOTKEY:
                    return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

BOOL CALLBACK DLGINVALIDPASSWORD(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCACTIVATE:
            return (wParam == 0 && !bNoticeClosing) ? TRUE : FALSE;
        case WM_INITDIALOG:
            // The flag is still 1 from an earlier notice, and left so it would let this one lose
            // the activation from the start.
            bNoticeClosing = 0;
            SendDlgItemMessage(hDlg, IDC_ICON, STM_SETICON, LoadIcon(HINSTANCE(), IDI_HAND).value(), 0);
            ShowWindow(hDlg, SW_SHOWNORMAL);
            SetWindowText(hDlg, szName);
            return TRUE;
        case WM_COMMAND:
            // Ending the dialog deactivates it, so the flag must be set first or WM_NCACTIVATE
            // would be consumed.
            bNoticeClosing = 1;
            EndDialog(hDlg, 1);
            return TRUE;
        // SC_CLOSE is not held back here: the default handling turns it into a cancel command,
        // which ends the notice through WM_COMMAND.
        case WM_SYSCOMMAND:
            switch (wParam) {
                case SC_NEXTWINDOW:
                case SC_PREVWINDOW:
                    return static_cast<BOOL>(hDlg.value());
                case SC_TASKLIST:
                case SC_HOTKEY:
                    return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

}  // namespace zanto
