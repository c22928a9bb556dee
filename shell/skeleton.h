// The screen-saver shell: entry point, modes, help key, the saver window's default behaviour.
#pragma once

#include "win16/windows.h"

namespace zanto {
using namespace win16;
}

namespace zanto {

// Module-wide handles and names of the shell.
extern HINSTANCE hMainInstance;
extern HWND hMainWindow;
extern char szAppName[40];
extern UINT MyHelpMessage;
extern char szName[40];

SHORT PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, SHORT cmdShow);
BOOL AppInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, SHORT cmdShow, LPSTR lpszCmdLine);
BOOL DoConfigureDialog(HINSTANCE hInstance, BOOL bOwned);
BOOL RegisterDialogClasses(HINSTANCE hInst);
LRESULT CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(SHORT code, WPARAM wParam, LPARAM lParam);
LRESULT DefScreenSaverProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL fnGetPassword(HWND hWnd);

// State of the saver window's input handling.
extern BOOL bSaverIMEWasOn;
extern POINT ptMouseStart;
extern BOOL bMouseStartTaken;
extern BOOL bEnding;

// Dialog procedures.
BOOL CALLBACK ScreenSaverConfigureDialog(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK DLGGETPASSWORD(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK DLGINVALIDPASSWORD(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK DLGCHANGEPASSWORD(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK About(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The About box's texts.
extern char szCredit[255];
extern char szDataFormat[255];

// State of the change-password dialog.
extern char szStoredPW[21];
extern HWND hOldPWEdit, hNewPWEdit, hRetypePWEdit, hChangeOK, hOldPWLabel, hNewPWLabel, hRetypePWLabel;
extern BOOL bHelpOpened;
extern BOOL bChangeIMEWasOn;

// State of the unlock dialog and its notice.
extern BOOL bNoticeUp;
extern BOOL bUnlockIMEWasOn;
extern FARPROC lpfnInvalidProc;
extern BOOL bNoticeClosing;

}  // namespace zanto
