// Holds presents to at most one per display refresh, and keeps the steps an animation shows per
// frame as regular as its tick and the refresh rate allow.
//
// Times are milliseconds of the session's clock, and a present is placed by the time its
// contents were drawn for (an animation step by its timer's due time, not by when it happened
// to run), so the same timer and the same refresh rate give the same frames every time. The
// refreshes are counted from the first present: refresh n covers [first + n * 1000 / Hz,
// first + (n + 1) * 1000 / Hz), in exact integer arithmetic, and each refresh gets at most one
// present, the first drawn in it. Steps every 10 ms on a 60 Hz display thus show 2, 2, 1, 2, 2,
// 1, ... steps a frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace win16::host::sdl {

class PresentPacer {
public:
    // `refreshHz` as the display mode reports it; 0 (unknown) counts as 60 Hz.
    explicit PresentPacer(int refreshHz);

    // Whether what was drawn for time `at` may be presented: nothing was yet, or the last
    // present was in an earlier refresh.
    bool due(std::uint32_t at) const { return !first_ || refreshOf(at) > last_; }
    void presented(std::uint32_t at);
    // The earliest time at or after `at` for which due() holds.
    std::uint32_t nextDue(std::uint32_t at) const;
    // Whether a wake at `deadline` (the next timer's) is soon enough to carry a present held at
    // `at`, rather than the present waking on its own: it comes within one refresh of nextDue().
    bool carries(std::uint32_t deadline, std::uint32_t at) const;

    // Whether anything was presented yet.
    bool started() const { return first_.has_value(); }
    int hz() const { return hz_; }
    std::chrono::duration<double, std::milli> interval() const {
        return std::chrono::duration<double, std::milli>(1000.0 / hz_);
    }

private:
    // The refresh that `at` falls in, counted from the first present (negative before it).
    std::int64_t refreshOf(std::uint32_t at) const;
    // When refresh `n` begins (rounded up to a whole millisecond).
    std::int64_t startOf(std::int64_t n) const;

    int hz_;
    std::optional<std::uint32_t> first_;
    std::int64_t last_ = 0;
};

}  // namespace win16::host::sdl
