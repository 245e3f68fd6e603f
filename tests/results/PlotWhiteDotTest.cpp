// The white-dot readout on the real elements: texts and colours of a known iteration, the edge
// readout, moves that never touch the drawing, and screenshots of a plotted column.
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

namespace {

class PlotWhiteDotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nine iterations, moving average of 2, stability window of 2 (worked out by hand in the
        // analysis tests): the trend of column 2 is 100, 100, 102, 100, 98, 100.25, 100.25, ...
        w.analyse("resid", {"Time", "p"},
                  {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {100, 100, 104, 96, 100, 100.5, 100, 100.5, 100}}, 2, 2);
    }
    std::string caption(ui::PictureLabel *l) const { return l->caption().toStdString(); }

    ScopedSeparators us{".", ","};
    PlotTestWindow w;
};

} // namespace

// Iteration 6: the window 4..6 spans 98 to 100.25, 2.2 % of the trend 100.25: band 2 (blue).
TEST_F(PlotWhiteDotTest, ReadoutOfAKnownIteration)
{
    int32_t col = 2, it = 6, left = 0, right = 0;
    w.view.sPlotColName = "p";
    w.driver->PlotColumn(col, it, left, right);
    const PlotElements &e = w.elements;
    EXPECT_EQ(it, 6);
    EXPECT_EQ(caption(e.rBoxVals), " At WHITE dot p = 100.3 within a 2.2% range (98. to 100.3) at iteration 6 "
                                   "over 2i's using a 2i Moving Average Filter ");
    EXPECT_EQ(caption(e.rMinI[0]), "-2i");
    EXPECT_EQ(caption(e.rMinI[1]), "-2i");
    EXPECT_EQ(caption(e.rMaxI[0]), "6");
    EXPECT_EQ(caption(e.rMaxI[1]), "6");
    EXPECT_EQ(caption(e.rMaxV[0]), "100.3+2.3%");
    EXPECT_EQ(caption(e.rMaxV[1]), "100.3+2.3%");
    EXPECT_EQ(caption(e.rMinV[0]), "98.");
    EXPECT_EQ(caption(e.rMinV[1]), "98.");
    const int32_t blue = kBandColors[2];
    for (ui::PictureLine *line : {e.Lline, e.Rline, e.Tline, e.Bline}) {
        EXPECT_EQ(line->borderColor(), blue);
        EXPECT_TRUE(line->visible());
    }
    EXPECT_EQ(e.wDot->borderColor(), blue);
    EXPECT_TRUE(e.wDot->visible());
    for (ui::PictureLabel *l : {e.rBoxVals, e.rMinI[0], e.rMinI[1], e.rMaxI[0], e.rMaxI[1], e.rMaxV[0],
                                e.rMaxV[1], e.rMinV[0], e.rMinV[1]})
        EXPECT_TRUE(l->visible());
    // The box at the window's ends and extremes, the dot on the trend.
    EXPECT_NEAR(e.Lline->x1(), 4, 1e-9);
    EXPECT_NEAR(e.Rline->x1(), 6, 1e-9);
    EXPECT_NEAR(e.Tline->y1(), w.yOf(100.25), 1e-9);
    EXPECT_NEAR(e.Bline->y1(), w.yOf(98), 1e-9);
    EXPECT_NEAR(e.wDot->left() + e.wDot->width() / 2, 6, 1e-9);
    EXPECT_NEAR(e.wDot->top() + e.wDot->height() / 2, w.yOf(100.25), 1e-9);
    // The sentence is centred under the top of the plot.
    EXPECT_NEAR(e.rBoxVals->left() + e.rBoxVals->width() / 2,
                w.plot->scaleLeft() + w.plot->scaleWidth() / 2, 1e-9);
    EXPECT_EQ(w.driver->state().nPrevIter, 6);
    EXPECT_EQ(w.driver->state().nPrevCol, 2);
}

// A mouse move re-captions and moves the readout only; the drawing stays as it was. The
// iteration is clamped to the evaluated range and written back.
TEST_F(PlotWhiteDotTest, MovesNeverRedrawTheCurves)
{
    w.plotColumn(2, 6);
    const QImage before = w.plot->image().copy();
    int32_t it = 40;
    w.driver->state().nHoverX = 8;
    w.driver->ShowWhiteDot(2, it);
    EXPECT_EQ(it, 9);
    EXPECT_EQ(w.plot->image(), before);
    EXPECT_EQ(w.driver->state().nPrevIter, 9);
    it = 0;
    w.driver->state().nHoverX = 0;
    w.driver->ShowWhiteDot(2, it);
    EXPECT_EQ(it, 2);
    EXPECT_EQ(caption(w.elements.rMaxI[0]), "2");
    EXPECT_EQ(w.plot->image(), before);
}

