#include "analysis/WindowExtremes.h"

#include <vector>

namespace korvane::analysis {

namespace {

// An iteration that may still become a window's extreme, with its value at hand.
struct Candidate {
    double value;
    int32_t it;
};

} // namespace

void windowExtremes(std::span<const double> ma, int32_t L, const WindowExtremesOut &out)
{
    const auto last = static_cast<int32_t>(ma.size()) - 1;
    if (L < 0 || L > last)
        return;
    // Iterations still able to become the window's minimum (maximum): their values rise (fall)
    // from front to back, equal values in iteration order, so the front is the earliest extreme.
    // A queue never holds more than the window and the iteration joining it (L + 2), so both
    // live in small rings that stay in cache; front and back only ever count up.
    std::size_t capacity = 1;
    while (capacity < static_cast<std::size_t>(L) + 2)
        capacity *= 2;
    const std::size_t mask = capacity - 1;
    std::vector<Candidate> lowRing(capacity), highRing(capacity);
    Candidate *const low = lowRing.data();
    Candidate *const high = highRing.data();
    std::size_t lowFront = 0, lowBack = 0, highFront = 0, highBack = 0;
    const double *const value = ma.data();
    int32_t next = 1;
    for (int32_t j = L; j <= last; ++j) {
        for (; next <= j; ++next) {
            const double v = value[next];
            if (v != v)
                continue;
            while (lowBack > lowFront && low[(lowBack - 1) & mask].value > v)
                --lowBack;
            low[lowBack++ & mask] = {v, next};
            while (highBack > highFront && high[(highBack - 1) & mask].value < v)
                --highBack;
            high[highBack++ & mask] = {v, next};
        }
        const int32_t from = j - L;
        while (lowFront < lowBack && low[lowFront & mask].it < from)
            ++lowFront;
        while (highFront < highBack && high[highFront & mask].it < from)
            ++highFront;

        const auto at = static_cast<std::size_t>(j);
        double lo = kWindowMinStart, hi = kWindowMaxStart;
        if (lowFront < lowBack && low[lowFront & mask].value < lo) {
            lo = low[lowFront & mask].value;
            out.minIt[at] = low[lowFront & mask].it;
        }
        if (highFront < highBack && high[highFront & mask].value > hi) {
            hi = high[highFront & mask].value;
            out.maxIt[at] = high[highFront & mask].it;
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

} // namespace korvane::analysis
