// Password protection: the scrambled password entry and the password dialogs.
#pragma once

#include "shell/skeleton.h"

namespace zanto {

// ---- The password dialogs' module-wide values (password/state.cpp) ------------------------

// State of the change-password dialog.
extern char szStoredPW[21];
extern win16::HWND hOldPWEdit, hNewPWEdit, hRetypePWEdit, hChangeOK, hOldPWLabel, hNewPWLabel, hRetypePWLabel;
extern win16::BOOL bHelpOpened;
extern win16::BOOL bChangeIMEWasOn;

// State of the unlock dialog and its notice.
extern win16::BOOL bNoticeUp;
extern win16::BOOL bUnlockIMEWasOn;
extern win16::FARPROC lpfnInvalidProc;
extern win16::BOOL bNoticeClosing;

// The password dialogs' values back to zero, as when the module starts.
void ResetPasswordState();

// ---- Scrambling ---------------------------------------------------------------------------

// The scrambler's fixed constant. The entry lives in a section that every saver of the system
// reads, each with this one constant: an entry made with another never matches.
constexpr win16::BYTE kScrambleKey = 0xA7;

win16::BOOL TwiddleBits(win16::BYTE* lpByte, win16::SHORT nOperand);
void Encrypt(win16::LPSTR lpszText);
// Upper-cases and scrambles a typed password in place, giving the form the entry holds.
void ConvertString(win16::LPSTR lpszText);
// Overwrites a buffer that held a password, so the typed text does not linger in memory.
void ClearPassword(win16::LPSTR lpszText, win16::SHORT nSize);

// ---- The dialogs --------------------------------------------------------------------------

// The unlock dialog (2001) and its wrong-password notice (2002).
win16::BOOL CALLBACK DLGGETPASSWORD(win16::HWND hDlg, win16::UINT msg, win16::WPARAM wParam, win16::LPARAM lParam);
win16::BOOL CALLBACK DLGINVALIDPASSWORD(win16::HWND hDlg, win16::UINT msg, win16::WPARAM wParam,
                                        win16::LPARAM lParam);
// The change-password dialog (2000).
win16::BOOL CALLBACK DLGCHANGEPASSWORD(win16::HWND hDlg, win16::UINT msg, win16::WPARAM wParam,
                                       win16::LPARAM lParam);

}  // namespace zanto
