// The platform's C run-time generator: values 0 to 32767, never the host's rand().
#include "host/reset.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

DWORD g_randState = 1;  // as if srand(1) had been called, like the run-time at start
host::ResetHook reset([] { g_randState = 1; });

}  // namespace

void srand(UINT seed) { g_randState = seed; }

SHORT rand() {
    g_randState = g_randState * 214013u + 2531011u;
    return static_cast<SHORT>((g_randState >> 16) & 0x7FFF);
}

}  // namespace win16
