// The change-password dialog: a first password, or a new one for the old.
#include "password/password.h"
#include "resources/ids.h"
#include "saver/zanto.h"

namespace zanto {

using namespace win16;

// Lets the user set the password kept in the profile, as a first one or in place of an old one.
// WM_INITDIALOG loads the stored scrambled entry into szStoredPW, and whether that is empty
// decides which fields and buttons start enabled. Notifications from the fields then keep those
// states current, and OK hands over to ChangeOK, which checks the typed texts and writes the new
// entry scrambled. The handles and flags are module-wide, so they serve one open dialog at a time.
static constexpr SHORT PASSWORD_BYTES = 21;
static constexpr DWORD HELP_CONTEXT_PASSWORD = 9000;

// Each password field switches the input method off while it has the focus.
static void InputMethodRule(WORD wNotify) {
    // WINNLSEnableIME returns the earlier state, which is kept so that losing the focus turns the
    // input method back on only if it was on before.
    if (wNotify == EN_SETFOCUS)
        bChangeIMEWasOn = WINNLSEnableIME(HWND(), FALSE);
    else if (wNotify == EN_KILLFOCUS && bChangeIMEWasOn)
        WINNLSEnableIME(HWND(), TRUE);
}

static BOOL FieldEmpty(HWND hDlg, SHORT id) {
    char szText[PASSWORD_BYTES];
    GetDlgItemText(hDlg, id, szText, PASSWORD_BYTES);
    // The answer is taken before the buffer is cleared, since clearing would make any field look
    // empty.
    BOOL bEmpty = szText[0] == 0;
    ClearPassword(szText, PASSWORD_BYTES);
    return bEmpty;
}

static void EnableNewFields(BOOL bEnable) {
    EnableWindow(hNewPWEdit, bEnable);
    EnableWindow(hNewPWLabel, bEnable);
    EnableWindow(hRetypePWEdit, bEnable);
    EnableWindow(hRetypePWLabel, bEnable);
}

static void QuitHelp(HWND hDlg) {
    if (bHelpOpened) WinHelp(hDlg, szHelpFile, HELP_QUIT, 0);
}

static BOOL ShowHelp(HWND hDlg) {
    bHelpOpened = WinHelp(hDlg, szHelpFile, HELP_CONTEXT, HELP_CONTEXT_PASSWORD);
    if (!bHelpOpened) MessageBox(hDlg, szNoHelpMemory, szName, MB_OK);
    return FALSE;
}

static BOOL ChangeOK(HWND hDlg) {
    char szOld[PASSWORD_BYTES], szNew[PASSWORD_BYTES], szAgain[PASSWORD_BYTES];
    GetDlgItemText(hDlg, IDC_OLDPW, szOld, PASSWORD_BYTES);
    // Only the old password is scrambled here, as szStoredPW holds the scrambled form; the two new
    // texts are compared as typed.
    ConvertString(szOld);
    GetDlgItemText(hDlg, IDC_NEWPW, szNew, PASSWORD_BYTES);
    GetDlgItemText(hDlg, IDC_RETYPEPW, szAgain, PASSWORD_BYTES);
    BOOL bResult = FALSE;
    if (szStoredPW[0] && lstrcmpi(szOld, szStoredPW) != 0) {
        MessageBox(hDlg, szBadOldPW, szChangePW, MB_OK | MB_ICONHAND);
        SetDlgItemText(hDlg, IDC_NEWPW, "");
        SetDlgItemText(hDlg, IDC_RETYPEPW, "");
        SetDlgItemText(hDlg, IDC_OLDPW, "");
        SetFocus(hOldPWEdit);
    } else if (lstrcmpi(szNew, szAgain) != 0) {
        MessageBox(hDlg, szDifferentPW, szChangePW, MB_OK | MB_ICONHAND);
        SetDlgItemText(hDlg, IDC_NEWPW, "");
        SetDlgItemText(hDlg, IDC_RETYPEPW, "");
        SetFocus(hNewPWEdit);
    } else {
        // EndDialog only marks the dialog as finished, so hDlg still serves QuitHelp below. Two
        // empty new fields also get this far: ConvertString leaves the text empty, an empty entry
        // is written, and the next opening treats that as no password.
        EndDialog(hDlg, 1);
        ConvertString(szNew);
        WritePrivateProfileString(szScreenSaver, szPassword, szNew, szIniFile);
        QuitHelp(hDlg);
        bResult = TRUE;
    }
    ClearPassword(szOld, PASSWORD_BYTES);
    ClearPassword(szNew, PASSWORD_BYTES);
    ClearPassword(szAgain, PASSWORD_BYTES);
    return bResult;
}

BOOL CALLBACK DLGCHANGEPASSWORD(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        hOldPWEdit = GetDlgItem(hDlg, IDC_OLDPW);
        hNewPWEdit = GetDlgItem(hDlg, IDC_NEWPW);
        hRetypePWEdit = GetDlgItem(hDlg, IDC_RETYPEPW);
        hChangeOK = GetDlgItem(hDlg, IDOK);
        hOldPWLabel = GetDlgItem(hDlg, IDC_OLDPW_LABEL);
        hNewPWLabel = GetDlgItem(hDlg, IDC_NEWPW_LABEL);
        hRetypePWLabel = GetDlgItem(hDlg, IDC_RETYPEPW_LABEL);
        // 20 characters and the terminating zero fill the 21-byte buffers exactly, so nothing
        // typed is cut off when it is read back.
        PostMessage(hOldPWEdit, EM_LIMITTEXT, PASSWORD_BYTES - 1, 0);
        PostMessage(hNewPWEdit, EM_LIMITTEXT, PASSWORD_BYTES - 1, 0);
        PostMessage(hRetypePWEdit, EM_LIMITTEXT, PASSWORD_BYTES - 1, 0);
        GetPrivateProfileString(szScreenSaver, szPassword, "", szStoredPW, PASSWORD_BYTES, szIniFile);
        if (szStoredPW[0]) {
            EnableNewFields(FALSE);
            SetFocus(hOldPWEdit);
        } else {
            EnableWindow(hOldPWEdit, FALSE);
            EnableWindow(hOldPWLabel, FALSE);
            // OK is off until a new password is typed, so Enter has to go to Cancel.
            SendMessage(hDlg, DM_SETDEFID, IDCANCEL, 0);
            EnableWindow(hChangeOK, FALSE);
            SetFocus(hNewPWEdit);
        }
        // FALSE keeps the focus set above; TRUE would let the dialog manager choose it.
        return FALSE;
    }
    if (msg == WM_COMMAND) {
        WORD wNotify = HIWORD(static_cast<DWORD>(lParam));
        switch (static_cast<SHORT>(wParam)) {
            case IDC_OLDPW:
                InputMethodRule(wNotify);
                EnableNewFields(!FieldEmpty(hDlg, IDC_OLDPW));
                return FALSE;
            case IDC_NEWPW: {
                InputMethodRule(wNotify);
                BOOL bEmpty = FieldEmpty(hDlg, IDC_NEWPW);
                // With an old password stored, OK stays on even when the new field is empty, which
                // is how a password is removed.
                if (szStoredPW[0]) {
                    EnableWindow(hChangeOK, TRUE);
                } else {
                    SendMessage(hDlg, DM_SETDEFID, bEmpty ? IDCANCEL : IDOK, 0);
                    EnableWindow(hChangeOK, !bEmpty);
                }
                return FALSE;
            }
            case IDC_RETYPEPW:
                InputMethodRule(wNotify);
                return FALSE;
            case IDOK:
                return ChangeOK(hDlg);
            case IDCANCEL:
                EndDialog(hDlg, 0);
                QuitHelp(hDlg);
                return FALSE;
            case IDC_HELP:
                return ShowHelp(hDlg);
        }
        return FALSE;
    }
    // Zero is also WM_NULL, so without the first test a MyHelpMessage still at zero would open the
    // help on that message.
    if (MyHelpMessage && msg == MyHelpMessage) return ShowHelp(hDlg);
    return FALSE;
}

}  // namespace zanto
