// The input method: the host's text input, switched on and off for the whole system.
#include "host/platform.h"
#include "host/reset.h"
#include "win16/winnls.h"

namespace win16 {
namespace {

bool g_imeOn = true;
host::ResetHook reset([] { g_imeOn = true; });

}  // namespace

BOOL WINNLSEnableIME(HWND, BOOL enable) {
    bool was = g_imeOn;
    g_imeOn = enable != FALSE;
    if (was != g_imeOn) host::CurrentBackend().setTextInput(g_imeOn);
    return was ? TRUE : FALSE;
}

BOOL WINNLSGetEnableStatus(HWND) { return g_imeOn ? TRUE : FALSE; }

}  // namespace win16
