// The screen-saver shell: entry point, modes, help key, the saver window's default behaviour.
#pragma once

#include "saver/public.h"
#include "win16/windows.h"

namespace zanto {

// ---- The shell's module-wide values (shell/state.cpp) -------------------------------------

// Module-wide handles and names of the shell.
extern win16::HINSTANCE hMainInstance;
extern win16::HWND hMainWindow;
extern char szAppName[APP_NAME_BYTES];
extern win16::UINT MyHelpMessage;
extern char szName[40];

// The F1 message-filter hook's procedure instance, and the hook it was put in front of.
extern win16::FARPROC fpMessageFilter;
extern win16::HOOKPROC _fnNextMsgFilterHookFunc;

// State of the saver window's input handling.
extern win16::BOOL bSaverIMEWasOn;
extern win16::POINT ptMouseStart;
extern win16::BOOL bMouseStartTaken;
extern win16::BOOL bEnding;

// The shell's values back to zero, as when the module starts.
void ResetShellState();
// Every module-wide value of the saver module back to where it starts: those of the shell, the
// password dialogs, the saver and the DIB reader, each folder resetting its own.
void ResetModuleState();

// ---- Entry, modes and the saver window's default behaviour --------------------------------

win16::BOOL AppInit(win16::HINSTANCE hInstance, win16::HINSTANCE hPrevInstance, win16::SHORT cmdShow,
                    win16::LPSTR lpszCmdLine);
win16::BOOL DoConfigureDialog(win16::HINSTANCE hInstance, win16::BOOL bOwned);
win16::BOOL RegisterDialogClasses(win16::HINSTANCE hInst);
win16::LRESULT CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(win16::SHORT code, win16::WPARAM wParam, win16::LPARAM lParam);
win16::LRESULT DefScreenSaverProc(win16::HWND hWnd, win16::UINT msg, win16::WPARAM wParam, win16::LPARAM lParam);
win16::BOOL fnGetPassword(win16::HWND hWnd);

}  // namespace zanto
