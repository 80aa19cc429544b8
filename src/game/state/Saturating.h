#pragma once

#include <concepts>
#include <limits>

namespace zelgara {

// Arithmetic on the game's values (money, stock, counters, the clock, the
// depth counter) stops at the limits of their type instead of wrapping: a
// fortune at the top of the range stays there, it never turns into a debt.
template <std::signed_integral T>
constexpr T SatAdd(T value, long long delta) {
    using Limits = std::numeric_limits<T>;
    long long sum = 0;
    if (__builtin_add_overflow(static_cast<long long>(value), delta, &sum))
        return delta > 0 ? Limits::max() : Limits::min();
    if (sum > static_cast<long long>(Limits::max())) return Limits::max();
    if (sum < static_cast<long long>(Limits::min())) return Limits::min();
    return static_cast<T>(sum);
}

template <std::signed_integral T>
constexpr T SatSub(T value, long long delta) {
    // Taking the lowest value away is adding one more than the highest.
    if (delta == std::numeric_limits<long long>::min())
        return SatAdd(SatAdd(value, std::numeric_limits<long long>::max()), 1);
    return SatAdd(value, -delta);
}

// value += delta and value -= delta, saturating.
template <std::signed_integral T>
constexpr void SatInc(T& value, long long delta = 1) {
    value = SatAdd(value, delta);
}
template <std::signed_integral T>
constexpr void SatDec(T& value, long long delta = 1) {
    value = SatSub(value, delta);
}

}  // namespace zelgara
