// Icons as USER keeps them, for whoever draws them.
#pragma once

#include <cstdint>
#include <vector>

#include "win16/types.h"

namespace win16::user {

struct Icon {
    int width = 32;
    int height = 32;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom
    std::vector<bool> opaque;           // false where the AND mask lets the background show
};

const Icon* FindIcon(HICON icon);

}  // namespace win16::user
