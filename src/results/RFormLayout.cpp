// The results window's geometry in twips and its layout for the window's width.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <exception>

#include "results/PlotView.h"
#include "results/RForm.h"
#include "results/StatisticsTable.h"
#include "results/StopControl.h"
#include "ui/ElidedLabel.h"
#include "ui/PictureArea.h"
#include "ui/PictureLabel.h"
#include "ui/PictureShape.h"
#include "ui/RichTextBox.h"
#include "ui/SplitHandle.h"
#include "ui/Twips.h"

namespace korvane::results {
namespace {

enum Side { kLeft = 0, kTop = 1, kWidth = 2, kHeight = 3 };

constexpr double kMinSize = 5000;   // twips

// The rows of the window, in twips: the range row's height, the room under the plot, and the
// least the text and the plot are given when the window is small.
constexpr double kRangeRow = 330;
constexpr double kUnderPlot = 20;
constexpr double kHandle = 90;
constexpr double kMinText = 600;
constexpr double kMinPlot = 1200;
constexpr double kStatsShare = 0.25;  // of the window's height, at most, for the statistics table
constexpr double kStatusRow = 285;   // the status line of the log's events, while it shows

} // namespace

// ---------------------------------------------------------------- the window in twips

double RForm::outerValue(int which, int pixels, bool vertical) const
{
    const Remembered &r = outer_[static_cast<std::size_t>(which)];
    if (r.valid && r.pixels == pixels)
        return r.twips;
    return pixels * (vertical ? ui::twipsPerPixelY(this) : ui::twipsPerPixelX(this));
}

double RForm::Left() const { return outerValue(kLeft, frameGeometry().x(), false); }
double RForm::Top() const { return outerValue(kTop, frameGeometry().y(), true); }
double RForm::Width() const { return outerValue(kWidth, frameGeometry().width(), false); }
double RForm::Height() const { return outerValue(kHeight, frameGeometry().height(), true); }

double RForm::ScaleWidth() const { return width() * ui::twipsPerPixelX(this); }

void RForm::setLeft(double twips)
{
    const int px = ui::twipsToPixels(twips);
    move(px, frameGeometry().y());
    outer_[kLeft] = {twips, frameGeometry().x(), true};
}

void RForm::setTop(double twips)
{
    const int px = ui::twipsToPixelsY(twips);
    move(frameGeometry().x(), px);
    outer_[kTop] = {twips, frameGeometry().y(), true};
}

void RForm::setWidth(double twips)
{
    const int frame = frameGeometry().width() - width();
    resize(std::max(1, ui::twipsToPixels(twips) - frame), height());
    outer_[kWidth] = {twips, frameGeometry().width(), true};
}

void RForm::setHeight(double twips)
{
    const int frame = frameGeometry().height() - height();
    resize(width(), std::max(1, ui::twipsToPixelsY(twips) - frame));
    outer_[kHeight] = {twips, frameGeometry().height(), true};
}

bool RForm::keepOuterGeometry()
{
    const QRect now = frameGeometry();
    const int pixels[4] = {now.x(), now.y(), now.width(), now.height()};
    bool widthChanged = false;
    for (int side : {kLeft, kTop, kWidth, kHeight}) {
        const Remembered r = outer_[static_cast<std::size_t>(side)];
        if (!r.valid || r.pixels == pixels[side])
            continue;
        widthChanged = widthChanged || side == kWidth;
        switch (side) {
        case kLeft: setLeft(r.twips); break;
        case kTop: setTop(r.twips); break;
        case kWidth: setWidth(r.twips); break;
        default: setHeight(r.twips); break;
        }
    }
    return widthChanged;
}

int RForm::frameWidthTwips() const
{
    const int px = std::max(0, frameGeometry().width() - width()) / 2;
    return static_cast<int>(std::nearbyint(px * ui::twipsPerPixelX(this)));
}

// ---------------------------------------------------------------- direct children

void RForm::place(QWidget *control, const TwipsRect &rect)
{
    twips_[control] = rect;
    applyTwips(control);
}

// Edges are rounded on their own, so that controls that meet in twips meet on the screen.
void RForm::applyTwips(QWidget *control)
{
    const TwipsRect r = twips_.value(control);
    const int left = ui::twipsToPixels(r.Left);
    const int top = ui::twipsToPixelsY(r.Top);
    const int right = ui::twipsToPixels(r.Left + r.Width);
    const int bottom = ui::twipsToPixelsY(r.Top + r.Height);
    control->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// ---------------------------------------------------------------- layout

void RForm::resizeResults()
{
    inResize_ = true;
    const struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{inResize_};
    {
        if (!(Width() >= kMinSize && Height() >= kMinSize)) {
            if (Width() < kMinSize)
                setWidth(kMinSize);
            if (Height() < kMinSize)
                setHeight(kMinSize);
        }
    }
    // The border as the platform shows it once the window is on the screen.
    {
        const int frame = frameWidthTwips();
        if (frame > 0)
            nResFrameW = static_cast<int16_t>(frame);
    }
    placeRows();
    {
        TwipsRect &plot = twipsOf(Plot);
        plot.Left = 0;
        plot.Width = Width() - 2 * nResFrameW;
        applyTwips(Plot);
        plotView_->followPlotSize();
    }
    const TwipsRect plot = twips(Plot);
    {
        twipsOf(LeftLab).Left = plot.Left + 50;
        applyTwips(LeftLab);
    }
    {
        TwipsRect &right = twipsOf(RightLab);
        right.Left = plot.Left + plot.Width - right.Width - 50;
        applyTwips(RightLab);
    }
    {
        twipsOf(LeftLab).Top = twips(lPB).Top + 100;
        applyTwips(LeftLab);
        twipsOf(RightLab).Top = twips(LeftLab).Top;
        applyTwips(RightLab);
    }
    {
        twipsOf(lPB).Left = plot.Left + 600;
        applyTwips(lPB);
    }
    {
        // ZoomAll ends up centred over the plot.
        TwipsRect &left = twipsOf(lPB);
        left.Width = plot.Width / 2 + plot.Left - left.Left - twips(ZoomAll).Width / 2;
        applyTwips(lPB);
    }
    {
        twipsOf(rPB).Width = twips(lPB).Width;
        applyTwips(rPB);
    }
    {
        twipsOf(ZoomAll).Left = twips(lPB).Left + twips(lPB).Width;
        applyTwips(ZoomAll);
    }
    {
        twipsOf(rPB).Left = twips(ZoomAll).Left + twips(ZoomAll).Width;
        applyTwips(rPB);
    }
    {
        twipsOf(yellowL).Left = plot.Left;
        applyTwips(yellowL);
        TwipsRect &right = twipsOf(yellowR);
        right.Left = plot.Left + plot.Width - right.Width;
        applyTwips(yellowR);
    }
    // The shades only have to be large: the plot's size in twips serves as plot units.
    for (ui::PictureShape *shade : sLineB) {
        {
            shade->setWidth(2 * plot.Width);
            shade->setHeight(plot.Height);
            shade->setTop(Plot->scaleTop());
        }
    }
    {
        plotView_->layoutLegend();
        cDotBar->show();
    }
    if (view_.nPlotCol != 0) {
        {
            int32_t col = view_.nPlotCol, iter = view_.nPlotIter, left = 0, right = 0;
            plotView_->driver().PlotColumn(col, iter, left, right);
        }
    }
}

// The chooser row (the data set chooser and its tools strip) on top, then the results text, the
// bar that shares the height, the range row, the plot, which takes the rest, and the status line
// of the log's events while there is one.
void RForm::placeRows()
{
    const double width = Width() - 2 * nResFrameW;
    const bool tools = !DataSetTools->isHidden();
    const bool chooserRow = !DataSetBox->isHidden() || tools;
    const double chooser = chooserRow ? twips(DataSetBox).Height : 0;
    // The tools take what they ask for, but leave the chooser the larger part of the row (a long
    // stop rule is cut short).
    const double toolsWidth =
        tools ? std::min(ui::pixelsToTwips(std::max(0, DataSetTools->sizeHint().width())),
                         DataSetBox->isHidden() ? width : width * 0.45)
              : 0;
    twipsOf(DataSetBox).Width = std::max(0.0, width - toolsWidth);
    applyTwips(DataSetBox);
    if (tools) {
        twipsOf(DataSetTools) = {width - toolsWidth, 0, toolsWidth, chooser};
        applyTwips(DataSetTools);
    }

    const double status = EventLab->isHidden() ? 0 : kStatusRow;
    const double client = ui::pixelsToTwipsY(height()) - status;
    // The statistics table, while it shows, sits under the results text at the height its rows
    // need, at most a share of the window (it scrolls beyond) and never more than leaves the text
    // and the plot their least heights. The text keeps the height the bar gives it (dSplitTop is
    // where the bar would be without the table); the table takes its room from the plot.
    const double fixedRows = chooser + kMinText + kHandle + kRangeRow + kUnderPlot + kMinPlot;
    const double stats =
        StatsTable->isHidden()
            ? 0
            : std::max(0.0, std::min({ui::pixelsToTwipsY(StatsTable->wholeHeight()), client * kStatsShare,
                                      client - fixedRows}));
    const double lowest = chooser + kMinText + stats + kHandle;
    const double highest = client - kRangeRow - kUnderPlot - kMinPlot;
    const double split = std::max(lowest, std::min(dSplitTop + stats, highest));
    statsRoom_ = stats;
    const double room = split - kHandle - chooser;
    TwipsRect &text = twipsOf(rTB);
    text.Top = chooser;
    text.Height = room - stats;
    text.Width = width;
    applyTwips(rTB);
    if (!StatsTable->isHidden()) {   // no height at all in a window too small for it
        twipsOf(StatsTable) = {0, chooser + room - stats, width, stats};
        applyTwips(StatsTable);
    }
    twipsOf(TextSplit) = {0, split - kHandle, width, kHandle};
    applyTwips(TextSplit);

    for (QWidget *w : {static_cast<QWidget *>(lPB), static_cast<QWidget *>(rPB),
                       static_cast<QWidget *>(ZoomAll)}) {
        twipsOf(w).Top = split;
        applyTwips(w);
    }
    for (QWidget *w : {yellowL, yellowR}) {
        twipsOf(w).Top = split + 20;
        applyTwips(w);
    }
    TwipsRect &plot = twipsOf(Plot);
    plot.Top = split + kRangeRow;
    plot.Height = std::max(kMinPlot, client - plot.Top - kUnderPlot);
    applyTwips(Plot);
    if (status > 0) {
        twipsOf(EventLab) = {0, plot.Top + plot.Height + kUnderPlot, width, status};
        applyTwips(EventLab);
    }
}

void RForm::fitOnScreen()
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    const QRect frame = frameGeometry();
    // Until the window is shown its frame is not known: room for a title bar.
    const QSize border = isVisible() ? frame.size() - size() : QSize(8, 40);
    const QSize fits(std::min(width(), area.width() - border.width()),
                     std::min(height(), area.height() - border.height()));
    // What is changed here is no longer the place or size set in twips: showing the window
    // must not put it back off the screen.
    if (fits != size()) {
        resize(fits);
        outer_[kWidth].valid = outer_[kHeight].valid = false;
    }
    const QPoint at(std::clamp(frame.x(), area.left(),
                               std::max(area.left(), area.right() + 1 - fits.width() - border.width())),
                    std::clamp(frame.y(), area.top(),
                               std::max(area.top(), area.bottom() + 1 - fits.height() - border.height())));
    if (at != frame.topLeft()) {
        move(at);
        outer_[kLeft].valid = outer_[kTop].valid = false;
    }
}

void RForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Before anything is plotted the size watch does not lay the window out: a resize does.
    // With a plotted column the size watch lays it out within a second, as it always has.
    if (loaded_ && !inResize_ && event->oldSize().isValid() && view_.nPlotCol == 0)
        resizeResults();
}

// ---------------------------------------------------------------- size watch

void RForm::Timer1000_Timer()
{
    const auto width = static_cast<float>(Width());
    const auto height = static_cast<float>(Height());
    if (view_.nPlotCol != 0 && (width != nLastWidth || height != nLastHeight) && !isMinimized())
        resizeResults();
    nLastWidth = static_cast<float>(Width());
    nLastHeight = static_cast<float>(Height());
}

} // namespace korvane::results
