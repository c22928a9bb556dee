// What the rest of the layer shares about the files that OpenFile opens.
#pragma once

namespace win16::kernel {

// Closes every file of the handle table; a session starts and ends with none open.
void ResetFiles();

}  // namespace win16::kernel
