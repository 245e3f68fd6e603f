#pragma once
// Conversion of a float to a 32-bit integer as the program does it everywhere: halves to even.
#include <cmath>
#include <cstdint>
#include <limits>

namespace korvane::meshlog {

// Out-of-range values stop at the limits (and NaN gives 0) instead of being undefined, so that
// a huge number typed or pasted cannot break the analysis.
inline int32_t roundToInt32(double x)
{
    if (std::isnan(x))
        return 0;
    const double r = std::nearbyint(x);
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

// The same for 64-bit counts.
inline int64_t roundToInt64(double x)
{
    if (std::isnan(x))
        return 0;
    const double r = std::nearbyint(x);
    if (r <= -9.2233720368547758e18)
        return std::numeric_limits<int64_t>::min();
    if (r >= 9.2233720368547758e18)
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(r);
}

} // namespace korvane::meshlog
