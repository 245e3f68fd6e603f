#pragma once
// The two curves of the results plot: the raw values as a thin yellow line and the trend as a
// thick line coloured segment by segment with the band at each segment's right end.
#include <QPointF>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "plot/PlotTrace.h"

namespace korvane::ui {
class PictureArea;
}

namespace korvane::results {

struct PlotCurveData {
    std::span<const double> raw;      // the column's raw values, rows 0..nRows
    std::span<const double> trend;    // its moving average
    std::span<const int16_t> bands;   // its band at each row (9999: no colour)
    int32_t from = 0, to = 0;         // the drawn iterations
    double flipY = 0;                 // a value v is drawn at y = flipY - v
    std::array<int32_t, plot::kColouredBands> bandColors{};
};

// Draws both curves into the picture in its current scale: consecutive segments of one colour
// as one polyline, and where iterations outnumber pixel columns only the points that make a
// difference to the picture (see stability/PlotTrace.h).
class PlotCurves {
public:
    void draw(ui::PictureArea &plot, const PlotCurveData &data);

    // The same picture drawn one segment at a time, as a plain line per iteration; kept to
    // measure and check the batched drawing against.
    static void drawEverySegment(ui::PictureArea &plot, const PlotCurveData &data);

private:
    void drawTrace(ui::PictureArea &plot, std::span<const double> values, double flipY,
                   const std::array<int32_t, plot::kColouredBands> *bandColors);

    plot::Trace trace_;
    std::vector<QPointF> points_;
};

} // namespace korvane::results
