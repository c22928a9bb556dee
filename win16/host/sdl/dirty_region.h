// The parts of the screen that changed since the last present, as a short list of rectangles.
#pragma once

#include <cstddef>
#include <vector>

#include "host/backend.h"

namespace win16::host::sdl {

class DirtyRegion {
public:
    // Past this many separate rectangles the region becomes their bounding box: one large copy
    // is cheaper than many small ones, and the list stays bounded.
    static constexpr std::size_t kMaxRects = 16;

    explicit DirtyRegion(Size bounds) : bounds_(bounds) {}

    // Adds `rect`, held to the bounds; overlapping rectangles, and rectangles that meet along
    // a whole side, are merged into their union.
    void add(const Rect& rect);
    void addAll() { add({0, 0, bounds_.width, bounds_.height}); }
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }

private:
    Size bounds_;
    std::vector<Rect> rects_;
};

}  // namespace win16::host::sdl
