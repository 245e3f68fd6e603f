// The range row: two scroll bars whose positions are iterations, the left one moving the left
// end of the plotted range and the right one the right end, the "ALL" button, and the yellow
// markers and shade that show a dragged end before it is released.
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "common/NumberFormat.h"
#include "common/VbConvert.h"
#include "common/NumberRead.h"
#include "results/PlotView.h"
#include "results/RForm.h"
#include "scrollbar/CStdScrollBar.h"
#include "ui/PictureArea.h"
#include "ui/PictureShape.h"
#include "ui/Strings.h"

namespace korvane::results {
namespace {

using scrollbar::cStdScrollBar;

// How far a dragged thumb is held from the other end: at it, as designed (a view of no width is
// not drawn, and the thumbs then go back to the view).
constexpr int32_t kMinViewSpan = 0;



void setCaption(QLabel *lab, float x) { lab->setText(ui::qs(numberText(x))); }

} // namespace

// The number a range label shows; none while it shows none (seven spaces before the first plot).
std::optional<double> RForm::labNumber(const QLabel *lab)
{
    return readLocaleNumber(lab->text().toStdString());
}

// ---------------------------------------------------------------- bars of a loaded window

void RForm::loadRangeBars()
{
    // Placeholder ranges until the data are known.
    const auto inner = static_cast<int32_t>(std::nearbyint(ScaleWidth()));
    auto make = [&](ui::PictureArea *area) {
        auto sb = std::make_unique<cStdScrollBar>();
        sb->SubClass(area);
        sb->setHScroll(-1);
        sb->setHDisableNoScroll(-1);
        sb->setHMin(3);
        sb->setHMax(2 * inner);
        sb->setHPage(inner);
        sb->setHSmallChange(10);
        return sb;
    };
    lPBscroll = make(lPB);
    rPBscroll = make(rPB);
    cStdScrollBar *l = lPBscroll.get();
    cStdScrollBar *r = rPBscroll.get();
    connect(l, &cStdScrollBar::HclickChange, this, &RForm::lPBscroll_HclickChange);
    connect(l, &cStdScrollBar::HslideChange, this, &RForm::lPBscroll_HslideChange);
    connect(l, qOverload<int32_t>(&cStdScrollBar::HScroll), this, &RForm::lPBscroll_HScroll);
    connect(r, &cStdScrollBar::HclickChange, this, &RForm::rPBscroll_HclickChange);
    connect(r, &cStdScrollBar::HslideChange, this, &RForm::rPBscroll_HslideChange);
    connect(r, qOverload<int32_t>(&cStdScrollBar::HScroll), this, &RForm::rPBscroll_HScroll);
}

void RForm::releaseRangeBars()
{
    lPBscroll.reset();
    rPBscroll.reset();
}

bool RForm::rangeRowActive() const
{
    return lPBscroll && rPBscroll && data_.nRows > 0 && labNumber(LeftLab) &&
           labNumber(RightLab);
}

void RForm::setRangeBarsForData()
{
    // Positions are iterations; the thumb spans the stability window twice, so the left thumb
    // starts before the first iteration and the right one ends at nRows. Kept in 32 bits: a
    // stability window above 16383 iterations gets its range as well.
    const int32_t hMin = 1 - data_.nPEits;
    const int32_t hMax = 2 * data_.nPEits + data_.nRows - 1;
    const int32_t hPage = 2 * data_.nPEits;
    for (cStdScrollBar *sb : {lPBscroll.get(), rPBscroll.get()}) {
        if (sb->HMin() != hMin)
            sb->setHMin(hMin);
        if (sb->HMax() != hMax)
            sb->setHMax(hMax);
        if (sb->HPage() != hPage)
            sb->setHPage(hPage);
        sb->setHSmallChange(data_.nMAits);
    }
}

void RForm::SetToAllData()
{
    if (!lPBscroll || !rPBscroll)
        return;
    setRangeBarsForData();
    lPBscroll->setHPos(lPBscroll->HMin());
    rPBscroll->setHPos(rPBscroll->HMax());
}

// The thumbs where the view is: the left one at the view's first iteration (at the bar's start
// when the view starts with the first analysed iteration), the right one at its last.
void RForm::showViewOnRangeBars(int32_t left, int32_t right)
{
    if (!lPBscroll || !rPBscroll || data_.nRows <= 0)
        return;
    setRangeBarsForData();
    lPBscroll->setHPos(left <= data_.nPEits ? lPBscroll->HMin() : left);
    rPBscroll->setHPos(right >= data_.nRows ? rPBscroll->HMax() : right);
}

void RForm::SetLeftBeforeScrollPlot(int32_t &nCurPos)
{
    // The view keeps kMinViewSpan iterations: its ends never meet.
    const std::optional<double> right = labNumber(RightLab);
    if (right && *right - kMinViewSpan < nCurPos) {
        nCurPos = roundToInt32(*right) - kMinViewSpan;
        if (lPBscroll)
            lPBscroll->setHPos(nCurPos);
    }
}

void RForm::SetRightBeforeScrollPlot(int32_t &nCurPos)
{
    const std::optional<double> left = labNumber(LeftLab);
    if (left && *left + kMinViewSpan > nCurPos) {
        nCurPos = roundToInt32(*left) + kMinViewSpan;
        if (rPBscroll)
            rPBscroll->setHPos(nCurPos);
    }
}

// ---------------------------------------------------------------- settled positions

void RForm::lPBscroll_HclickChange(int32_t nNewPos)
{
    if (!rangeRowActive())
        return;
    yellowL->hide();
    sLineB[0]->setVisible(false);
    int32_t p = nNewPos;
    SetLeftBeforeScrollPlot(p);
    int32_t col = 0, iter = 0;
    int32_t right = roundToInt32(*labNumber(RightLab));
    plotView_->driver().PlotColumn(col, iter, p, right);
    const auto left = static_cast<float>(Plot->scaleLeft());
    setCaption(LeftLab, left < static_cast<float>(data_.nPEits) ? static_cast<float>(data_.nPEits)
                                                                 : left);
    showViewOnRangeBars(roundToInt32(*labNumber(LeftLab)), roundToInt32(*labNumber(RightLab)));
}

void RForm::lPBscroll_HslideChange(int32_t nNewPos) { lPBscroll_HclickChange(nNewPos); }

void RForm::rPBscroll_HclickChange(int32_t nNewPos)
{
    if (!rangeRowActive())
        return;
    yellowR->hide();
    sLineB[0]->setVisible(false);
    int32_t p = nNewPos;
    SetRightBeforeScrollPlot(p);
    int32_t col = 0, iter = 0;
    int32_t left = roundToInt32(*labNumber(LeftLab));
    plotView_->driver().PlotColumn(col, iter, left, p);
    const float end = static_cast<float>(Plot->scaleWidth()) + static_cast<float>(Plot->scaleLeft());
    setCaption(RightLab, end > static_cast<float>(data_.nRows) ? static_cast<float>(data_.nRows)
                                                               : end);
    showViewOnRangeBars(roundToInt32(*labNumber(LeftLab)), roundToInt32(*labNumber(RightLab)));
}

void RForm::rPBscroll_HslideChange(int32_t nNewPos) { rPBscroll_HclickChange(nNewPos); }

// ---------------------------------------------------------------- thumbs being dragged

void RForm::lPBscroll_HScroll(int32_t nNewPos)
{
    if (!rangeRowActive())
        return;
    int32_t p = nNewPos;
    SetLeftBeforeScrollPlot(p);
    if (Plot->scaleLeft() > p) {
        // The thumb has gone left of the view: the label follows it.
        yellowL->show();
        setCaption(LeftLab, static_cast<float>(std::max<int32_t>(p, data_.nPEits)));
    } else {
        yellowL->hide();
    }
    // The shade covers everything left of the thumb.
    sLineB[0]->setLeft(p - sLineB[0]->width());
    sLineB[0]->setVisible(true);
}

void RForm::rPBscroll_HScroll(int32_t nNewPos)
{
    if (!rangeRowActive())
        return;
    int32_t p = nNewPos;
    SetRightBeforeScrollPlot(p);
    const float end = static_cast<float>(Plot->scaleWidth()) + static_cast<float>(Plot->scaleLeft());
    if (end >= static_cast<float>(p)) {
        yellowR->hide();
    } else {
        yellowR->show();
        setCaption(RightLab, static_cast<float>(std::min<int32_t>(p, data_.nRows)));
    }
    // The shade covers everything right of the thumb.
    sLineB[0]->setLeft(p);
    sLineB[0]->setVisible(true);
}

// ---------------------------------------------------------------- all iterations

void RForm::ZoomAll_Click()
{
    if (!rangeRowActive())
        return;
    SetToAllData();
    int32_t col = 0, iter = 0;
    int32_t left = lPBscroll->HMin();
    int32_t right = rPBscroll->HMax();
    plotView_->driver().PlotColumn(col, iter, left, right);
}

} // namespace korvane::results
