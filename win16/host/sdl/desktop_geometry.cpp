/*
 * Converts points and rectangles between the Win16 screen, a view's own pixels and the desktop.
 * Views count from their window's corner and the desktop from the origin, so offsets in screen
 * units are applied on the screen side of the scaling and the origin on the host side.
 */
#include "host/sdl/desktop_geometry.h"

#include <algorithm>

namespace win16::host::sdl {
namespace {

// `r` (screen coordinates) in the coordinates of the window at `rect`; empty stays empty.
Rect Within(const Rect& r, const Rect& rect) {
    if (r.empty()) return {};
    return {r.left - rect.left, r.top - rect.top, r.right - rect.left, r.bottom - rect.top};
}

}  // namespace

Rect DesktopGeometry::place(const Rect& rect) const {
    const Point corner = toDesktop({rect.left, rect.top});
    // Only the size is scaled here: at N = 2 and origin (100, 0), a window 10,5 to 40,25 gives
    // 120,10 to 180,50.
    const Rect host = scale_.toHost(Rect{0, 0, rect.width(), rect.height()});
    return {corner.x, corner.y, corner.x + std::max(host.width(), 1), corner.y + std::max(host.height(), 1)};
}

HitAreas DesktopGeometry::hits(const TopLevel& window) const {
    return {scale_.toHost(Within(window.caption, window.rect)), scale_.toHost(Within(window.systemMenu, window.rect))};
}

Point DesktopGeometry::fromView(const Rect& rect, Point local) const {
    const Point p = scale_.toScreen(local);
    return {rect.left + p.x, rect.top + p.y};
}

Point DesktopGeometry::toView(const Rect& rect, Point point) const {
    return scale_.toHost(Point{point.x - rect.left, point.y - rect.top});
}

// With origin x 100 and N = 2, desktop x 121 gives 10, and toDesktop returns 120.
Point DesktopGeometry::fromDesktop(Point at) const { return scale_.toScreen(Point{at.x - origin_.x, at.y - origin_.y}); }

Point DesktopGeometry::toDesktop(Point point) const {
    const Point p = scale_.toHost(point);
    return {origin_.x + p.x, origin_.y + p.y};
}

}  // namespace win16::host::sdl
