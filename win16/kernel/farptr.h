// The far-pointer selectors that outlive one call.
//
// PtrToLParam gives a pointer a selector for as long as the table remembers it: the selectors
// nobody keeps are handed out again, least recently used first. Whatever keeps an LPARAM beyond
// the call that brought it (a dialog's init parameter, a window long, a list item's data, a
// timer's procedure) holds it in a KeptLong, and a kept selector goes to no other pointer until
// its last holder lets it go. Kept selectors are capped below the size of the table, so the
// conversions of message parameters always have selectors to cycle through.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win16/types.h"

namespace win16::kernel {

// The selectors of the table (indexes 1 to 8191, as in a local descriptor table).
inline constexpr std::size_t kSelectorCount = 8191;
// At most this many of them are kept at once; the other 1,024 serve the conversions.
inline constexpr std::size_t kMaxKeptSelectors = kSelectorCount - 1024;

// A 32-bit value that keeps the selector it names, if it names one, while it holds it. A value
// that names no selector (a number, 0) is held as it is.
class KeptLong {
public:
    KeptLong() = default;
    KeptLong(const KeptLong& other);
    KeptLong(KeptLong&& other) noexcept;
    KeptLong& operator=(KeptLong other) noexcept;
    ~KeptLong();

    // Takes `value`. False, with the old value held still, when `value` names a selector that is
    // not kept yet and the table has no room for another kept one.
    [[nodiscard]] bool set(LONG value);
    LONG value() const { return value_; }
    // Whether the value keeps a selector.
    bool keeps() const;

    friend void swap(KeptLong& a, KeptLong& b) noexcept;

private:
    void release() noexcept;

    LONG value_ = 0;
    std::uint32_t index_ = 0;       // the selector's index, 0 when none is kept
    std::uint32_t generation_ = 0;  // the table the selector was kept in
};

// How many selectors are kept at present.
std::size_t KeptSelectorCount();

}  // namespace win16::kernel
