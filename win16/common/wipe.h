// Wiping text that must not outlive its use (a typed password): its bytes are overwritten where
// they lie before the memory goes back, so a later allocation, a core file or a swap page does
// not find them.
#pragma once

#include <string>

namespace win16 {

// Overwrites every byte `text` owns, its unused capacity included, with zeros, and empties it.
inline void Wipe(std::string& text) {
    text.resize(text.capacity());
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
    text.clear();
}

}  // namespace win16
