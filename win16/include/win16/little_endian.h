// The little-endian integers of the era's file images (bitmaps, icons, sounds), read from the
// bytes at `p`, which the caller has checked are there. Not a call of the platform: the one
// reader that the layer, a module and the host program share, so that none writes its own.
#pragma once

#include <cstdint>

namespace win16 {

constexpr std::uint16_t ReadLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace win16
