#include "host/sdl/present_pacer.h"

#include <algorithm>

namespace win16::host::sdl {

PresentPacer::PresentPacer(int refreshHz)
    : interval_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / (refreshHz > 0 ? refreshHz : 60)))) {}

PresentPacer::Clock::time_point PresentPacer::nextDue(Clock::time_point now) const {
    if (!last_) return now;
    return std::max(now, *last_ + interval_);
}

}  // namespace win16::host::sdl
