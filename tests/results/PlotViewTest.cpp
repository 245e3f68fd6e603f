// The plot view without a window: the picture it paints is the window's plot, pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "results/PlotTestWindow.h"
#include "plot/PlotReadout.h"

using namespace korvane;
using namespace korvane::results;
using namespace korvane::results::testing;

namespace {

std::vector<double> decaying(int n)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = 1 + std::exp(-i / 300.0) * std::sin(i / 40.0);
    return v;
}

std::vector<double> counting(int n)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = i + 1;
    return v;
}

} // namespace

TEST(PlotView, PictureWithoutWindowEqualsTheWindowsPlot)
{
    PlotTestWindow w(900, 300);
    w.analyse("resid", {"Time", "Cd"}, {counting(2000), decaying(2000)}, 50, 500);
    w.window.show();
    w.plotColumn(2, 2000);
    QImage shown(900, 300, QImage::Format_RGB32);
    {
        QPainter painter(&shown);
        w.plotView->render(painter);
    }
    ASSERT_TRUE(w.elements.wDot->visible()); // the readout is part of the picture

    ResultsView view;
    view.sPlotColName = "Cd";
    PlotView alone(w.data, view, [&w] { return w.boxes; });
    alone.showBands(w.boxes);
    const QImage picture = alone.picture(QSize(900, 300), 2);
    ASSERT_EQ(picture.size(), QSize(900, 300));
    EXPECT_EQ(picture, shown);
    EXPECT_EQ(view.nPlotCol, 2);
    EXPECT_EQ(view.nPlotIter, 2000);

    // Another size draws again at that size.
    EXPECT_EQ(alone.picture(QSize(640, 200), 2).size(), QSize(640, 200));
    // A column the data set does not have gives no picture.
    EXPECT_TRUE(alone.picture(QSize(640, 200), 3).isNull());
}

namespace {

// A residual falling over five decades, with noise around its trend.
std::vector<double> residual(int n)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = std::pow(10.0, -5.0 * i / n) * (1 + 0.3 * std::sin(i / 3.0));
    return v;
}

// Rows between the highest and the lowest raw-curve (yellow) pixel right of x0.
int yellowExtent(const QImage &image, int x0)
{
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 0)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom < 0 ? 0 : bottom - top + 1;
}

// Two plots of the window's data set without a window, one on the linear scale, one on the log.
struct LinearAndLog {
    explicit LinearAndLog(PlotTestWindow &w)
        : linear(w.data, linearView, [&w] { return w.boxes; }),
          log(w.data, logView, [&w] { return w.boxes; })
    {
        linearView.sPlotColName = logView.sPlotColName = "Ux";
        logView.logScale = true;
    }
    ResultsView linearView, logView;
    PlotView linear, log;
};

} // namespace

TEST(PlotView, LogScaleSpreadsADecayingResidualOverTheHeight)
{
    PlotTestWindow w(900, 300);
    w.analyse("resid", {"Time", "Ux"}, {counting(3000), residual(3000)}, 50, 500);
    LinearAndLog both(w);
    PlotView &linear = both.linear, &log = both.log;
    const QImage flat = linear.picture(QSize(900, 300), 2);
    const QImage spread = log.picture(QSize(900, 300), 2);

    // The last half of the iterations spans under a hundredth of the range on a linear scale,
    // and over a third of the height by its logarithm.
    EXPECT_LT(yellowExtent(flat, 450), 12);
    EXPECT_GT(yellowExtent(spread, 450), 100);
    EXPECT_TRUE(log.driver().state().axis.log);
    EXPECT_FALSE(log.driver().state().linearFallback);

    // The white dot sits on the trend's logarithm; the readout says the value itself.
    const PlotState &s = log.driver().state();
    const double trend = w.data.MAval.at(2, 3000);
    EXPECT_NEAR(log.wDot->top() + log.wDot->height() / 2, s.dFlipY - std::log10(trend), 1e-9);
    EXPECT_EQ(log.rBoxVals->caption(), linear.rBoxVals->caption());
    // The band colours and first iterations are the analysis's, whatever the scale.
    EXPECT_EQ(log.dotDesc[0]->caption(), linear.dotDesc[0]->caption());
}

TEST(PlotView, LogScaleFallsBackToLinearWhenADrawnValueIsNotAboveZero)
{
    PlotTestWindow w(900, 300);
    std::vector<double> values = residual(3000);
    values[2500] = 0;
    w.analyse("resid", {"Time", "Ux"}, {counting(3000), values}, 50, 500);
    LinearAndLog both(w);
    PlotView &linear = both.linear, &log = both.log;
    const QImage flat = linear.picture(QSize(900, 300), 2);
    const QImage fellBack = log.picture(QSize(900, 300), 2);

    EXPECT_FALSE(log.driver().state().axis.log);
    EXPECT_TRUE(log.driver().state().linearFallback);
    const QString note = QString::fromUtf8(plot::kLinearScaleNote.data(),
                                           static_cast<qsizetype>(plot::kLinearScaleNote.size()));
    // (A sentence wider than the plot is broken into lines.)
    EXPECT_EQ(log.rBoxVals->caption().simplified(),
              (linear.rBoxVals->caption() + note).simplified());
    // The curves are the linear ones: the pictures differ only where the sentence is.
    const int sentenceBottom = static_cast<int>(std::ceil(
        log.Plot->mapping().toPixelY(log.rBoxVals->top() + log.rBoxVals->height())));
    EXPECT_EQ(fellBack.copy(0, sentenceBottom + 1, 900, 300 - sentenceBottom - 1),
              flat.copy(0, sentenceBottom + 1, 900, 300 - sentenceBottom - 1));

    // A zoom onto iterations after the 0 is drawn on the log scale again.
    log.driver().plot(2, 3000, 2600, 3000);
    EXPECT_TRUE(log.driver().state().axis.log);
    EXPECT_FALSE(log.driver().state().linearFallback);
    EXPECT_FALSE(log.rBoxVals->caption().simplified().endsWith(note.simplified()));
}
