// The settings dialog.
#include "saver/zanto.h"

namespace zanto {

// The settings dialog's procedure. The module has no template 2003 yet, so DialogBox reports -1
// before this procedure is ever called and configure mode ends with exit code 1; the dialog's
// handling comes with its template.
BOOL CALLBACK ScreenSaverConfigureDialog(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    return FALSE;
}

}  // namespace zanto
