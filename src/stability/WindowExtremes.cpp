#include "stability/WindowExtremes.h"

#include <vector>

namespace korvane::stability {

void windowExtremes(std::span<const double> ma, int32_t L, const WindowExtremesOut &out)
{
    const auto last = static_cast<int32_t>(ma.size()) - 1;
    if (L < 0 || L > last)
        return;
    // Iterations still able to become the window's minimum (maximum): their values rise (fall)
    // from front to back, equal values in iteration order, so the front is the earliest extreme.
    // Iterations only ever join at the back in increasing order, so a plain array with a moving
    // front never wraps.
    std::vector<int32_t> low(static_cast<std::size_t>(last) + 1), high(low.size());
    std::size_t lowFront = 0, lowBack = 0, highFront = 0, highBack = 0;
    int32_t next = 1;
    for (int32_t j = L; j <= last; ++j) {
        for (; next <= j; ++next) {
            const double v = ma[static_cast<std::size_t>(next)];
            if (v != v)
                continue;
            while (lowBack > lowFront && ma[static_cast<std::size_t>(low[lowBack - 1])] > v)
                --lowBack;
            low[lowBack++] = next;
            while (highBack > highFront && ma[static_cast<std::size_t>(high[highBack - 1])] < v)
                --highBack;
            high[highBack++] = next;
        }
        const int32_t from = j - L;
        while (lowFront < lowBack && low[lowFront] < from)
            ++lowFront;
        while (highFront < highBack && high[highFront] < from)
            ++highFront;

        const auto at = static_cast<std::size_t>(j);
        double lo = kWindowMinStart, hi = kWindowMaxStart;
        if (lowFront < lowBack && ma[static_cast<std::size_t>(low[lowFront])] < lo) {
            lo = ma[static_cast<std::size_t>(low[lowFront])];
            out.minIt[at] = low[lowFront];
        }
        if (highFront < highBack && ma[static_cast<std::size_t>(high[highFront])] > hi) {
            hi = ma[static_cast<std::size_t>(high[highFront])];
            out.maxIt[at] = high[highFront];
        }
        out.min[at] = lo;
        out.max[at] = hi;
    }
}

void windowExtremesScan(std::span<const double> ma, int32_t L, const WindowExtremesOut &out)
{
    const auto last = static_cast<int32_t>(ma.size()) - 1;
    if (L < 0 || L > last)
        return;
    for (int32_t j = L; j <= last; ++j) {
        const auto at = static_cast<std::size_t>(j);
        double lo = kWindowMinStart, hi = kWindowMaxStart;
        for (int32_t r = j - L; r <= j; ++r) {
            if (r <= 0)
                continue;
            const double v = ma[static_cast<std::size_t>(r)];
            if (v < lo) {
                lo = v;
                out.minIt[at] = r;
            }
            if (v > hi) {
                hi = v;
                out.maxIt[at] = r;
            }
        }
        out.min[at] = lo;
        out.max[at] = hi;
    }
}

} // namespace korvane::stability
