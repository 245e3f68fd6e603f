// The plot driver on a real picture area: views, scales, backgrounds, the pixels of both curves,
// band captions and dots, and the batched drawing against drawing every segment.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cmath>
#include <vector>

#include "common/Locale.h"
#include "results/PlotTestWindow.h"

using namespace korvane;
using namespace korvane::results;
using namespace korvane::results::testing;
using korvane::ui::vbRgb;

namespace {

constexpr int32_t kYellow = vbRgb(255, 255, 0);
constexpr int32_t kGrey = vbRgb(222, 222, 222);
constexpr int32_t kPaleGreen = vbRgb(222, 235, 222);

// A force coefficient settling down: a slow decaying swing with a little noise, and one spike at
// iteration 1500 that only the raw curve shows.
std::vector<double> settling(int n)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    uint32_t seed = 12345;
    for (int i = 1; i <= n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.04;
        v[static_cast<std::size_t>(i - 1)] = 1.2 + 0.3 * std::exp(-i / 700.0) * std::sin(i / 60.0) + noise;
    }
    if (n >= 1500)
        v[1499] = 2.5;
    return v;
}

std::vector<double> iterations(int n)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = i + 1;
    return v;
}

class PlotDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.analyse("resid", {"Time", "Cd"}, {iterations(3000), settling(3000)}, 50, 500);
    }
    // The middle of a run of at least `length` iterations in the band, or 0.
    int32_t middleOfBandRun(int32_t c, int16_t band, int32_t length) const
    {
        int32_t start = 0;
        for (int32_t i = w.data.nPEits; i <= w.data.nRows; ++i) {
            if (w.data.BandAt.at(c, i) != band) {
                start = 0;
                continue;
            }
            if (start == 0)
                start = i;
            if (i - start + 1 == length)
                return start + length / 2;
        }
        return 0;
    }
    ScopedSeparators us{".", ","};
    PlotTestWindow w;
};

} // namespace

// Whole data, marked iteration before the stability window: the view runs from 0 to nRows + N,
// the curves from L, the marked iteration becomes L, the background is pale green; the trend
// takes the band colour of each iteration, the raw values are yellow.
TEST_F(PlotDriverTest, WholeDataFromTheFirstEvaluatedIteration)
{
    int32_t col = 2, it = 0, left = 0, right = 0;
    w.driver->state().nHoverX = 777;
    w.view.sPlotColName = "Cd";
    w.driver->PlotColumn(col, it, left, right);
    EXPECT_EQ(it, 500);
    EXPECT_EQ(right, 3000);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(w.driver->state().nHoverX, 0);
    EXPECT_EQ(w.driver->state().nPlotFrom, 500);
    EXPECT_EQ(w.view.nPlotCol, 2);
    EXPECT_EQ(w.view.nPlotIter, 500);
    EXPECT_EQ(w.plot->scaleLeft(), 0);
    EXPECT_EQ(w.plot->scaleWidth(), 3050);
    EXPECT_EQ(w.leftLab->text(), "500");
    EXPECT_EQ(w.rightLab->text(), "3000");
    EXPECT_EQ(w.plot->backColor(), kPaleGreen);
    EXPECT_EQ(w.pixel(100, w.plot->scaleTop() + w.plot->scaleHeight() / 2), kPaleGreen);

    int bandsSeen = 0;
    for (int16_t band = 0; band <= 5; ++band) {
        const int32_t i = middleOfBandRun(2, band, 40);
        if (i == 0)
            continue;
        ++bandsSeen;
        EXPECT_EQ(w.pixel(i, w.yOf(w.data.MAval.at(2, i))), kBandColors[static_cast<std::size_t>(band)])
            << "band " << band << " at " << i;
    }
    EXPECT_GE(bandsSeen, 3);
    EXPECT_EQ(w.pixel(1500, w.yOf(2.5)), kYellow); // tip of the spike
    // Nothing is drawn before the first evaluated iteration.
    for (double x = 0; x < 490; x += 5)
        for (double f = 0.05; f < 1; f += 0.05)
            ASSERT_EQ(w.pixel(x, w.plot->scaleTop() + f * w.plot->scaleHeight()), kPaleGreen);
}

