/*
 * Picks out the points of one curve that are worth drawing, grouped into runs of one band colour.
 * traceCurve walks the iterations from `from` to `to`, skips those with no colour, and opens a new
 * run whenever the band changes. Each run is fed through one ColumnEnvelope. The envelope groups
 * consecutive iterations by pixel column and, on flush, writes the column's first, lowest, highest
 * and last iteration to the trace in iteration order. Each run begins with the last point drawn,
 * so its polyline joins the one before it.
 */
#include "plot/PlotTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace korvane::plot {

// nearbyint rounds in the current rounding mode, which is halves to even by default. Example: with
// scaleLeft 0, scaleWidth 1000 and pixelWidth 100, x = 25 maps to 2.5, which rounds to column 2.
double PixelColumns::column(double x) const
{
    // The same arithmetic, in the same order, as the picture area's mapping.
    return std::nearbyint((x - scaleLeft) * pixelWidth / scaleWidth);
}

namespace {

// First, lowest, highest and last point of one run in one pixel column.
class ColumnEnvelope {
public:
    ColumnEnvelope(std::span<const double> values, const PixelColumns &columns, Trace &out)
        : values_(values), columns_(columns), out_(out)
    {
    }

    // An iteration in the open column only widens that column's envelope. Strict comparisons keep
    // the earliest index when values tie. An iteration in any other column first flushes the open
    // one.
    void add(int32_t i)
    {
        const double key = keyOf(i);
        if (open_ && key == key_) {
            last_ = i;
            const double v = values_[static_cast<std::size_t>(i)];
            if (v < values_[static_cast<std::size_t>(lo_)])
                lo_ = i;
            if (v > values_[static_cast<std::size_t>(hi_)])
                hi_ = i;
            return;
        }
        flush();
        open_ = true;
        key_ = key;
        first_ = last_ = lo_ = hi_ = i;
    }

    void flush()
    {
        if (!open_)
            return;
        open_ = false;
        // first, lo, hi and last may coincide. Sorting restores drawing order, and equal
        // neighbours are written once. Example: {10, 10, 12, 13} yields 10, 12, 13.
        int32_t kept[4] = {first_, lo_, hi_, last_};
        std::sort(kept, kept + 4);
        for (int k = 0; k < 4; ++k)
            if (k == 0 || kept[k] != kept[k - 1])
                out_.points.push_back(kept[k]);
    }

private:
    // Many iterations to a pixel column: the column's last iteration is found once (a few
    // mappings near the estimate) instead of mapping every iteration.
    double keyOf(int32_t i)
    {
        // The cached span answers most calls without mapping the iteration again.
        if (i >= spanFirst_ && i < spanEnd_)
            return spanKey_;
        const double key = columns_.column(static_cast<double>(i));
        // The span search runs only when there are at least two iterations per pixel column.
        if (columns_.scaleWidth >= 2 * columns_.pixelWidth && columns_.pixelWidth > 0) {
            // This inverts the mapping at the column's right half-pixel edge. Example: with
            // scaleLeft 0, scaleWidth 1000, pixelWidth 100 and key 2, the estimate is ceil(25) =
            // 25.
            const double estimate =
                std::ceil(columns_.scaleLeft + (key + 0.5) * columns_.scaleWidth / columns_.pixelWidth);
            const double first = i + 1.0;
            int64_t end = static_cast<int64_t>(
                std::isfinite(estimate) ? std::clamp(estimate, first, first + 1e9) : first);
            // The two loops correct the estimate both ways. In the example, column(24) is 2, so
            // nothing steps back. column(25) rounds 2.5 to 2 (halves to even), so end advances to
            // 26, where column(26) is 3. The span is 25..25 iterations, covering i through 25.
            while (end > i + 1 && columns_.column(static_cast<double>(end - 1)) != key)
                --end;
            while (columns_.column(static_cast<double>(end)) == key)
                ++end;
            spanFirst_ = i;
            spanEnd_ = end;
            spanKey_ = key;
        }
        return key;
    }

    std::span<const double> values_;
    const PixelColumns &columns_;
    Trace &out_;
    // True while a column is collecting points that are not yet written to the trace.
    bool open_ = false;
    double key_ = 0;
    int32_t first_ = 0, last_ = 0, lo_ = 0, hi_ = 0;
    int64_t spanFirst_ = 0, spanEnd_ = 0; // iterations known to map to spanKey_
    double spanKey_ = 0;
};

} // namespace

void traceCurve(std::span<const double> values, std::span<const int16_t> bands, int32_t from,
                int32_t to, const PixelColumns &columns, Trace &out)
{
    out.clear();
    // An empty range leaves the trace cleared, with no runs.
    if (from > to)
        return;
    ColumnEnvelope column(values, columns, out);
    bool runOpen = false;
    TraceRun run;
    int32_t current = from; // the last point drawn (or the start)
    auto closeRun = [&] {
        column.flush();
        run.count = static_cast<int32_t>(out.points.size()) - run.first;
        out.runs.push_back(run);
    };
    for (int32_t i = from; i <= to; ++i) {
        // With no bands, every iteration is band 0, so the whole curve forms one run.
        const int16_t band = bands.empty() ? int16_t{0} : bands[static_cast<std::size_t>(i)];
        // Skipping leaves `current` unchanged, so the next drawn segment starts from the last
        // drawn point.
        if (band < 0 || band >= kColouredBands)
            continue;
        if (!runOpen || band != run.band) {
            if (runOpen)
                closeRun();
            runOpen = true;
            run = TraceRun{band, static_cast<int32_t>(out.points.size()), 0};
            // The run starts at the last point drawn. On the first iteration that point is i
            // itself, and the second add only sets last_ to the same index again.
            column.add(current);
        }
        column.add(i);
        current = i;
    }
    if (runOpen)
        closeRun();
}

} // namespace korvane::plot
