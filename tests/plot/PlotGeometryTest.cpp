// The plot's view range, scales, background and band captions, without a window; and the
// points the curves keep when iterations outnumber pixel columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/PlotGeometry.h"
#include "plot/PlotTrace.h"

using namespace korvane::plot;

namespace {

// 10000 rows, stability window 500, moving average 50; the previous plot showed column 3 at 2000.
const PlotContext kCtx{10000, 500, 50, 3, 2000};

struct ViewCase {
    const char *what;
    PlotRequest in;
    PlotRequest out;     // as written back
    int32_t from;        // first drawn iteration
    double left, width;  // horizontal scale
    int32_t leftLab, rightLab;
    bool clearHover;
    int32_t back;
};

} // namespace

TEST(PlotView, WholeDataAndZoomForms)
{
    const int32_t green = kPlotWholeRangeBack, grey = kPlotPartRangeBack;
    const ViewCase cases[] = {
        {"whole, marked before L", {2, 0, 0, 0}, {2, 500, 0, 10000}, 500, 0, 10050, 500, 10000, true, green},
        {"whole, marked at L", {2, 500, 0, 0}, {2, 500, 0, 10000}, 500, 0, 10050, 500, 10000, true, green},
        {"whole, marked inside", {2, 4000, 0, 0}, {2, 4000, 0, 10000}, 4000, 3500, 6550, 4000, 10000, false, grey},
        {"whole, marked last", {2, 10000, 0, 0}, {2, 10000, 0, 10000}, 500, 0, 10050, 500, 10000, false, green},
        {"whole, marked beyond the last", {2, 12000, 0, 0}, {2, 12000, 0, 10000}, 500, 0, 10050, 500, 10000, false, green},
        {"zoom, left below L", {0, 0, 100, 6000}, {3, 2000, 500, 6000}, 500, 0, 6000, 500, 6000, false, grey},
        {"zoom, right beyond the data", {2, 700, 3000, 20000}, {2, 700, 3000, 10000}, 3000, 3000, 7050, 3000, 10000, false, grey},
        {"zoom, everything", {0, 0, 500, 10000}, {3, 2000, 500, 10000}, 500, 0, 10050, 500, 10000, false, green},
        {"zoom, one iteration at L", {0, 0, 500, 500}, {3, 2000, 500, 500}, 500, 0, 500, 500, 500, false, grey},
    };
    for (const ViewCase &c : cases) {
        SCOPED_TRACE(c.what);
        const PlotView v = plotView(c.in, kCtx);
        ASSERT_TRUE(v.drawable);
        EXPECT_EQ(v.request.nCol, c.out.nCol);
        EXPECT_EQ(v.request.nIter, c.out.nIter);
        EXPECT_EQ(v.request.nLeft, c.out.nLeft);
        EXPECT_EQ(v.request.nRight, c.out.nRight);
        EXPECT_EQ(v.nPlotFrom, c.from);
        EXPECT_EQ(v.scaleLeft, c.left);
        EXPECT_EQ(v.scaleWidth, c.width);
        EXPECT_EQ(v.leftLab, c.leftLab);
        EXPECT_EQ(v.rightLab, c.rightLab);
        EXPECT_EQ(v.clearHover, c.clearHover);
        EXPECT_EQ(plotBackColor(v.leftLab, v.rightLab, kCtx.L, kCtx.nRows), c.back);
    }
}

// A zoom dragged from right to left, or past either end of the data, or to a single iteration
// that is not an end, has nothing to draw: the request stays as it was.
TEST(PlotView, ZoomWithNothingToDrawIsRefused)
{
    const PlotRequest refused[] = {{0, 0, 900, 400}, {0, 0, 12000, 13000}, {0, 0, 1, 200}, {0, 0, 700, 700}};
    for (const PlotRequest &r : refused) {
        const PlotView v = plotView(r, kCtx);
        EXPECT_FALSE(v.drawable) << r.nLeft << ".." << r.nRight;
        EXPECT_EQ(v.request.nLeft, r.nLeft);
        EXPECT_EQ(v.request.nRight, r.nRight);
        EXPECT_EQ(v.request.nCol, 0);
    }
    // The last iteration alone still has the N iterations after it to show.
    EXPECT_TRUE(plotView({0, 0, 10000, 10000}, kCtx).drawable);
}

TEST(PlotValueRange, BothCurvesOverTheDrawnIterationsOnly)
{
    const std::vector<double> raw{0, 99, 5, -2, 7, 1000};
    const std::vector<double> trend{0, -99, 4, 0.1, 6, -1000};
    const PlotValueRange g = plotValueRange(raw, trend, 2, 4);
    EXPECT_EQ(g.dmin, -2);
    EXPECT_EQ(g.dmax, 7);
    EXPECT_EQ(g.maMin, 0.1f);
    EXPECT_EQ(g.maMax, 6.0f);

    // 12 % of the (32-bit) range above, 7 % below; y = flipY - v puts dmax near the top.
    const PlotVerticalScale s = plotVerticalScale(g);
    EXPECT_DOUBLE_EQ(s.top, -2 - 0.12 * 9);
    EXPECT_DOUBLE_EQ(s.height, 9 + 0.19 * 9);
    EXPECT_EQ(s.flipY, 5);
    EXPECT_NEAR((s.flipY - 7) - s.top, 0.12 * 9, 1e-12);              // headroom over the maximum
    EXPECT_NEAR(s.top + s.height - (s.flipY + 2), 0.07 * 9, 1e-12);  // room under the minimum

    // A flat column: no height (the picture refuses it and keeps its previous one).
    EXPECT_EQ(plotVerticalScale(plotValueRange(std::vector<double>{0, 3, 3}, std::vector<double>{0, 3, 3}, 1, 2)).height, 0);
}

