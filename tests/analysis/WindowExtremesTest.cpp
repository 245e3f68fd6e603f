#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "analysis/WindowExtremes.h"

using namespace korvane::analysis;

namespace {

struct Extremes {
    std::vector<double> min, max;
    std::vector<int32_t> minIt, maxIt;

    explicit Extremes(std::size_t n)
        // Untouched entries keep a mark, so both ways must leave the same ones alone.
        : min(n, -7), max(n, -7), minIt(n, -7), maxIt(n, -7)
    {
    }
    WindowExtremesOut out() { return {min, max, minIt, maxIt}; }
};

void expectSame(const Extremes &a, const Extremes &b, const char *what)
{
    ASSERT_EQ(a.minIt, b.minIt) << what;
    ASSERT_EQ(a.maxIt, b.maxIt) << what;
    for (std::size_t j = 0; j < a.min.size(); ++j) {
        // Bit for bit: among equal values the earliest one's own value (0 or -0) is kept.
        ASSERT_EQ(std::bit_cast<uint64_t>(a.min[j]), std::bit_cast<uint64_t>(b.min[j])) << what << " j " << j;
        ASSERT_EQ(std::bit_cast<uint64_t>(a.max[j]), std::bit_cast<uint64_t>(b.max[j])) << what << " j " << j;
    }
}

} // namespace

TEST(WindowExtremes, EarliestOfEqualValuesAndTheSkippedIterationZero)
{
    // Iteration 0 holds the smallest and the largest value but never counts.
    const std::vector<double> ma{-100, 3, 1, 3, 1, 2, 100};
    Extremes e(ma.size());
    windowExtremes(ma, 2, e.out());
    EXPECT_EQ(e.min, (std::vector<double>{-7, -7, 1, 1, 1, 1, 1}));
    EXPECT_EQ(e.minIt, (std::vector<int32_t>{-7, -7, 2, 2, 2, 4, 4}));
    EXPECT_EQ(e.max, (std::vector<double>{-7, -7, 3, 3, 3, 3, 100}));
    EXPECT_EQ(e.maxIt, (std::vector<int32_t>{-7, -7, 1, 1, 3, 3, 6}));
}

// Values of any size are the window's extremes (a constant 2e10 spans nothing); only a window
// without any number keeps the starting values, unwritten.
TEST(WindowExtremes, ValuesOfAnySizeBeatTheStartingValues)
{
    const std::vector<double> ma{0, 1e10, 2e10, -1e10, -3e10};
    Extremes e(ma.size());
    windowExtremes(ma, 1, e.out());
    EXPECT_EQ(e.min[1], 1e10);
    EXPECT_EQ(e.minIt[1], 1);
    EXPECT_EQ(e.min[2], 1e10);
    EXPECT_EQ(e.max[2], 2e10);
    EXPECT_EQ(e.max[4], -1e10);
    EXPECT_EQ(e.maxIt[4], 3);
    // L = 0 at iteration 0: an empty window.
    Extremes z(ma.size());
    windowExtremes(ma, 0, z.out());
    EXPECT_EQ(z.min[0], kWindowMinStart);
    EXPECT_EQ(z.max[0], kWindowMaxStart);
    EXPECT_EQ(z.minIt[0], -7);
}

// The queues against the full scan: values from a few levels (many ties, signed zeros, values
// that are not numbers, infinities and values beyond the starting values), every window length
// from 0 to beyond the data.
TEST(WindowExtremes, QueuesGiveExactlyWhatTheScanGives)
{
    std::mt19937 random(4242);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> levels{0.0, -0.0, 1, 1, 2, -1, 3.5, 1e10, -1e10, 2e10, -2e10, nan, inf,
                                     -inf};
    for (int size : {0, 1, 2, 3, 7, 40, 400}) {
        for (int variant = 0; variant < 6; ++variant) {
            std::vector<double> ma(static_cast<std::size_t>(size));
            auto pick = std::uniform_int_distribution<std::size_t>(
                0, variant < 3 ? 6 : levels.size() - 1);
            for (auto &v : ma)
                v = levels[pick(random)];
            if (variant == 5) // long runs of one value
                for (std::size_t i = 1; i < ma.size(); ++i)
                    if (random() % 4)
                        ma[i] = ma[i - 1];
            for (int L = 0; L <= size + 1; L += (L < 12 ? 1 : 37)) {
                Extremes fast(ma.size()), scan(ma.size());
                windowExtremes(ma, L, fast.out());
                windowExtremesScan(ma, L, scan.out());
                expectSame(fast, scan, "mixed levels");
            }
        }
    }
    // Random real values, where ties are rare: the plain case.
    std::vector<double> ma(5000);
    std::normal_distribution<double> normal(0, 1);
    for (auto &v : ma)
        v = normal(random);
    for (int L : {1, 5, 500, 4999}) {
        Extremes fast(ma.size()), scan(ma.size());
        windowExtremes(ma, L, fast.out());
        windowExtremesScan(ma, L, scan.out());
        expectSame(fast, scan, "normal values");
    }
}
