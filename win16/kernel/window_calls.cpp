/*
 * Keeps one shared call table, replaced whole and read in place.
 */
#include "kernel/window_calls.h"

namespace win16::kernel {
namespace {

WindowCalls g_calls;

}  // namespace

void SetWindowCalls(const WindowCalls& calls) { g_calls = calls; }

// A later SetWindowCalls shows through a reference already held.
const WindowCalls& CurrentWindowCalls() { return g_calls; }

}  // namespace win16::kernel
