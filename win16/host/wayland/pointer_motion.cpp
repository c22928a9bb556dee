/*
 * Gathers a frame's pointer events and judges them together in frame(), against the position kept
 * from the last enter or motion.
 */
#include "host/wayland/pointer_motion.h"

namespace win16::host::wayland {

void PointerMotion::enter(std::uintptr_t surface, double x, double y) {
    surface_ = surface;
    baseline_ = true;
    x_ = x;
    y_ = y;
    deviceMoved_ = false;
    moveTo_.reset();
}

void PointerMotion::moved(std::uintptr_t surface) {
    if (surface_ == surface) baseline_ = false;
}

void PointerMotion::relative(double dx, double dy) {
    if (dx != 0 || dy != 0) deviceMoved_ = true;
}

void PointerMotion::motion(double x, double y) {
    if (surface_) moveTo_ = {x, y};
}

bool PointerMotion::frame() {
    const bool deviceMoved = deviceMoved_;
    // Cleared even when the frame has no motion, so a device delta cannot count for a later frame.
    deviceMoved_ = false;
    if (!moveTo_) return false;
    const auto [x, y] = *moveTo_;
    moveTo_.reset();
    // Without relative motion, the first one after moved() yields false.
    const bool own = relative_ ? deviceMoved : baseline_ && (x != x_ || y != y_);
    baseline_ = true;
    x_ = x;
    y_ = y;
    return own;
}

}  // namespace win16::host::wayland
