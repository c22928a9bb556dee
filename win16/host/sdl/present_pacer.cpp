/*
 * Turns session times into refresh numbers and back by integer division, counted from the first
 * present; presented() records the latest refresh used, which the other queries are judged
 * against.
 */
#include "host/sdl/present_pacer.h"

#include <algorithm>

#include "common/integer_division.h"

namespace win16::host::sdl {

PresentPacer::PresentPacer(int refreshHz) : hz_(refreshHz > 0 ? refreshHz : 60) {}

std::int64_t PresentPacer::refreshOf(std::uint32_t at) const {
    // Rounded towards minus infinity, for times before the first present.
    return FloorDiv<std::int64_t>((std::int64_t{at} - *first_) * hz_, 1000);
}

std::int64_t PresentPacer::startOf(std::int64_t n) const {
    // Rounding up agrees with refreshOf(): at 60 Hz refresh 1 starts at 17 ms, as 16 ms still
    // falls in refresh 0.
    return *first_ + CeilDiv<std::int64_t>(n * 1000, hz_);
}

void PresentPacer::presented(std::uint32_t at) {
    if (!first_) first_ = at;
    // A present for an earlier time must not lower last_, or a used refresh would come due again.
    last_ = std::max(last_, refreshOf(at));
}

std::uint32_t PresentPacer::nextDue(std::uint32_t at) const {
    // Also returns before the first present, when startOf() would have no first_ to read.
    if (due(at)) return at;
    return static_cast<std::uint32_t>(std::max<std::int64_t>(at, startOf(last_ + 1)));
}

bool PresentPacer::carries(std::uint32_t deadline, std::uint32_t at) const {
    // One refresh rounds up to 17 ms at 60 Hz: with nextDue() at 17, a deadline of 33 carries and
    // 34 does not.
    return std::int64_t{deadline} < std::int64_t{nextDue(at)} + (1000 + hz_ - 1) / hz_;
}

}  // namespace win16::host::sdl
