#include "stability/WindowMeans.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvane::stability {
namespace {

// A sum held as an unevaluated pair hi + lo (|lo| at most half a unit of hi's last place).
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

inline Sum2 fastTwoSum(double a, double b)  // |a| >= |b|
{
    const double s = a + b;
    return {s, b - (s - a)};
}

inline void add(Sum2 &acc, double x)
{
    Sum2 t = twoSum(acc.hi, x);
    t.lo += acc.lo;
    acc = fastTwoSum(t.hi, t.lo);
}

inline Sum2 plus(const Sum2 &a, const Sum2 &b)
{
    Sum2 t = twoSum(a.hi, b.hi);
    t.lo += a.lo + b.lo;
    return fastTwoSum(t.hi, t.lo);
}

// (hi + lo) / n rounded once: the remainder of the first quotient is exact with a fused
// multiply-add, so a sum of n equal values gives that value back exactly.
inline double mean(const Sum2 &s, double n)
{
    const double q = s.hi / n;
    if (!std::isfinite(q))
        return q;
    const double r = std::fma(-q, n, s.hi);
    return q + (r + s.lo) / n;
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
        ma[at(r)] = mean(s, r);
    }
    const double growSum = s.hi + s.lo;
    if (N > nRows)
        return growSum;

    // Blocks of N rows from row 1. The window ending at r starts at w = r - N + 1: it is the
    // whole block when w is a block's first row, otherwise the suffix of the block before from w
    // on plus the prefix of r's block up to r.
    const double n = N;
    std::vector<Sum2> suffix(static_cast<std::size_t>(N));  // of the block before, by offset
    for (int32_t start = 1; start <= nRows; start += N) {
        const int32_t end = std::min(start + N - 1, nRows);
        Sum2 prefix;
        for (int32_t r = start; r <= end; ++r) {
            add(prefix, raw[at(r)]);
            if (r < N)
                continue;
            const int32_t w = r - N + 1;
            ma[at(r)] = mean(w == start ? prefix : plus(suffix[at(w - (start - N))], prefix), n);
        }
        if (end == start + N - 1 && end < nRows) {
            Sum2 q;
            for (int32_t i = N - 1; i >= 0; --i) {
                add(q, raw[at(start + i)]);
                suffix[at(i)] = q;
            }
        }
    }
    return growSum;
}

} // namespace korvane::stability
