/*
 * Works out which iterations a plot request shows and the numbers its drawing needs: horizontal
 * and vertical scale, value ranges, log-axis checks, background colour and caption texts. Each
 * function only reads its arguments; the scanning ones take an inclusive from..to and index every
 * span at each row in it.
 */
#include "plot/PlotGeometry.h"

#include <algorithm>
#include <cmath>

namespace korvane::plot {

PlotView plotView(const PlotRequest &request, const PlotContext &ctx)
{
    PlotView v;
    v.request = request;
    PlotRequest &r = v.request;
    const int32_t L = ctx.L;
    const int32_t nRows = ctx.nRows;
    if (r.nLeft == 0 && r.nRight == 0) {
        int32_t from;
        // A marked iteration at or before L snaps to L and drops the pointer readout.
        if (r.nIter <= L) {
            r.nIter = L;
            from = L;
            v.clearHover = true;
        } else if (r.nIter >= nRows) {
            // At (or, from a stale caller, beyond) the last row: the whole analysed range.
            from = L;
        } else {
            from = std::max(r.nIter, 1);
        }
        from = std::max(from, L);
        r.nRight = nRows;
        v.nPlotFrom = from;
        // Example: L=100, N=20, nRows=1000, nIter=400 give scaleLeft 300 and scaleWidth 720, so
        // the window before 400 and N rows past the end show.
        v.scaleLeft = static_cast<double>(from) - L;
        v.scaleWidth = static_cast<double>(nRows) - v.scaleLeft + ctx.N;
        v.leftLab = from;
        v.rightLab = nRows;
    } else {
        r.nRight = std::min(r.nRight, nRows);
        r.nLeft = std::max(r.nLeft, L);
        if (r.nCol == 0)
            r.nCol = ctx.nPrevCol;
        if (r.nIter == 0)
            r.nIter = ctx.nPrevIter;
        v.nPlotFrom = r.nLeft;
        // A left end clamped to L starts the scale at 0, and a right end at nRows gets the N extra
        // rows, as the whole-data form does.
        v.scaleLeft = r.nLeft == L ? 0.0 : static_cast<double>(r.nLeft);
        v.scaleWidth = r.nRight == nRows ? static_cast<double>(nRows) - v.scaleLeft + ctx.N
                                         : static_cast<double>(r.nRight) - v.scaleLeft;
        v.leftLab = r.nLeft;
        v.rightLab = r.nRight;
    }
    // A right-to-left zoom, a range beyond the data or a view of no width leaves nothing to
    // draw; the caller keeps its picture and its arguments.
    v.drawable = v.nPlotFrom <= r.nRight && v.nPlotFrom >= 0 && r.nRight <= nRows &&
                 v.scaleWidth > 0;
    if (!v.drawable)
        v.request = request;
    return v;
}

PlotValueRange plotValueRange(std::span<const double> raw, std::span<const double> trend,
                              int32_t from, int32_t to)
{
    PlotValueRange g;
    // From > to leaves the 1e9/-1e9 starting values in place.
    for (int32_t i = from; i <= to; ++i) {
        const double rv = raw[static_cast<std::size_t>(i)];
        const double mv = trend[static_cast<std::size_t>(i)];
        if (rv < g.dmin)
            g.dmin = rv;
        if (mv < g.dmin)
            g.dmin = mv;
        if (rv > g.dmax)
            g.dmax = rv;
        if (mv > g.dmax)
            g.dmax = mv;
        const float m = static_cast<float>(mv);
        if (m < g.maMin)
            g.maMin = m;
        if (m > g.maMax)
            g.maMax = m;
    }
    return g;
}

PlotVerticalScale plotVerticalScale(const PlotValueRange &g)
{
    // Example: dmin 10, dmax 20 give top 8.8, height 11.9 and flipY 30, so 20 lands at y 10 and 10
    // at y 20, with 1.2 above and 0.7 below.
    const float rng = static_cast<float>(g.dmax - g.dmin);
    PlotVerticalScale s;
    s.top = g.dmin - 0.12 * rng;
    s.height = (g.dmax - g.dmin) + 0.19 * rng;
    s.flipY = g.dmin + g.dmax;
    return s;
}

bool allPositive(std::span<const double> raw, std::span<const double> trend, int32_t from,
                 int32_t to)
{
    for (int32_t i = from; i <= to; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Written as !(x > 0) so that a NaN also counts as not positive.
        if (!(raw[at] > 0) || !(trend[at] > 0))
            return false;
    }
    return true;
}

void log10Of(std::span<const double> values, int32_t from, int32_t to, std::vector<double> &out)
{
    out.resize(values.size());
    for (int32_t i = from; i <= to; ++i) {
        const auto at = static_cast<std::size_t>(i);
        out[at] = std::log10(values[at]);
    }
}

int32_t plotBackColor(int32_t leftLab, int32_t rightLab, int32_t L, int32_t nRows)
{
    return leftLab <= L && rightLab >= nRows ? kPlotWholeRangeBack : kPlotPartRangeBack;
}

std::string bandCaption(const std::string &percentText, int32_t firstIteration)
{
    if (firstIteration != 0)
        return "1st " + percentText + "% stable at " + std::to_string(firstIteration) + "i";
    return "1st " + percentText + "% stable iteration";
}

std::string wholeNumberText(double v)
{
    // Beyond about 9.2e18 the long long cast would overflow; inside that range, it drops any
    // fraction toward zero.
    if (!std::isfinite(v) || std::abs(v) > 9.0e18)
        return "0";
    return std::to_string(static_cast<long long>(v));
}

} // namespace korvane::plot
