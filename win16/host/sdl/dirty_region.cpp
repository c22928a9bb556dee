#include "host/sdl/dirty_region.h"

#include <algorithm>

namespace win16::host::sdl {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether `a` and `b` meet along the whole of one side, so that their union is exactly the two
// (a formation's cars side by side, one rectangle a car): one rectangle to present, not several.
bool Adjoin(const Rect& a, const Rect& b) {
    const bool sameRows = a.top == b.top && a.bottom == b.bottom;
    const bool sameColumns = a.left == b.left && a.right == b.right;
    return (sameRows && (a.right == b.left || b.right == a.left)) ||
           (sameColumns && (a.bottom == b.top || b.bottom == a.top));
}

Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

void DirtyRegion::add(const Rect& rect) {
    Rect grown{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, bounds_.width),
               std::min(rect.bottom, bounds_.height)};
    if (grown.empty()) return;

    // A union can reach rectangles that the original did not touch, so keep absorbing until
    // nothing left in the list overlaps or adjoins it.
    for (bool absorbed = true; absorbed;) {
        absorbed = false;
        for (auto it = rects_.begin(); it != rects_.end();) {
            if (Overlap(*it, grown) || Adjoin(*it, grown)) {
                grown = Union(*it, grown);
                it = rects_.erase(it);
                absorbed = true;
            } else {
                ++it;
            }
        }
    }
    rects_.push_back(grown);

    if (rects_.size() > kMaxRects) {
        Rect box = rects_.front();
        for (const Rect& r : rects_) box = Union(box, r);
        rects_.assign(1, box);
    }
}

}  // namespace win16::host::sdl
