#pragma once
// Draws one column of the monitored data set into the results window's plot, and the white-dot
// readout over it. Every view change redraws through PlotColumn; a mouse move only moves the
// readout (ShowWhiteDot).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "model/DataSet.h"
#include "results/PlotCurves.h"
#include "results/PlotElements.h"
#include "results/ResultsView.h"
#include "plot/PlotGeometry.h"
#include "ui/VbColor.h"

namespace korvane::results {

// What the last drawing left behind; read by the readout and the mouse gestures between calls.
// The colours of the statistics on the plot.
inline constexpr int32_t kStatsBandColor = ui::vbRgb(215, 230, 245);   // the mean's 95 % band
inline constexpr int32_t kStatsMeanColor = ui::vbRgb(64, 120, 192);    // the mean
inline constexpr int32_t kCutMarkColor = ui::vbRgb(0, 140, 140);       // the cut

struct PlotState {
    int32_t nPlotFrom = 0;     // first iteration drawn
    int32_t nShownFrom = 0;    // nPlotFrom as the readout saw it
    double dFlipY = 0;         // a value v is drawn at y = dFlipY - axis.y(v)
    plot::ValueAxis axis; // linear, or log10 when asked for and every drawn value is > 0
    bool linearFallback = false; // a log scale was asked for but a drawn value is <= 0
    float nMAminShown = 0, nMAmaxShown = 0;
    int32_t nPrevCol = 0, nPrevIter = 0;
    float nHoverX = 0;         // plot x of the last mouse move (0: none)
    // The drawn view as a request draws it again: 0, 0 for the whole data from the marked
    // iteration, else the zoomed range.
    int32_t nViewLeft = 0, nViewRight = 0;
};

class PlotDriver {
public:
    PlotDriver(const model::DataSet &data, ResultsView &view, PlotElements elements,
               BandBoxesSource bands);

    // nLeft = nRight = 0 asks for the whole data from the marked iteration; nCol = 0 and
    // nIter = 0 (zoom form) keep the previous column and iteration. Arguments are written back.
    void PlotColumn(int32_t &nCol, int32_t &nIter, int32_t &nLeft, int32_t &nRight);
    // Convenience for callers that pass values.
    void plot(int32_t nCol, int32_t nIter, int32_t nLeft = 0, int32_t nRight = 0)
    {
        PlotColumn(nCol, nIter, nLeft, nRight);
    }

    // The readout of iteration nIter of column nCol (clamped to L..nRows and written back).
    void ShowWhiteDot(int32_t nCol, int32_t &nIter);
    void ShowDotOverlay();

    // Told the first and last iteration of every view drawn (as the range labels show them).
    std::function<void(int32_t left, int32_t right)> onViewShown;

    PlotState &state() { return state_; }
    const PlotElements &elements() const { return elements_; }

    // How the curves are drawn: batched (normal), or one segment at a time to compare with.
    enum class CurveDrawing { Batched, EverySegment };
    void setCurveDrawing(CurveDrawing how) { curveDrawing_ = how; }

private:
    bool columnDrawable(int32_t nCol, int32_t lastRow) const;
    void drawCurves(int32_t nCol, int32_t lastRow, const BandBoxes &boxes);
    // The scale of the drawn values (log10 when asked for and possible) and the picture's height.
    void placeValues(int32_t nCol, int32_t from, int32_t to);
    // The legend strip lies along the plot's bottom edge, under the curves: the scale's height
    // grows by this factor, so that the values take the height above the strip.
    double dataAreaStretch() const;
    void placeBandMarks(int32_t nCol, const BandBoxes &boxes);
    // On a log scale: a faint line at each power of ten (under the curves), and its label at the
    // left edge (over them).
    void drawLogGrid(bool labels);
    // A thin vertical line at each event's iteration in view.
    void drawEventMarks(int32_t from, int32_t to);
    // The plotted column's statistics, under the curves: the mean as a dashed line with its 95 %
    // interval as a faint band over the kept part, and a thin vertical line at the cut (over the
    // drawn iterations: a cut before them is in the table only).
    void drawStatistics(int32_t nCol, int32_t from, int32_t to);
    // The column's statistics: the view's when it holds them for the data's length, else worked
    // out here (a picture drawn without the window). Null for a column that has none.
    const analysis::ColumnStatistics *columnStatistics(int32_t nCol);
    std::optional<analysis::ColumnStatistics> ownStats_;
    void showReadout(int32_t nCol, int32_t &nIter);
    void showTooLargeNote(int32_t nCol, int32_t nIter);
    void setReadoutVisible(bool visible); // the readout's lines, labels and white dot

    const model::DataSet &data_;
    ResultsView &view_;
    PlotElements elements_;
    BandBoxesSource bands_;
    PlotState state_;
    PlotCurves curves_;
    CurveDrawing curveDrawing_ = CurveDrawing::Batched;
    // The drawn column as placed on the vertical axis (the values, or their log10).
    std::span<const double> rawPlaced_, trendPlaced_;
    std::vector<double> logRaw_, logTrend_;
};

} // namespace korvane::results
