// Integer division rounded towards minus or plus infinity (the language's own rounds towards
// zero), for points and times that may lie before their origin.
#pragma once

#include <concepts>

namespace win16 {

template <std::integral T>
constexpr T FloorDiv(T a, T n) {
    const T q = static_cast<T>(a / n);
    return a % n != 0 && (a < 0) != (n < 0) ? static_cast<T>(q - 1) : q;
}

template <std::integral T>
constexpr T CeilDiv(T a, T n) {
    const T q = static_cast<T>(a / n);
    return a % n != 0 && (a < 0) == (n < 0) ? static_cast<T>(q + 1) : q;
}

}  // namespace win16
