// A region of pixels as a list of disjoint rectangles: what a device context may draw into,
// and the area of a window that needs painting.
#pragma once

#include <algorithm>
#include <vector>

#include "common/geometry.h"

namespace win16 {

inline Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return r.empty() ? Rect{} : r;
}

inline Rect Union(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

inline Rect Offset(const Rect& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

class Region {
public:
    Region() = default;
    explicit Region(const Rect& r) {
        if (!r.empty()) rects_.push_back(r);
    }

    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }

    Rect bounds() const {
        Rect b;
        for (const Rect& r : rects_) b = Union(b, r);
        return b;
    }

    void clear() { rects_.clear(); }

    // Keeps only what lies inside `clip`.
    void intersect(const Rect& clip) {
        std::vector<Rect> kept;
        for (const Rect& r : rects_) {
            Rect i = Intersect(r, clip);
            if (!i.empty()) kept.push_back(i);
        }
        rects_ = std::move(kept);
    }

    // Removes `hole`, splitting rectangles into at most four pieces each.
    void subtract(const Rect& hole) {
        if (hole.empty()) return;
        std::vector<Rect> kept;
        for (const Rect& r : rects_) {
            Rect i = Intersect(r, hole);
            if (i.empty()) {
                kept.push_back(r);
                continue;
            }
            if (r.top < i.top) kept.push_back({r.left, r.top, r.right, i.top});
            if (i.bottom < r.bottom) kept.push_back({r.left, i.bottom, r.right, r.bottom});
            if (r.left < i.left) kept.push_back({r.left, i.top, i.left, i.bottom});
            if (i.right < r.right) kept.push_back({i.right, i.top, r.right, i.bottom});
        }
        rects_ = std::move(kept);
    }

    // Adds `r`, keeping the rectangles disjoint.
    void add(const Rect& r) {
        if (r.empty()) return;
        Region piece(r);
        for (const Rect& existing : rects_) piece.subtract(existing);
        rects_.insert(rects_.end(), piece.rects_.begin(), piece.rects_.end());
    }

    void offset(int dx, int dy) {
        for (Rect& r : rects_) r = Offset(r, dx, dy);
    }

private:
    std::vector<Rect> rects_;
};

}  // namespace win16
