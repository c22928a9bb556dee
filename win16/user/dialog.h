// What the dialog manager and the control classes of USER share.
#pragma once

#include <string>

#include "kernel/farptr.h"
#include "user/dialog_template.h"
#include "user/window.h"

namespace win16::user {

struct DialogState : WindowData {
    DLGPROC proc = nullptr;
    WORD defId = 0;         // the default push button's id, 0 for none
    HWND savedFocus;        // the control that had the focus when the dialog lost the activation
    bool initializing = false;
    bool modal = false;
    bool ended = false;
    SHORT result = 0;
    kernel::KeptLong initParam;  // what WM_INITDIALOG brought, kept while the dialog lives
    HWND disabledOwner;  // a modal dialog's owner, which it disabled and enables at its end
};

// The dialog state of a window of the dialog class, or null.
DialogState* DialogOf(HWND window);

// Makes the dialog of a template, with its controls, and runs WM_INITDIALOG and the focus rule;
// 0 when a window cannot be made. A modal dialog disables its owner's top-level window first. A far pointer in `param` keeps its selector while the dialog
// lives.
HWND CreateDialogFrom(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc,
                      LPARAM param, bool modal);
// Runs the modal loop of a dialog made by CreateDialogFrom (the hook sees each message with
// `filterCode`), then enables the owner it disabled and destroys it; returns what it ended with.
SHORT RunModalDialog(HWND dialog, SHORT filterCode);

// The dialog manager gives `control` the focus: an edit control gets its whole text selected.
void FocusControl(HWND dialog, HWND control);

// The window procedure of the dialog class.
LRESULT CALLBACK DialogWindowProc(HWND, UINT, WPARAM, LPARAM);

// The class name of dialogs.
inline constexpr const char* kDialogClass = "#32770";

}  // namespace win16::user