TEST(PlotGeometry, BandCaptions)
{
    EXPECT_EQ(bandCaption("1.8", 1234), "1st 1.8% stable at 1234i");
    EXPECT_EQ(bandCaption("10", 0), "1st 10% stable iteration");
    EXPECT_EQ(wholeNumberText(-0.0), "0");
    EXPECT_EQ(wholeNumberText(4321), "4321");
}

// ---------------------------------------------------------------- curve points

namespace {

std::vector<int32_t> runPoints(const Trace &t, std::size_t r)
{
    const TraceRun &run = t.runs[r];
    return {t.points.begin() + run.first, t.points.begin() + run.first + run.count};
}

} // namespace

// One pixel column per iteration: every point is kept, split into runs of one colour; a run
// starts at the last point of the one before; an iteration without colour (9999) is left out and
// the next segment starts from the last point drawn.
TEST(PlotTrace, RunsOfOneColourWithUncolouredIterationsLeftOut)
{
    const std::vector<double> v{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<int16_t> b{0, 0, 0, 2, 2, 9999, 9999, 2, 5, 5};
    const PixelColumns cols{0, 10, 10};
    Trace t;
    traceCurve(v, b, 2, 9, cols, t);
    ASSERT_EQ(t.runs.size(), 3u);
    EXPECT_EQ(t.runs[0].band, 0);
    EXPECT_EQ(runPoints(t, 0), (std::vector<int32_t>{2}));  // the start alone: a dot
    EXPECT_EQ(t.runs[1].band, 2);
    EXPECT_EQ(runPoints(t, 1), (std::vector<int32_t>{2, 3, 4, 7}));
    EXPECT_EQ(t.runs[2].band, 5);
    EXPECT_EQ(runPoints(t, 2), (std::vector<int32_t>{7, 8, 9}));

    // Without bands: one run over everything.
    traceCurve(v, {}, 0, 9, cols, t);
    ASSERT_EQ(t.runs.size(), 1u);
    EXPECT_EQ(t.runs[0].count, 10);

    // The start itself without colour: the trend still starts there.
    const std::vector<int16_t> b2{9999, 9999, 1, 1, 1, 1, 1, 1, 1, 1};
    traceCurve(v, b2, 0, 3, cols, t);
    ASSERT_EQ(t.runs.size(), 1u);
    EXPECT_EQ(runPoints(t, 0), (std::vector<int32_t>{0, 2, 3}));
}

// 100000 iterations over 800 pixel columns: each column keeps its first, lowest, highest and last
// point, so the extremes of every column survive and at most four points a column are drawn.
TEST(PlotTrace, ManyIterationsAPixelColumnKeepTheEnvelope)
{
    const int32_t n = 100000;
    std::vector<double> v(static_cast<std::size_t>(n) + 1);
    for (int32_t i = 0; i <= n; ++i)
        v[static_cast<std::size_t>(i)] = std::sin(i * 0.37) * 100.0 / (1 + i * 0.001) + std::cos(i * 0.0011);
    const PixelColumns cols{0, static_cast<double>(n), 800};
    Trace t;
    traceCurve(v, {}, 1, n, cols, t);
    ASSERT_EQ(t.runs.size(), 1u);
    EXPECT_LE(t.points.size(), 4u * 801u);
    EXPECT_TRUE(std::is_sorted(t.points.begin(), t.points.end()));

    // Per pixel column: the kept points' extremes equal those of all points.
    std::vector<double> lo(802, 1e300), hi(802, -1e300), keptLo(802, 1e300), keptHi(802, -1e300);
    for (int32_t i = 1; i <= n; ++i) {
        const auto c = static_cast<std::size_t>(cols.column(i));
        lo[c] = std::min(lo[c], v[static_cast<std::size_t>(i)]);
        hi[c] = std::max(hi[c], v[static_cast<std::size_t>(i)]);
    }
    for (int32_t i : t.points) {
        const auto c = static_cast<std::size_t>(cols.column(i));
        keptLo[c] = std::min(keptLo[c], v[static_cast<std::size_t>(i)]);
        keptHi[c] = std::max(keptHi[c], v[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(lo, keptLo);
    EXPECT_EQ(hi, keptHi);
    // The first and last point of the curve are kept.
    EXPECT_EQ(t.points.front(), 1);
    EXPECT_EQ(t.points.back(), n);
}
