#include "results/PlotDriver.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <exception>

#include "model/AnalysisTables.h"
#include "plot/LogAxis.h"
#include "plot/PlotGeometry.h"
#include "analysis/StabilityAnalysis.h"
#include "ui/PictureArea.h"
#include "ui/PictureLabel.h"
#include "ui/PictureLine.h"
#include "ui/PictureShape.h"
#include "ui/VbColor.h"

namespace korvane::results {

using namespace korvane::analysis;
using namespace korvane::plot;

PlotDriver::PlotDriver(const model::DataSet &data, ResultsView &view, PlotElements elements,
                       BandBoxesSource bands)
    : data_(data), view_(view), elements_(elements), bands_(std::move(bands))
{
}

// The column's tables must hold the drawn rows; a plot asked for before the analysis has
// filled them, for a column the file does not have, or for "the previous column" before any
// column was plotted draws nothing.
bool PlotDriver::columnDrawable(int32_t nCol, int32_t lastRow) const
{
    const model::DataSet &d = data_;
    return nCol >= 1 && nCol <= d.nCols && lastRow <= d.nRows && d.RawVal.cols() >= d.nCols &&
           d.RawVal.rows() >= d.nRows && model::analysisTablesFit(d);
}

void PlotDriver::PlotColumn(int32_t &nCol, int32_t &nIter, int32_t &nLeft, int32_t &nRight)
{
    PlotElements &e = elements_;
    const model::DataSet &d = data_;
    if (!e.Plot)
        return;

    // The view range.
    if (e.window) {
        const Qt::WindowStates shown = e.window->windowState();
        if (shown & (Qt::WindowMinimized | Qt::WindowMaximized))
            e.window->setWindowState(shown & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    }
    if (e.sLine)
        e.sLine->setVisible(false);
    const bool whole = nLeft == 0 && nRight == 0;
    const PlotView view = plotView({nCol, nIter, nLeft, nRight},
                                   {d.nRows, d.nPEits, d.nMAits, state_.nPrevCol, state_.nPrevIter});
    // A zoom from right to left (or past the data) leaves nothing to draw: the picture, the
    // readout and every argument stay as they were.
    if (!view.drawable || !columnDrawable(view.request.nCol, view.request.nRight))
        return;
    nCol = view.request.nCol;
    nIter = view.request.nIter;
    nLeft = view.request.nLeft;
    nRight = view.request.nRight;
    if (!analysis::columnFinite(d, nCol)) {
        showTooLargeNote(nCol, nIter);
        return;
    }
    state_.nPlotFrom = view.nPlotFrom;
    state_.nViewLeft = whole ? 0 : nLeft;
    state_.nViewRight = whole ? 0 : nRight;
    if (view.clearHover)
        state_.nHoverX = 0;
    e.Plot->setScaleLeft(view.scaleLeft);
    e.Plot->setScaleWidth(view.scaleWidth);
    if (e.LeftLab)
        e.LeftLab->setText(QString::number(view.leftLab));
    if (e.RightLab)
        e.RightLab->setText(QString::number(view.rightLab));

    placeValues(nCol, view.nPlotFrom, nRight);

    e.Plot->setBackColor(plotBackColor(view.leftLab, view.rightLab, d.nPEits, d.nRows));
    view_.nPlotCol = nCol;
    view_.nPlotIter = nIter;
    e.Plot->cls();

    const BandBoxes boxes = bands_ ? bands_() : BandBoxes{};
    drawLogGrid(false);
    drawStatistics(nCol, view.nPlotFrom, nRight);
    drawEventMarks(view.nPlotFrom, nRight);
    drawCurves(nCol, nRight, boxes);
    drawLogGrid(true);
    placeBandMarks(nCol, boxes);

    state_.nShownFrom = state_.nPlotFrom;
    ShowWhiteDot(nCol, nIter);
    state_.nPrevCol = nCol;
    state_.nPrevIter = nIter;
    if (onViewShown)
        onViewShown(view.leftLab, view.rightLab);
}

// A column whose trend is no finite number has nothing to draw: an empty plot and one line that
// says why, in place of the readout.
void PlotDriver::showTooLargeNote(int32_t nCol, int32_t nIter)
{
    PlotElements &e = elements_;
    const model::DataSet &d = data_;
    e.Plot->cls();
    setReadoutVisible(false); // the sentence comes back below with the note
    for (ui::PictureShape *dot : e.dPE)
        if (dot)
            dot->setVisible(false);
    // The legend names no iteration: the column reached none of the ranges.
    const BandBoxes boxes = bands_ ? bands_() : BandBoxes{};
    for (int k = 0; k < model::kRanges; ++k)
        if (ui::PictureLabel *caption = e.dotDesc[static_cast<std::size_t>(k)])
            caption->setCaption(QString::fromStdString(bandCaption(boxes.text[static_cast<std::size_t>(k)], 0)));
    if (e.rBoxVals) {
        const std::string title =
            nCol < static_cast<int32_t>(d.ColTitle.size()) ? d.ColTitle[static_cast<std::size_t>(nCol)][0] : "";
        e.rBoxVals->setCaption(QString::fromStdString(title + ": " + std::string(kValuesTooLarge) +
                                                      ", so it is not plotted"));
        e.rBoxVals->setLeft(e.Plot->scaleLeft() + e.Plot->scaleWidth() / 2 - e.rBoxVals->width() / 2);
        e.rBoxVals->setVisible(true);
    }
    view_.nPlotCol = nCol;
    view_.nPlotIter = nIter;
    state_.nPrevCol = nCol;
    state_.nPrevIter = nIter;
}

void PlotDriver::placeValues(int32_t nCol, int32_t from, int32_t to)
{
    const std::span<const double> raw = data_.RawVal.column(nCol), trend = data_.MAval.column(nCol);
    // The trend's range in view is what the edge readout spans, in values whatever the scale.
    const PlotValueRange range = plotValueRange(raw, trend, from, to);
    state_.nMAminShown = range.maMin;
    state_.nMAmaxShown = range.maMax;

    state_.axis = {};
    state_.linearFallback = false;
    rawPlaced_ = raw;
    trendPlaced_ = trend;
    PlotValueRange placed = range;
    if (view_.logScale) {
        if (allPositive(raw, trend, from, to)) {
            log10Of(raw, from, to, logRaw_);
            log10Of(trend, from, to, logTrend_);
            rawPlaced_ = logRaw_;
            trendPlaced_ = logTrend_;
            placed = plotValueRange(rawPlaced_, trendPlaced_, from, to);
            state_.axis.log = true;
            // The picture's bottom edge (see plotVerticalScale).
            state_.axis.floor = placed.dmin - 0.07 * (placed.dmax - placed.dmin);
        } else {
            state_.linearFallback = true;
        }
    }

    // Larger values higher up; a flat column keeps the previous height.
    const PlotVerticalScale vertical = plotVerticalScale(placed);
    elements_.Plot->setScaleTop(vertical.top);
    elements_.Plot->setScaleHeight(vertical.height * dataAreaStretch());
    state_.dFlipY = vertical.flipY;
}

void PlotDriver::drawLogGrid(bool labels)
{
    if (!state_.axis.log)
        return;
    ui::PictureArea &plot = *elements_.Plot;
    const int width = plot.drawWidth();
    plot.setDrawWidth(1);
    // The picture's y runs from scaleTop (top edge) down; a placed value p is at flipY - p. The
    // legend strip takes the bottom: the values lie above it.
    const double topY = plot.scaleTop();
    const double bottomY = topY + plot.scaleHeight() / dataAreaStretch();
    const double hi = state_.dFlipY - topY, lo = state_.dFlipY - bottomY;
    plot.setFontName("Arial");
    plot.setFontSize(8.25);
    plot.setFontBold(false);
    const double textH = std::abs(plot.textHeight(QStringLiteral("1e-5")));   // in scale units
    const int most = textH > 0 ? std::max(1, static_cast<int>(std::abs(hi - lo) / (2.2 * textH))) : 1;
    // A label stays clear of the readout's boxes at the left edge: the iteration boxes at the top
    // and bottom, the trend's largest and smallest value at their heights.
    const double trendMax = state_.axis.y(state_.nMAmaxShown), trendMin = state_.axis.y(state_.nMAminShown);
    const auto clear = [&](double at) {
        return at <= hi - 1.6 * textH && at >= lo + 0.8 * textH && std::abs(at - trendMax) > 1.2 * textH &&
               std::abs(at - trendMin) > 1.2 * textH;
    };
    for (const plot::LogAxisTick &t : plot::logAxisTicks(std::min(lo, hi), std::max(lo, hi), most)) {
        const double y = state_.dFlipY - t.at;
        if (!labels) {
            if (t.decade) {
                plot.setDrawStyle(2);
                plot.line(plot.scaleLeft(), y, plot.scaleLeft() + plot.scaleWidth(), y, ui::vbRgb(160, 160, 160));
                plot.setDrawStyle(0);
            }
            continue;
        }
        if (!clear(t.at))
            continue;
        // The label on the picture's background, so that it reads over a curve.
        const QString text = QString::fromStdString(t.text);
        const double tick = plot.textWidth(QStringLiteral("0")) * 0.8;
        const double left = plot.scaleLeft() + tick + plot.textWidth(QStringLiteral("0")) * 0.2;
        plot.line(plot.scaleLeft(), y, plot.scaleLeft() + tick, y, ui::vbRgb(0, 0, 0));
        plot.boxFilled(left, y - textH / 2, left + plot.textWidth(text), y + textH / 2, plot.backColor());
        plot.setForeColor(ui::vbRgb(0, 0, 0));
        plot.setCurrentX(left);
        plot.setCurrentY(y - textH / 2);
        plot.print(text);
    }
    plot.setDrawWidth(width);
}

void PlotDriver::drawEventMarks(int32_t from, int32_t to)
{
    ui::PictureArea &plot = *elements_.Plot;
    const int width = plot.drawWidth();
    plot.setDrawWidth(1);
    for (const session::LogEventMark &mark : view_.events) {
        if (mark.iteration < from || mark.iteration > to || mark.iteration < 1)
            continue;
        const double top = plot.scaleTop(), bottom = plot.scaleTop() + plot.scaleHeight();
        plot.line(mark.iteration, top, mark.iteration, bottom,
                  mark.fatal ? ui::vbRgb(220, 0, 0) : ui::vbRgb(110, 60, 170));
    }
    plot.setDrawWidth(width);
}

const analysis::ColumnStatistics *PlotDriver::columnStatistics(int32_t nCol)
{
    if (nCol < 2 || nCol >= data_.RawVal.cols() + 1 || data_.nRows < 1)
        return nullptr;
    const auto rows = static_cast<std::size_t>(data_.nRows);
    const auto c = static_cast<std::size_t>(nCol);
    if (c < view_.stats.size() && view_.stats[c] && view_.stats[c]->rows == rows)
        return &*view_.stats[c];
    // Not given with the view (a picture drawn without the window): worked out here.
    ownStats_ = analysis::columnStatistics(data_.RawVal.column(nCol).subspan(1, rows),
                                           data_.RawVal.column(1).subspan(1, rows));
    return &*ownStats_;
}

void PlotDriver::drawStatistics(int32_t nCol, int32_t from, int32_t to)
{
    const analysis::ColumnStatistics *found = columnStatistics(nCol);
    if (!found)
        return;
    const analysis::ColumnStatistics &s = *found;
    if (!std::isfinite(s.mean) || s.keptRows == 0)
        return;
    ui::PictureArea &plot = *elements_.Plot;
    // Over the drawn iterations only: the view's part before them stays empty.
    const double viewLeft = std::max<double>(from, std::min(plot.scaleLeft(), plot.scaleLeft() + plot.scaleWidth()));
    const double viewRight = std::max(plot.scaleLeft(), plot.scaleLeft() + plot.scaleWidth());
    const double cut = static_cast<double>(s.cutRow) + 1;
    const double left = std::max(cut, viewLeft), right = std::min<double>(to, viewRight);
    if (left > right)
        return;
    const int width = plot.drawWidth();
    plot.setDrawWidth(1);
    if (std::isfinite(s.halfWidth)) {
        const double hi = state_.dFlipY - state_.axis.y(s.mean + s.halfWidth);
        const double lo = state_.dFlipY - state_.axis.y(s.mean - s.halfWidth);
        plot.boxFilled(left, hi, right, lo, kStatsBandColor);
    }
    const double y = state_.dFlipY - state_.axis.y(s.mean);
    plot.setDrawStyle(2);
    plot.line(left, y, right, y, kStatsMeanColor);
    plot.setDrawStyle(0);
    if (cut >= viewLeft) {
        const double top = plot.scaleTop(), bottom = plot.scaleTop() + plot.scaleHeight();
        plot.line(cut, top, cut, bottom, kCutMarkColor);
    }
    plot.setDrawWidth(width);
}

double PlotDriver::dataAreaStretch() const
{
    const ui::PictureArea *plot = elements_.Plot, *strip = elements_.cDotBar;
    if (!strip || strip->isHidden())
        return 1;
    const int h = plot->height(), s = strip->height();
    return s > 0 && 2 * s < h ? static_cast<double>(h) / (h - s) : 1;
}

void PlotDriver::drawCurves(int32_t nCol, int32_t lastRow, const BandBoxes &boxes)
{
    PlotCurveData curves;
    curves.raw = rawPlaced_;
    curves.trend = trendPlaced_;
    curves.bands = data_.BandAt.column(nCol);
    curves.from = state_.nPlotFrom;
    curves.to = lastRow;
    curves.flipY = state_.dFlipY;
    curves.bandColors = boxes.color;
    if (curveDrawing_ == CurveDrawing::EverySegment)
        PlotCurves::drawEverySegment(*elements_.Plot, curves);
    else
        curves_.draw(*elements_.Plot, curves);
}

// Band captions in the legend strip (with the percentages as the range boxes show them now)
// and a dot on the trend at the first iteration of each band.
void PlotDriver::placeBandMarks(int32_t nCol, const BandBoxes &boxes)
{
    const model::DataSet &d = data_;
    for (int k = 0; k < model::kRanges; ++k) {
        const auto b = static_cast<std::size_t>(k);
        if (ui::PictureLabel *caption = elements_.dotDesc[b])
            caption->setCaption(QString::fromStdString(
                bandCaption(boxes.text[b], d.FirstInBand2.at(view_.nPlotCol, k))));
    }
    for (int k = 0; k < model::kRanges; ++k) {
        ui::PictureShape *dot = elements_.dPE[static_cast<std::size_t>(k)];
        if (!dot)
            continue;
        // 0: the trend never entered the band (iteration 0 is never evaluated).
        const int32_t f = d.FirstInBand.at(nCol, k);
        if (f < 1 || f > d.nRows) {
            dot->setVisible(false);
            continue;
        }
        dot->setLeft(f - dot->width() / 2);
        dot->setTop((state_.dFlipY - state_.axis.y(d.MAval.at(nCol, f))) - dot->height() / 2);
        dot->setVisible(true);
    }
}

} // namespace korvane::results
