// The password dialogs.
#include "shell/skeleton.h"

namespace zanto {

// The unlock dialog's procedure. The module has no template 2001 yet, so DialogBox reports -1
// before this procedure is ever called and the gate refuses; the dialog's handling comes with
// its template.
BOOL CALLBACK DLGGETPASSWORD(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) { return FALSE; }

}  // namespace zanto
