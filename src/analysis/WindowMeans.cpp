#include "analysis/WindowMeans.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <vector>

namespace korvane::analysis {
namespace {

// A sum held as an unevaluated pair hi + lo: hi the running sum as doubles add it, lo the sum of
// the rounding errors of those additions (each one exact), a few units of hi's last place.
struct Sum2 {
    double hi = 0, lo = 0;
};

// hi + lo of a and b exactly (Knuth's two-sum: no ordering of a and b needed).
inline Sum2 twoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// acc += x: the sum goes on with one addition per value; the error of that addition, computed
// beside it, only adds to lo (Neumaier's compensated summation, without a branch).
inline void add(Sum2 &acc, double x)
{
    const Sum2 t = twoSum(acc.hi, x);
    acc.lo += t.lo;
    acc.hi = t.hi;
}

inline Sum2 plus(const Sum2 &a, const Sum2 &b)
{
    Sum2 t = twoSum(a.hi, b.hi);
    t.lo += a.lo + b.lo;
    return t;
}

// (hi + lo) / n for a whole n from 1 to 2^15, rounded once: the remainder hi - q n of the first
// quotient is exact (q split so that both parts times n are exact, no fused multiply-add
// needed), so a sum of n equal values gives that value back exactly.
inline double mean(const Sum2 &s, double n, double inverse)
{
    const double q = s.hi / n;
    if (!std::isfinite(q))
        return q;
    constexpr uint64_t lowBits = (uint64_t{1} << 15) - 1;
    const double qHigh = std::bit_cast<double>(std::bit_cast<uint64_t>(q) & ~lowBits);
    const double qLow = q - qHigh;
    const double r = (s.hi - qHigh * n) - qLow * n;
    return q + (r + s.lo) * inverse;
}

} // namespace

double windowMeans(std::span<const double> raw, int32_t N, std::span<double> ma)
{
    const auto nRows = static_cast<int32_t>(ma.size()) - 1;
    const auto at = [](int32_t r) { return static_cast<std::size_t>(r); };
    if (N <= 1) { // no smoothing: nothing to average, nothing to divide by
        for (int32_t r = 1; r <= nRows; ++r)
            ma[at(r)] = raw[at(r)];
        return 0;
    }
    // The growing phase: the mean of every row so far, up to N - 1 (or the last row).
    const int32_t grow = std::min(N - 1, nRows);
    Sum2 s;
    for (int32_t r = 1; r <= grow; ++r) {
        add(s, raw[at(r)]);
        ma[at(r)] = mean(s, r, 1.0 / r);
    }
    const double growSum = s.hi + s.lo;
    if (N > nRows)
        return growSum;

    // Blocks of N rows from row 1. The window ending at r starts at w = r - N + 1: it is the
    // whole block when w is a block's first row, otherwise the suffix of the block before from w
    // on plus the prefix of r's block up to r. A block's suffixes are summed in the same loop as
    // its prefixes (two independent chains), for the block after it.
    const double n = N, inverse = 1.0 / N;
    std::vector<Sum2> before(static_cast<std::size_t>(N)), next(static_cast<std::size_t>(N));
    for (int32_t start = 1; start <= nRows; start += N) {
        const int32_t end = std::min(start + N - 1, nRows);
        const bool followed = end == start + N - 1 && end < nRows;
        Sum2 prefix, suffix;
        for (int32_t t = 0; start + t <= end; ++t) {
            const int32_t r = start + t;
            add(prefix, raw[at(r)]);
            if (followed) {
                add(suffix, raw[at(end - t)]);
                next[at(N - 1 - t)] = suffix;
            }
            if (r < N)
                continue;
            const int32_t w = r - N + 1;
            ma[at(r)] = mean(w == start ? prefix : plus(before[at(w - (start - N))], prefix), n, inverse);
        }
        std::swap(before, next);
    }
    return growSum;
}

} // namespace korvane::analysis
