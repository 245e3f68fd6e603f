// The white-dot readout: captions and places of the elements over the plot, never the drawing.
#include <QString>
#include <exception>

#include "common/NumberRead.h"
#include "model/AnalysisTables.h"
#include "results/PlotDriver.h"
#include "plot/PlotReadout.h"
#include "ui/PictureArea.h"
#include "ui/PictureLabel.h"
#include "ui/PictureLine.h"
#include "ui/PictureShape.h"

namespace korvane::results {

using plot::LabelPlace;
using plot::LinePlace;
using plot::ReadoutLabel;
using plot::ReadoutState;

namespace {

// Border colour 0 for the four lines and the dot, used when the plan's band has no box colour and
// for every line in the edge layout.
constexpr int32_t kBlack = 0;

// Sets the caption before the position, since the labels size themselves to their text. A missing
// label is skipped so the other elements still get placed.
void place(ui::PictureLabel *label, const LabelPlace &p)
{
    if (!label)
        return;
    label->setCaption(QString::fromStdString(p.caption));
    label->setLeft(p.left);
    label->setTop(p.top);
}

void place(ui::PictureLine *line, const LinePlace &p)
{
    if (line)
        line->setPoints(p.x1, p.y1, p.x2, p.y2);
}

void setColor(ui::PictureLine *line, int32_t color)
{
    if (line)
        line->setBorderColor(color);
}

// Each percentage is read from the band's text as a locale number. A text that does not read as a
// number gives 0; for example, "abc" becomes 0.
model::RangePercents percentsOf(const BandBoxes &boxes)
{
    model::RangePercents p{};
    for (std::size_t b = 0; b < p.size(); ++b)
        p[b] = readLocaleNumber(boxes.text[b]).value_or(0);
    return p;
}

} // namespace

void PlotDriver::ShowDotOverlay() { setReadoutVisible(true); }

// Lists all fourteen readout elements: the box-values label, four lines, eight value labels and
// the dot. The band dots and the legend strip are not in the list. Null entries are skipped.
void PlotDriver::setReadoutVisible(bool visible)
{
    const PlotElements &e = elements_;
    ui::PictureElement *const readout[] = {e.rBoxVals, e.Lline,    e.Rline,    e.Tline,    e.Bline,
                                           e.rMinI[0], e.rMinI[1], e.rMaxI[0], e.rMaxI[1], e.rMaxV[0],
                                           e.rMaxV[1], e.rMinV[0], e.rMinV[1], e.wDot};
    for (ui::PictureElement *element : readout)
        if (element)
            element->setVisible(visible);
}

void PlotDriver::ShowWhiteDot(int32_t nCol, int32_t &nIter)
{
    // A place the picture refuses (no number) leaves that element where it was; the rest of the
    // readout is still placed.
    showReadout(nCol, nIter);
}

void PlotDriver::showReadout(int32_t nCol, int32_t &nIter)
{
    const PlotElements &e = elements_;
    const model::DataSet &d = data_;
    // Columns count from 1. With nCols = 3, only 1..3 go on. Any other column, a missing plot or
    // analysis tables that do not fit return with nothing moved and nIter unchanged.
    if (!e.Plot || nCol < 1 || nCol > d.nCols || !model::analysisTablesFit(d))
        return;
    // Without a band source the boxes are value-initialised, so every colour is 0.
    const BandBoxes boxes = bands_ ? bands_() : BandBoxes{};
    const ui::ScaleMapping m = e.Plot->mapping();

    plot::ReadoutInput in;
    in.scale = {m.scaleLeft, m.scaleTop, m.scaleWidth, m.scaleHeight};
    in.flipY = state_.dFlipY;
    in.axis = state_.axis;
    if (state_.linearFallback)
        in.note = std::string(plot::kLinearScaleNote);
    in.nRows = d.nRows;
    in.L = d.nPEits;
    in.N = d.nMAits;
    in.colName = view_.sPlotColName;
    in.MAval = d.MAval.column(nCol);
    in.WinMin = d.WinMin.column(nCol);
    in.WinMax = d.WinMax.column(nCol);
    in.RelRange = d.RelRange.column(nCol);
    in.percents = percentsOf(boxes);
    in.nMAminShown = state_.nMAminShown;
    in.nMAmaxShown = state_.nMAmaxShown;
    in.nShownFrom = state_.nShownFrom;
    in.nHoverX = state_.nHoverX;
    // The strip's pixel height is converted into the plot's scale units, like every other place in
    // the input. Without a strip it is 0.
    in.dotBarHeight = e.cDotBar ? m.pixelsToHeight(e.cDotBar->height()) : 0;
    if (e.wDot)
        in.dot = {e.wDot->width(), e.wDot->height()};
    // These sizes are read before planReadout, because its measure calls may change the index-0
    // labels' captions.
    if (e.rMaxI[1])
        in.maxI1WidthBefore = e.rMaxI[1]->width();
    if (e.rMaxI[0])
        in.maxI0HeightBefore = e.rMaxI[0]->height();

    // A label's size is its caption's: measure on the label itself.
    auto labelOf = [&](ReadoutLabel which) -> ui::PictureLabel * {
        // The planner measures each pair through its index-0 label; the index-1 labels are never
        // measured here.
        switch (which) {
        case ReadoutLabel::BoxVals: return e.rBoxVals;
        case ReadoutLabel::MinI: return e.rMinI[0];
        case ReadoutLabel::MaxI: return e.rMaxI[0];
        case ReadoutLabel::MaxV: return e.rMaxV[0];
        case ReadoutLabel::MinV: return e.rMinV[0];
        }
        return nullptr;
    };
    auto measure = [&](ReadoutLabel which, const std::string &caption) -> plot::LabelSize {
        ui::PictureLabel *label = labelOf(which);
        if (!label)
            return {};
        label->setCaption(QString::fromStdString(caption));
        return {label->width(), label->height()};
    };
    // The planner may settle on another iteration; nIter hands that one back to the caller.
    const plot::ReadoutPlan plan = plot::planReadout(nIter, in, measure);
    nIter = plan.it;

    // A band inside the colour array picks its box colour; for example, band 2 gives
    // boxes.color[2]. A band of -1, or one past the array, gives kBlack.
    const int32_t color = plan.band >= 0 && plan.band < static_cast<int>(boxes.color.size())
                              ? boxes.color[static_cast<std::size_t>(plan.band)]
                              : kBlack;
    for (ui::PictureLine *line : {e.Rline, e.Lline, e.Tline, e.Bline})
        setColor(line, color);
    if (e.wDot)
        e.wDot->setBorderColor(color);

    const ReadoutState &s = plan.normal;
    place(e.rBoxVals, s.boxVals);
    place(e.Lline, s.lline);
    place(e.rMinI[0], s.minI[0]);
    place(e.rMinI[1], s.minI[1]);
    place(e.Rline, s.rline);
    place(e.rMaxI[0], s.maxI[0]);
    place(e.rMaxI[1], s.maxI[1]);
    place(e.Tline, s.tline);
    place(e.rMaxV[0], s.maxV[0]);
    place(e.rMaxV[1], s.maxV[1]);
    place(e.Bline, s.bline);
    place(e.rMinV[0], s.minV[0]);
    place(e.rMinV[1], s.minV[1]);
    if (e.wDot) {
        e.wDot->setLeft(s.dotLeft);
        e.wDot->setTop(s.dotTop);
    }
    // Shown only after every element is placed, so nothing appears at its old place.
    ShowDotOverlay();

    // The edge layout hides the dot, turns all four lines black and re-places every line and label
    // over the normal layout.
    if (plan.edge) {
        const ReadoutState &x = *plan.edge;
        if (e.wDot)
            e.wDot->setVisible(false);
        place(e.Tline, x.tline);
        place(e.rMaxV[0], x.maxV[0]);
        place(e.rMaxV[1], x.maxV[1]);
        setColor(e.Tline, kBlack);
        setColor(e.Bline, kBlack);
        place(e.Bline, x.bline);
        place(e.rMinV[0], x.minV[0]);
        place(e.rMinV[1], x.minV[1]);
        place(e.rBoxVals, x.boxVals);
        place(e.rMinI[0], x.minI[0]);
        place(e.rMinI[1], x.minI[1]);
        place(e.rMaxI[0], x.maxI[0]);
        place(e.rMaxI[1], x.maxI[1]);
        setColor(e.Lline, kBlack);
        setColor(e.Rline, kBlack);
        place(e.Lline, x.lline);
        place(e.Rline, x.rline);
    }
    // Remembers the iteration the readout now shows.
    state_.nPrevIter = plan.it;
}

} // namespace korvane::results
