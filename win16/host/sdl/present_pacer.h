// Holds presents to at most one per display refresh.
#pragma once

#include <chrono>
#include <optional>

namespace win16::host::sdl {

class PresentPacer {
public:
    using Clock = std::chrono::steady_clock;

    // `refreshHz` as the display mode reports it; 0 (unknown) counts as 60 Hz.
    explicit PresentPacer(int refreshHz);

    // Whether a present may happen at `now`.
    bool due(Clock::time_point now) const { return !last_ || now >= *last_ + interval_; }
    // When the next present may happen; `now` when one may happen already.
    Clock::time_point nextDue(Clock::time_point now) const;
    void presented(Clock::time_point now) { last_ = now; }
    Clock::duration interval() const { return interval_; }

private:
    Clock::duration interval_;
    std::optional<Clock::time_point> last_;
};

}  // namespace win16::host::sdl
