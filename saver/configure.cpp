// The settings dialog and the About box.
#include "password/password.h"
#include "saver/picker.h"
#include "resources/ids.h"
#include "saver/zanto.h"

namespace zanto {

using namespace win16;

// What edit 1003 shows for an empty formation-file setting: （なし）
static const char szNone[] = "（なし）";
static const char szHelpNotice[] = "WinHelp()呼び出しをここに挿入してください。";

// GetIniEntries runs first because it loads the names by which GetIniSettings finds its values.
// The handles kept here, hSetPassword and hIDOK, serve the later commands of the dialog.
static void InitSettings(HWND hDlg) {
    GetIniEntries();
    GetIniSettings();
    SetDlgItemInt(hDlg, IDC_ELAPSE, wElapse, FALSE);
    // The field is unsigned, so with Win16's 16-bit UINT a speed of -5 appears as 65531; the cast
    // to SHORT in SaveSettings makes it -5 again.
    SetDlgItemInt(hDlg, IDC_SPEED, static_cast<UINT>(xSpeed), FALSE);
    SetDlgItemInt(hDlg, IDC_UNITS, static_cast<UINT>(xUnit_Num), FALSE);
    // The text for "none" goes into szZNDfn itself, so SaveSettings has to turn it back into an
    // empty name.
    if (!szZNDfn[0]) lstrcpy(szZNDfn, szNone);
    SetDlgItemText(hDlg, IDC_FORMATION, szZNDfn);
    SendDlgItemMessage(hDlg, IDC_SOUND, BM_SETCHECK, static_cast<WPARAM>(bSOUNDOK), 0);
    SendDlgItemMessage(hDlg, IDC_PROTECT, BM_SETCHECK, static_cast<WPARAM>(bPassword), 0);
    hSetPassword = GetDlgItem(hDlg, IDC_SETPASSWORD);
    EnableWindow(hSetPassword, bPassword);
    hIDOK = GetDlgItem(hDlg, IDOK);
    if (ReadTitleLine(szZNDfn, sz_fn[0])) SetDlgItemText(hDlg, IDC_TITLE, sz_fn[0]);
}

static void SaveSettings(HWND hDlg) {
    // No success flag is asked for, so a field that holds no number reads as 0.
    wElapse = GetDlgItemInt(hDlg, IDC_ELAPSE, nullptr, FALSE);
    xSpeed = static_cast<SHORT>(GetDlgItemInt(hDlg, IDC_SPEED, nullptr, FALSE));
    xUnit_Num = static_cast<SHORT>(GetDlgItemInt(hDlg, IDC_UNITS, nullptr, FALSE));
    bSOUNDOK = static_cast<SHORT>(IsDlgButtonChecked(hDlg, IDC_SOUND));
    GetDlgItemText(hDlg, IDC_FORMATION, szZNDfn, sizeof(szZNDfn));
    // Undoes the substitution made by InitSettings, so that the profile gets an empty name and not
    // the display text.
    if (!lstrcmp(szZNDfn, szNone)) szZNDfn[0] = 0;
    bPassword = static_cast<SHORT>(IsDlgButtonChecked(hDlg, IDC_PROTECT));
    WriteProfileInt(szAppName, szTimerName, static_cast<SHORT>(wElapse));
    WriteProfileInt(szAppName, szXSpeedName, xSpeed);
    WriteProfileInt(szAppName, szUnit_NumName, xUnit_Num);
    WriteProfileInt(szAppName, szSOUNDOKName, bSOUNDOK);
    WriteProfileInt(szAppName, szIsPassword, bPassword);
    WritePrivateProfileString(szAppName, szZNDName, szZNDfn, szIniFile);
}

// DialogBox returns only when the password dialog has closed, so the procedure instance can be
// freed right after it.
static void ChangePassword(HWND hDlg) {
    FARPROC lpfn = MakeProcInstance(DLGCHANGEPASSWORD, hMainInstance);
    if (!lpfn) return;
    DialogBox(hMainInstance, MAKEINTRESOURCE(IDD_CHANGEPASSWORD), hDlg, reinterpret_cast<DLGPROC>(lpfn));
    FreeProcInstance(lpfn);
    // A nonzero last argument makes the message take a window handle: the focus moves to the OK
    // button.
    SendMessage(hDlg, WM_NEXTDLGCTL, hIDOK.value(), 1);
}

static void ShowAbout(HWND hDlg) {
    FARPROC lpProcAbout = MakeProcInstance(About, hMainInstance);
    DialogBox(hMainInstance, MAKEINTRESOURCE(IDD_ABOUT), hDlg, reinterpret_cast<DLGPROC>(lpProcAbout));
    FreeProcInstance(lpProcAbout);
}

// Ends with 1 after saving and 0 after Cancel, which writes nothing to the profile.
BOOL CALLBACK ScreenSaverConfigureDialog(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        InitSettings(hDlg);
        return TRUE;
    }
    if (msg == WM_COMMAND) {
        switch (static_cast<SHORT>(wParam)) {
            case IDOK:
                SaveSettings(hDlg);
                EndDialog(hDlg, 1);
                return TRUE;
            case IDCANCEL:
                EndDialog(hDlg, 0);
                return TRUE;
            case IDC_BROWSE:
                CD_FileOpen(hDlg);
                return TRUE;
            case IDC_PROTECT:
                // The flag is flipped first, and the check mark and the password button then
                // follow it. The profile gets the new value only through OK.
                bPassword = static_cast<SHORT>(bPassword ^ 1);
                CheckDlgButton(hDlg, IDC_PROTECT, static_cast<UINT>(bPassword));
                EnableWindow(hSetPassword, bPassword);
                return FALSE;
            case IDC_SETPASSWORD:
                ChangePassword(hDlg);
                return FALSE;
            case IDC_ABOUT:
                ShowAbout(hDlg);
                return TRUE;
        }
        return FALSE;
    }
    // The message number is a run-time value, so it cannot be a case label. Without the test for
    // 0, an unset MyHelpMessage would match WM_NULL.
    if (MyHelpMessage && msg == MyHelpMessage) {
        MessageBox(hDlg, szHelpNotice, szName, MB_OK);
        return FALSE;
    }
    return FALSE;
}

BOOL CALLBACK About(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            LoadString(hMainInstance, IDS_CREDIT, szCredit, sizeof(szCredit));
            SetDlgItemText(hDlg, -1, szCredit);
            LoadString(hMainInstance, IDS_DATAFORMAT, szDataFormat, sizeof(szDataFormat));
            SetDlgItemText(hDlg, IDC_DATAFORMAT, szDataFormat);
            return TRUE;
        case WM_COMMAND:
            // Esc arrives as IDCANCEL, so it closes the box just as OK does.
            if (wParam == IDOK || wParam == IDCANCEL) {
                EndDialog(hDlg, 1);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

}  // namespace zanto
