// Where configure mode's views lie on the desktop and how their host pixels meet the Win16
// screen. The screen's top-left corner is at `origin` on the desktop and each of its pixels is an
// N x N block (host/scale.h): the view of a window at `rect` is placed at origin + N x rect's
// top-left corner and is N times the window's size. Points inside a view are taken from the
// view's own corner, which after a move by the window manager need not lie on a block's edge:
// the view shows its window's pixels from its corner whatever its place, and its points follow.
#pragma once

#include "host/backend.h"
#include "host/scale.h"

namespace win16::host::sdl {

// Where in a view a press drags it and where it reaches the layer: the window's caption and
// system-menu box in the view's host pixels; empty when the window has none.
struct HitAreas {
    Rect caption;
    Rect systemMenu;
};

class DesktopGeometry {
public:
    DesktopGeometry(Point origin, PixelScale scale) : origin_(origin), scale_(scale) {}

    Point origin() const { return origin_; }
    const PixelScale& scale() const { return scale_; }

    // The desktop rectangle (host pixels) of the view of the window at `rect`: at least one
    // pixel a side, as SDL has no window of no size.
    Rect place(const Rect& rect) const;
    // The caption and system-menu box of `window` in its view's host pixels.
    HitAreas hits(const TopLevel& window) const;
    // The screen point under host point `local` of the view of the window at `rect`.
    Point fromView(const Rect& rect, Point local) const;
    // The host point of that view where the block of screen point `point` starts.
    Point toView(const Rect& rect, Point point) const;
    // The screen point whose block holds desktop point `at` (rounded down, as PixelScale's
    // toScreen rounds: a view dropped between two blocks belongs to the one it starts in).
    Point fromDesktop(Point at) const;
    // The desktop point where the block of screen point `point` starts.
    Point toDesktop(Point point) const;

private:
    Point origin_;
    PixelScale scale_;
};

}  // namespace win16::host::sdl
