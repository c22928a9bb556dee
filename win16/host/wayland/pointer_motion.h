// Tells the pointer's own motion from what only looks like it.
//
// A compositor reports the pointer in surface-local coordinates: when a surface appears under a
// still pointer, moves under it or gets the pointer's focus, the local position changes (an
// enter, or a motion event at a new place) although nothing moved. Only motion counts: a motion
// whose delta from the previous motion on the same surface is not zero, or, where the compositor
// offers relative-pointer, a motion that came with a relative delta of the device. An enter only
// sets where the next delta is measured from, and a surface that was moved or resized (a new
// configure) measures afresh.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace win16::host::wayland {

class PointerMotion {
public:
    // The pointer entered surface `surface` at local `x`, `y` (logical units).
    void enter(std::uintptr_t surface, double x, double y);
    void leave() { surface_.reset(); }
    // `surface` was moved or resized: the next motion on it sets the baseline again.
    void moved(std::uintptr_t surface);
    // The device itself moved by `dx`, `dy` (relative-pointer).
    void relative(double dx, double dy);
    // A motion to local `x`, `y` on the entered surface.
    void motion(double x, double y);
    // The end of one pointer frame (the events of one moment): true when a motion in it was
    // the pointer's own. A compositor whose seat has no frames ends one after every event.
    bool frame();
    // Whether relative motion is reported at all (then it alone decides).
    void useRelative(bool on) { relative_ = on; }

private:
    std::optional<std::uintptr_t> surface_;
    bool baseline_ = false;
    double x_ = 0, y_ = 0;
    bool relative_ = false;
    bool deviceMoved_ = false;
    std::optional<std::pair<double, double>> moveTo_;  // the last motion of this frame
};

}  // namespace win16::host::wayland
