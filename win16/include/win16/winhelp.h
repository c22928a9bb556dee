// The help engine: topics of a help file shown in a help window.
#pragma once

#include "win16/types.h"

namespace win16 {

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;

// Shows the topic of `helpFile` that `data` names (HELP_CONTEXT: a context number) in the help
// window, or closes that window (HELP_QUIT). Nonzero on success; 0 when the help file or the
// topic cannot be found.
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data);

}  // namespace win16
