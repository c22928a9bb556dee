// Every table of the layer registers how it is emptied, so that each session (and each test)
// starts with no windows, objects, blocks, files or timers left from an earlier one.
#pragma once

namespace win16::host {

class ResetHook {
public:
    // Registers `reset`; declare one ResetHook at namespace scope beside each table.
    explicit ResetHook(void (*reset)());
};

// Empties every registered table, in the reverse order of registration.
void ResetAllTables();

}  // namespace win16::host
