#pragma once
// Where the results plot puts things: the iterations in view, the horizontal and vertical scale,
// the background, the band captions and the band dots. Plain numbers in and out, so that the
// plot's arithmetic is tested without a window (the drawing itself is results/PlotDriver).
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/Palette.h"

namespace korvane::plot {

using model::kPlotPartRangeBack;
using model::kPlotWholeRangeBack;
using model::kRawCurveColor;
constexpr int kRawCurveWidth = 1;
constexpr int kTrendCurveWidth = 3;

// The arguments of a plot request; the plot writes them back as it has read them.
struct PlotRequest {
    int32_t nCol = 0;
    int32_t nIter = 0;  // the marked iteration (where the white dot goes)
    int32_t nLeft = 0;  // nLeft = nRight = 0: the whole data from the marked iteration
    int32_t nRight = 0;
};

// What the plot knows besides the request: the data set's sizes and the previous selection.
struct PlotContext {
    int32_t nRows = 0;
    int32_t L = 0;  // stability window (nPEits), also the first evaluated iteration
    int32_t N = 0;  // moving-average length (nMAits)
    int32_t nPrevCol = 0;
    int32_t nPrevIter = 0;
};

struct PlotView {
    // False when the request leaves no iteration to draw (a zoom whose left end lies right of
    // its right end, or a view of no width): the plot then keeps the picture it has.
    bool drawable = false;
    PlotRequest request;      // written back to the caller
    int32_t nPlotFrom = 0;    // first drawn iteration; the last is request.nRight
    double scaleLeft = 0;
    double scaleWidth = 0;
    int32_t leftLab = 0;      // the numbers shown at the ends of the range row
    int32_t rightLab = 0;
    bool clearHover = false;  // the pointer position is forgotten (readout at the marked iteration)
};

// The iterations in view and the horizontal scale. The whole-data form shows the marked
// iteration's stability window before it and N iterations after the last one; the zoom form
// keeps its ends within L..nRows and takes column and iteration 0 as the previous ones.
PlotView plotView(const PlotRequest &request, const PlotContext &context);

// Smallest and largest of both curves over the drawn iterations, and of the trend alone as
// 32-bit floats (what the edge readout spans).
struct PlotValueRange {
    double dmin = 1e9;
    double dmax = -1e9;
    float maMin = 1e9f;
    float maMax = -1e9f;
};
PlotValueRange plotValueRange(std::span<const double> raw, std::span<const double> trend,
                              int32_t from, int32_t to);

// 12 % of the range above the curves (room for the readout), 7 % below; a value v is drawn at
// y = flipY - v with y growing downwards. A flat range gives height 0, which the picture area
// refuses: the plot then keeps its previous height.
struct PlotVerticalScale {
    double top = 0;
    double height = 0;
    double flipY = 0;
};
PlotVerticalScale plotVerticalScale(const PlotValueRange &range);

// Where values go on the plot's vertical axis: as they are, or by log10 of the value. The
// picture's y of a value v is flipY - y(v). A value <= 0 has no place on a log axis; it goes to
// `floor` (the bottom of the picture), which only happens for a readout box whose window reaches
// out of view: the curves fall back to a linear axis whenever a value <= 0 is drawn.
struct ValueAxis {
    bool log = false;
    double floor = 0;
    double y(double v) const { return !log ? v : v > 0 ? std::log10(v) : floor; }
    double value(double at) const { return log ? std::pow(10.0, at) : at; }
};

// Whether every raw and trend value of the drawn iterations is above 0 (a log axis can show them).
bool allPositive(std::span<const double> raw, std::span<const double> trend, int32_t from,
                 int32_t to);

// log10 of values[from..to] into out (sized like values; the other rows are left as they are).
void log10Of(std::span<const double> values, int32_t from, int32_t to, std::vector<double> &out);

// Pale green when the whole analysed range is in view, grey otherwise.
int32_t plotBackColor(int32_t leftLab, int32_t rightLab, int32_t L, int32_t nRows);

// "1st 4% stable at 1234i", or "1st 4% stable iteration" for a band never reached (0).
std::string bandCaption(const std::string &percentText, int32_t firstIteration);

// Integer text of a whole number kept in a double (the readout's rounded places); 0 when it
// is no number.
std::string wholeNumberText(double v);

} // namespace korvane::plot
