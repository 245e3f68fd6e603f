#pragma once
// Conversions of numbers to 16-, 32- and 64-bit integers as the program makes them everywhere:
// halves to the even neighbour (the default rounding mode), never truncated. Values beyond the
// type stop at its limits and NaN gives 0, so that no conversion is undefined.
#include <cmath>
#include <cstdint>
#include <limits>

namespace korvane {

template <typename Int>
Int roundHalfEven(double x)
{
    if (std::isnan(x))
        return 0;
    const double r = std::nearbyint(x);
    // The limits as doubles: the lower one is exact, the upper one of 64 bits rounds up to 2^63.
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (r <= lo)
        return std::numeric_limits<Int>::min();
    if (r >= hi)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(r);
}

inline int16_t roundToInt16(double x) { return roundHalfEven<int16_t>(x); }
inline int32_t roundToInt32(double x) { return roundHalfEven<int32_t>(x); }
inline int64_t roundToInt64(double x) { return roundHalfEven<int64_t>(x); }

} // namespace korvane