// The value range with 12 % above and 7 % below the curves.
TEST_F(PlotDriverTest, VerticalScaleHasRoomAboveAndBelow)
{
    w.plotColumn(2);
    double dmin = 1e9, dmax = -1e9;
    for (int32_t i = 500; i <= 3000; ++i)
        for (double v : {w.data.RawVal.at(2, i), w.data.MAval.at(2, i)}) {
            dmin = std::min(dmin, v);
            dmax = std::max(dmax, v);
        }
    const double rng = static_cast<float>(dmax - dmin);
    EXPECT_DOUBLE_EQ(w.plot->scaleTop(), dmin - 0.12 * rng);
    // The values take the height above the legend strip, which lies along the bottom edge.
    const int h = w.plot->height(), strip = w.dotBar->height();
    ASSERT_GT(strip, 0);
    EXPECT_DOUBLE_EQ(w.plot->scaleHeight(),
                     ((dmax - dmin) + 0.19 * rng) * h / static_cast<double>(h - strip));
    EXPECT_LE(w.plot->mapping().toPixelY(w.yOf(dmin)), w.dotBar->y());
    EXPECT_DOUBLE_EQ(w.driver->state().dFlipY, dmin + dmax);
    EXPECT_EQ(w.view.nPlotCol, 2);
}

// Marked iteration inside the data: the curves start there, the view L iterations earlier, the
// range row shows it, and the background is grey.
TEST_F(PlotDriverTest, WholeDataFromAMarkedIteration)
{
    w.plotColumn(2, 2000);
    EXPECT_EQ(w.leftLab->text(), "2000");
    EXPECT_EQ(w.plot->scaleLeft(), 1500);
    EXPECT_EQ(w.plot->scaleWidth(), 1550);
    EXPECT_EQ(w.plot->backColor(), kGrey);
    EXPECT_EQ(w.driver->state().nPlotFrom, 2000);
    for (double x = 1500; x < 1995; x += 2)
        for (double f = 0.02; f < 1; f += 0.02)
            ASSERT_EQ(w.pixel(x, w.plot->scaleTop() + f * w.plot->scaleHeight()), kGrey) << x;
    EXPECT_NE(w.pixel(2000, w.yOf(w.data.MAval.at(2, 2000))), kGrey);
}

// Zoom form: ends clamped to L..nRows and written back; column and iteration 0 keep the previous
// ones; the view starts at 0 when it starts at L and reaches N beyond nRows at the right end.
TEST_F(PlotDriverTest, ZoomClampsAndKeepsThePreviousColumn)
{
    w.plotColumn(2, 1200);
    int32_t col = 0, it = 0, left = 100, right = 2200;
    w.driver->PlotColumn(col, it, left, right);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(it, 1200);
    EXPECT_EQ(left, 500);
    EXPECT_EQ(right, 2200);
    EXPECT_EQ(w.plot->scaleLeft(), 0);
    EXPECT_EQ(w.plot->scaleWidth(), 2200);
    EXPECT_EQ(w.plot->backColor(), kGrey);
    EXPECT_EQ(w.pixel(100, w.plot->scaleTop() + w.plot->scaleHeight() / 2), kGrey);

    col = 0, it = 0, left = 1000, right = 99999;
    w.driver->PlotColumn(col, it, left, right);
    EXPECT_EQ(right, 3000);
    EXPECT_EQ(w.plot->scaleLeft(), 1000);
    EXPECT_EQ(w.plot->scaleWidth(), 2050);
    EXPECT_EQ(w.leftLab->text(), "1000");
    EXPECT_EQ(w.rightLab->text(), "3000");

    // Both ends at the data's ends: the whole analysed range, pale green.
    w.driver->plot(0, 0, 500, 3000);
    EXPECT_EQ(w.plot->backColor(), kPaleGreen);
    EXPECT_EQ(w.view.nPlotCol, 2);
    EXPECT_EQ(w.driver->state().nPrevIter, 1200);
}

