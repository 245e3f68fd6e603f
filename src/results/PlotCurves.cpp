/*
 * Draws the results plot's raw curve and trend curve into a PictureArea at its current scale. draw
 * sets each curve's line width and traces it into the reused trace_ with traceCurve. drawTrace
 * then turns each run into one polyline, building its points in the reused points_ buffer. The raw
 * curve is drawn first, then the trend. drawEverySegment draws the same data with one line call
 * per iteration.
 */
#include "results/PlotCurves.h"

#include "plot/PlotGeometry.h"
#include "ui/PictureArea.h"

namespace korvane::results {

using plot::kColouredBands;

namespace {

// The same test traceCurve uses to decide whether an iteration is drawn.
bool coloured(int16_t band) { return band >= 0 && band < kColouredBands; }

} // namespace

void PlotCurves::draw(ui::PictureArea &plot, const PlotCurveData &d)
{
    const ui::ScaleMapping m = plot.mapping();
    const plot::PixelColumns columns{m.scaleLeft, m.scaleWidth, m.pixelWidth};

    plot.setDrawWidth(plot::kRawCurveWidth);
    // Empty bands make the raw curve a single band-0 run. The null colour table then selects
    // kRawCurveColor.
    plot::traceCurve(d.raw, {}, d.from, d.to, columns, trace_);
    drawTrace(plot, d.raw, d.flipY, nullptr);

    plot.setDrawWidth(plot::kTrendCurveWidth);
    plot::traceCurve(d.trend, d.bands, d.from, d.to, columns, trace_);
    drawTrace(plot, d.trend, d.flipY, &d.bandColors);
}

void PlotCurves::drawTrace(ui::PictureArea &plot, std::span<const double> values, double flipY,
                           const std::array<int32_t, kColouredBands> *bandColors)
{
    for (const plot::TraceRun &run : trace_.runs) {
        points_.clear();
        for (int32_t k = run.first; k < run.first + run.count; ++k) {
            const int32_t i = trace_.points[static_cast<std::size_t>(k)];
            points_.emplace_back(i, flipY - values[static_cast<std::size_t>(i)]);
        }
        // Runs carry only bands 0..kColouredBands-1, so run.band is always a valid index into the
        // colour table.
        const int32_t color = bandColors ? (*bandColors)[static_cast<std::size_t>(run.band)]
                                         : plot::kRawCurveColor;
        plot.polyline(points_.data(), static_cast<int>(points_.size()), color);
    }
}

void PlotCurves::drawEverySegment(ui::PictureArea &plot, const PlotCurveData &d)
{
    if (d.from > d.to)
        return;
    auto y = [&](std::span<const double> v, int32_t i) {
        return d.flipY - v[static_cast<std::size_t>(i)];
    };
    plot.setDrawWidth(plot::kRawCurveWidth);
    // A zero-length line at the first point starts the raw curve. Each lineTo then continues from
    // the previous point.
    plot.line(d.from, y(d.raw, d.from), d.from, y(d.raw, d.from), plot::kRawCurveColor);
    for (int32_t i = d.from; i <= d.to; ++i)
        plot.lineTo(i, y(d.raw, i), plot::kRawCurveColor);

    plot.setDrawWidth(plot::kTrendCurveWidth);
    // Unlike traceCurve, this path indexes bands directly, so bands must hold every row up to
    // `to`.
    const int16_t first = d.bands[static_cast<std::size_t>(d.from)];
    // An iteration without colour draws nothing; the trend still starts at the first one.
    if (coloured(first))
        plot.line(d.from, y(d.trend, d.from), d.from, y(d.trend, d.from),
                  d.bandColors[static_cast<std::size_t>(first)]);
    else {
        // With an uncoloured first iteration, only the current position is set. The first coloured
        // lineTo then draws from there.
        plot.setCurrentX(d.from);
        plot.setCurrentY(y(d.trend, d.from));
    }
    for (int32_t i = d.from; i <= d.to; ++i) {
        const int16_t band = d.bands[static_cast<std::size_t>(i)];
        // Uncoloured iterations call nothing. The next coloured segment is therefore drawn from
        // the last point drawn, as in traceCurve.
        if (coloured(band))
            plot.lineTo(i, y(d.trend, i), d.bandColors[static_cast<std::size_t>(band)]);
    }
}

} // namespace korvane::results
