// The messages of common-dialog failures, under the caption RAZODO. They are shown over the
// picker's owner ghWnd, the failure text loaded into the picker's gszBuffer (saver/picker.h).
// The folder keeps no values that change: its caption and texts are constants.
#pragma once

#include "shell/skeleton.h"

namespace zanto {

extern const char gszAppName[];

// Shows the message of a common-dialog failure code; nothing for a code without one.
void ProcessCDError(win16::DWORD dwErrorCode);
// Shows the message of an allocation (1), lock (2) or string-loading (3) failure.
void ReportError(win16::WORD wErrorType);

}  // namespace zanto