// A zoom dragged from right to left leaves nothing to draw: the picture, the scale, the
// range row and the arguments stay as they were.
TEST_F(PlotDriverTest, ZoomWithNothingToDrawKeepsThePicture)
{
    // Before any column was plotted there is no previous column to zoom into.
    const QImage empty = w.plot->image().copy();
    w.driver->plot(0, 0, 600, 900);
    EXPECT_EQ(w.plot->image(), empty);
    EXPECT_EQ(w.view.nPlotCol, 0);

    w.driver->plot(2, 1200, 1000, 2000);
    const QImage before = w.plot->image().copy();
    const double left = w.plot->scaleLeft(), width = w.plot->scaleWidth();
    int32_t col = 0, it = 0, l = 900, r = 400;
    w.driver->PlotColumn(col, it, l, r);
    EXPECT_EQ(l, 900);
    EXPECT_EQ(r, 400);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(w.plot->image(), before);
    EXPECT_EQ(w.plot->scaleLeft(), left);
    EXPECT_EQ(w.plot->scaleWidth(), width);
    EXPECT_EQ(w.leftLab->text(), "1000");
}

// A flat column cannot give a vertical scale: its height stays, only its top moves (to the
// column's value), and the curves are drawn in it.
TEST_F(PlotDriverTest, FlatColumnKeepsThePreviousHeight)
{
    w.analyse("resid", {"Time", "Cd", "Flat"},
              {iterations(3000), settling(3000), std::vector<double>(3000, 4.0)}, 50, 500);
    w.plotColumn(2);
    const double height = w.plot->scaleHeight();
    w.plotColumn(3);
    EXPECT_EQ(w.plot->scaleHeight(), height);
    EXPECT_EQ(w.plot->scaleTop(), 4.0);
    EXPECT_EQ(w.driver->state().dFlipY, 8.0);
    EXPECT_EQ(w.view.nPlotCol, 3);
    EXPECT_EQ(w.pixel(1500, w.yOf(4.0)), kBandColors[0]); // the trend, in band 0, along the top
}

// A trend of exactly 0 in a window that is not all 0 has no relative range and no band colour:
// those segments are not drawn, and the next one starts from the last point drawn (a straight
// black line at 0.5 across the gap, over the yellow zeros).
TEST_F(PlotDriverTest, ZeroTrendIsLeftOutAndBridged)
{
    std::vector<double> v(3000, 10.0);
    std::fill(v.begin() + 1000, v.begin() + 1400, 0.0);
    w.analyse("resid", {"Time", "R"}, {iterations(3000), v}, 20, 500);
    ASSERT_EQ(w.data.BandAt.at(2, 1200), model::kZeroTrendBand);
    ASSERT_EQ(w.data.MAval.at(2, 1019), 0.5);
    ASSERT_EQ(w.data.BandAt.at(2, 1401), 5);
    w.plotColumn(2);
    EXPECT_EQ(w.pixel(1200, w.yOf(0)), kYellow);
    EXPECT_EQ(w.pixel(1200, w.yOf(0.5)), kBandColors[5]);
    EXPECT_EQ(w.pixel(1200, w.yOf(2)), kPaleGreen);

    // Zeros for longer than the window: once the window holds only zeros the trend is stable at
    // 0 % and drawn in band 0.
    std::fill(v.begin() + 1000, v.begin() + 2000, 0.0);
    w.analyse("resid", {"Time", "R"}, {iterations(3000), v}, 20, 500);
    EXPECT_EQ(w.data.BandAt.at(2, 1500), model::kZeroTrendBand);
    EXPECT_EQ(w.data.BandAt.at(2, 1600), 0);
    EXPECT_EQ(w.data.RelRange.at(2, 1600), 0);
    w.plotColumn(2);
    EXPECT_EQ(w.pixel(1800, w.yOf(0)), kBandColors[0]);
}