// The pointer right of the right value labels: the dot hides, the box turns black and spans the
// trend in view, the sentence names only the column and the parameters.
TEST_F(PlotWhiteDotTest, EdgeReadout)
{
    w.plotColumn(2, 0);
    const PlotElements &e = w.elements;
    int32_t it = 6;
    w.driver->state().nHoverX = static_cast<float>(w.plot->scaleLeft() + w.plot->scaleWidth() - 0.01);
    w.driver->ShowWhiteDot(2, it);
    EXPECT_FALSE(e.wDot->visible());
    for (ui::PictureLine *line : {e.Lline, e.Rline, e.Tline, e.Bline})
        EXPECT_EQ(line->borderColor(), 0);
    EXPECT_EQ(caption(e.rBoxVals), " p % stable over 2i's using a 2i Moving Average Filter ");
    // Whole-data view from iteration 2 to 9 + 2: the box runs from the first drawn iteration
    // to the last row, between the trend's extremes 98 and 102.
    EXPECT_EQ(caption(e.rMinI[0]), "2");
    EXPECT_EQ(caption(e.rMaxI[0]), "9");
    EXPECT_NEAR(e.Rline->x1(), 2, 1e-9);
    EXPECT_NEAR(e.Lline->x1(), 9, 1e-9);
    EXPECT_EQ(caption(e.rMaxV[0]), "102.+4.1%");
    EXPECT_EQ(caption(e.rMinV[0]), "98.");
    EXPECT_NEAR(e.Tline->y1(), w.yOf(102), 1e-9);

    // Back between the labels: the normal readout, dot shown again in the band colour.
    w.driver->state().nHoverX = 6;
    w.driver->ShowWhiteDot(2, it);
    EXPECT_TRUE(e.wDot->visible());
    EXPECT_EQ(e.Tline->borderColor(), kBandColors[2]);
}

// A plotted column with its readout, as the results window shows it; and the edge readout.
TEST(PlotScreenshot, PlottedColumnWithReadout)
{
    ScopedSeparators us(".", ",");
    PlotTestWindow w;
    const int n = 6000;
    std::vector<double> t(n), cd(n), cl(n);
    uint32_t seed = 7;
    for (int i = 1; i <= n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
        t[static_cast<std::size_t>(i - 1)] = i;
        cd[static_cast<std::size_t>(i - 1)] =
            0.42 + 0.25 * std::exp(-i / 900.0) * std::sin(i / 85.0) + 0.05 * std::exp(-i / 2500.0) * noise;
        cl[static_cast<std::size_t>(i - 1)] = 0.1 + 0.2 * std::exp(-i / 600.0) + 0.01 * noise;
    }
    w.analyse("coeff", {"Time", "Cd", "Cl"}, {t, cd, cl}, 50, 500);
    w.window.show();
    w.view.sPlotColName = "Cd";
    w.driver->plot(2, 4200, 500, 6000); // everything, the dot at 4200
#ifdef KORVANE_SHOTS
    const QString dir = QStringLiteral(KORVANE_SHOTS);
#else
    const QString dir = QDir::tempPath() + QStringLiteral("/korvane-shots");
#endif
    QDir().mkpath(dir);
    const QImage shot = w.window.grab().toImage();
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/plot_readout.png")));
    EXPECT_TRUE(w.elements.wDot->visible());

    int32_t it = 4200;
    w.driver->state().nHoverX = static_cast<float>(w.plot->scaleLeft() + w.plot->scaleWidth() - 5);
    w.driver->ShowWhiteDot(2, it);
    EXPECT_TRUE(w.window.grab().toImage().save(dir + QStringLiteral("/plot_edge_readout.png")));
    EXPECT_FALSE(w.elements.wDot->visible());

    w.driver->state().nHoverX = 0;
    w.plotColumn(3, 2500); // from a marked iteration: grey
    EXPECT_TRUE(w.window.grab().toImage().save(dir + QStringLiteral("/plot_from_marked.png")));
}
