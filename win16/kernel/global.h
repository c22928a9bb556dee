// What the rest of the layer knows of global memory beyond the API.
#pragma once

#include <cstddef>
#include <optional>

namespace win16::kernel {

// The number of bytes from `pointer` to the end of the global block that holds it; nothing when
// no block holds it. Lets the layer bound reads through pointers that the API gives no size for.
std::optional<std::size_t> BytesLeftInBlock(const void* pointer);

// Blocks alive and their total size, for tests and leak checks.
std::size_t LiveBlockCount();

}  // namespace win16::kernel