// Captions from the second first-in-band table with the boxes' current texts; dots on the trend
// at the first iteration of each band, none for a band never reached.
TEST_F(PlotDriverTest, BandCaptionsAndDots)
{
    w.boxes.text[1] = "2"; // typed, not applied
    w.plotColumn(2);
    const auto &d = w.data;
    for (int k = 0; k < 5; ++k) {
        const auto b = static_cast<std::size_t>(k);
        const int32_t f = d.FirstInBand2.at(2, k);
        const std::string expected = f ? "1st " + w.boxes.text[b] + "% stable at " + std::to_string(f) + "i"
                                       : "1st " + w.boxes.text[b] + "% stable iteration";
        EXPECT_EQ(w.elements.dotDesc[b]->caption().toStdString(), expected);
        ui::PictureShape *dot = w.elements.dPE[b];
        EXPECT_EQ(dot->visible(), f > 0);
        if (f == 0)
            continue;
        EXPECT_NEAR(dot->left() + dot->width() / 2, f, 1e-6 * 3050);
        EXPECT_NEAR(dot->top() + dot->height() / 2, w.yOf(d.MAval.at(2, d.FirstInBand.at(2, k))),
                    1e-6 * w.plot->scaleHeight());
    }
    // A band never reached: make one by hand.
    w.data.FirstInBand.at(2, 3) = 0;
    w.data.FirstInBand2.at(2, 3) = 0;
    w.plotColumn(2);
    EXPECT_EQ(w.elements.dotDesc[3]->caption(), "1st 5.7% stable iteration");
    // No dot for it (it used to sit at iteration 0 and value 0, a quarter of it in a corner).
    EXPECT_FALSE(w.elements.dPE[3]->visible());
    EXPECT_TRUE(w.elements.dPE[2]->visible());
}

// Every call hides the range line of the mouse and brings a minimised window back.
TEST_F(PlotDriverTest, PlotShowsTheWindowNormalAndHidesTheRangeLine)
{
    w.elements.sLine->setVisible(true);
    w.window.setWindowState(Qt::WindowMinimized);
    w.plotColumn(2);
    EXPECT_FALSE(w.elements.sLine->visible());
    EXPECT_FALSE(w.window.windowState() & Qt::WindowMinimized);
}

// Batched and thinned drawing gives the picture of drawing every segment one by one: with fewer
// iterations than pixel columns, with a few per column and with many per column.
TEST_F(PlotDriverTest, BatchedCurvesMatchEverySegment)
{
    for (int rows : {800, 3000, 100000}) {
        SCOPED_TRACE(rows);
        w.analyse("resid", {"Time", "Cd"}, {iterations(rows), settling(rows)}, 50, 500);
        w.driver->setCurveDrawing(PlotDriver::CurveDrawing::EverySegment);
        w.plotColumn(2);
        const QImage slow = w.plot->image().copy();
        w.driver->setCurveDrawing(PlotDriver::CurveDrawing::Batched);
        w.plotColumn(2);
        const QImage fast = w.plot->image();
        ASSERT_EQ(slow.size(), fast.size());
        int differing = 0;
        for (int y = 0; y < fast.height(); ++y)
            for (int x = 0; x < fast.width(); ++x)
                differing += slow.pixel(x, y) != fast.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// A column whose values are too large to average has no trend: nothing is drawn, and the line
// above the plot says why instead of showing Inf or NaN.
TEST(PlotDriverTooLarge, AColumnWithoutAFiniteTrendIsNotPlottedAndSaysWhy)
{
    PlotTestWindow w;
    w.analyse("resid", {"Time", "p", "Ux"},
              {iterations(40), std::vector<double>(40, -1e308), settling(40)}, 5, 10);
    w.plotColumn(3);
    EXPECT_TRUE(w.elements.wDot->visible());
    w.plotColumn(2);
    EXPECT_EQ(w.elements.rBoxVals->caption(), "p: values too large to average, so it is not plotted");
    EXPECT_EQ(w.elements.dotDesc[1]->caption().toStdString(), "1st 1.8% stable iteration"); // not Ux's
    EXPECT_TRUE(w.elements.rBoxVals->visible());
    EXPECT_FALSE(w.elements.wDot->visible());
    EXPECT_EQ(w.view.nPlotCol, 2);
#ifdef KORVANE_SHOTS
    QDir().mkpath(KORVANE_SHOTS);
    EXPECT_TRUE(w.window.grab().save(QString(KORVANE_SHOTS) + "/plot_too_large.png"));
#endif
}
