// The plot view without a window: the picture it paints is the window's plot, pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "results/PlotTestWindow.h"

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
