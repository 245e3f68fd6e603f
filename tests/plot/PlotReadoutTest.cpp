// The white-dot readout worked out by hand: texts, clamps, label places and the edge readout,
// with labels 5 units wide a character and 4 high.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "common/Locale.h"
#include "plot/PlotReadout.h"

using namespace korvane;
using namespace korvane::plot;

namespace {

constexpr int32_t kRows = 1000;

struct ColumnTables {
    std::vector<double> ma = std::vector<double>(kRows + 1, 0);
    std::vector<double> wmin = ma, wmax = ma, rel = ma;
    void set(int32_t it, double m, double lo, double hi)
    {
        const auto i = static_cast<std::size_t>(it);
        ma[i] = m;
        wmin[i] = lo;
        wmax[i] = hi;
        rel[i] = (hi - lo) / std::abs(m);
    }
};

class PlotReadoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        col.set(600, 101.23456, 100.5, 101.74);
        col.set(1000, 50, 49.99, 50.01);
        col.set(100, 80, 80, 80);
        in.scale = {0, 0, 1000, 100};
        in.flipY = 150;
        in.nRows = kRows;
        in.L = 100;
        in.N = 10;
        in.colName = "Cd";
        in.MAval = col.ma;
        in.WinMin = col.wmin;
        in.WinMax = col.wmax;
        in.RelRange = col.rel;
        in.percents = {1, 1.8, 3.2, 5.7, 10};
        in.nMAminShown = 60;
        in.nMAmaxShown = 120;
        in.nShownFrom = 100;
        in.dotBarHeight = 5;
        in.dot = {10, 4};
        in.maxI1WidthBefore = 30;
        in.maxI0HeightBefore = 4;
    }
    ReadoutPlan plan(int32_t it) { return planReadout(it, in, measure); }

    double charWidth = 5;
    MeasureLabel measure = [this](ReadoutLabel, const std::string &s) {
        return LabelSize{charWidth * static_cast<double>(s.size()), 4};
    };
    ScopedSeparators us{".", ","};
    ColumnTables col;
    ReadoutInput in;
};

} // namespace

TEST_F(PlotReadoutTest, TextsAndPlacesOfAKnownIteration)
{
    const ReadoutPlan p = plan(600);
    EXPECT_EQ(p.it, 600);
    EXPECT_EQ(p.percent, "1.2");
    EXPECT_EQ(p.band, 1); // 1.2 % lies in the second range (1 .. 1.8)
    EXPECT_FALSE(p.edge);
    const ReadoutState &s = p.normal;
    const std::string sentence = " At WHITE dot Cd = 101.2 within a 1.2% range (100.5 to 101.7) at "
                                 "iteration 600 over 100i's using a 10i Moving Average Filter ";
    EXPECT_EQ(s.boxVals.caption, sentence);
    EXPECT_DOUBLE_EQ(s.boxVals.left, 500 - 2.5 * sentence.size());
    EXPECT_EQ(s.boxVals.top, 4); // under the iteration labels at the top

    EXPECT_EQ(s.minI[0].caption, "-100i");
    EXPECT_EQ(s.minI[1].caption, "-100i");
    EXPECT_EQ(s.minI[0].left, 500 - 12.5);
    EXPECT_EQ(s.minI[1].left, 500 - 12.5);
    EXPECT_EQ(s.minI[0].top, 0);
    EXPECT_EQ(s.minI[1].top, 96);
    EXPECT_EQ(s.maxI[0].caption, "600");
    EXPECT_EQ(s.maxI[0].left, 592.5);
    EXPECT_EQ(s.maxI[1].top, 96);

    EXPECT_EQ(s.lline.x1, 500);
    EXPECT_EQ(s.lline.y1, 0);
    EXPECT_EQ(s.lline.y2, 100);
    EXPECT_EQ(s.rline.x2, 600);
    EXPECT_DOUBLE_EQ(s.tline.y1, 150 - 101.74);
    EXPECT_EQ(s.tline.x1, 0);
    EXPECT_EQ(s.tline.x2, 1000);
    EXPECT_DOUBLE_EQ(s.bline.y2, 150 - 100.5);

    EXPECT_EQ(s.maxV[0].caption, "101.7+1.2%");
    EXPECT_EQ(s.maxV[1].caption, "101.7+1.2%");
    EXPECT_EQ(s.maxV[0].left, 0);
    EXPECT_EQ(s.maxV[1].left, 1000 - 50);
    EXPECT_EQ(s.minV[0].caption, "100.5");
    EXPECT_EQ(s.minV[1].left, 1000 - 25);
    // The value labels overlapped by 2.76: each moved away by half of it, so they now touch.
    const double maxTop = (150 - static_cast<double>(101.74f)) - 2, minTop = (150 - 100.5) - 2;
    const double overlap = maxTop + 4 - minTop;
    EXPECT_DOUBLE_EQ(s.maxV[0].top, maxTop - overlap / 2);
    EXPECT_DOUBLE_EQ(s.maxV[1].top, maxTop - overlap / 2);
    EXPECT_DOUBLE_EQ(s.minV[0].top, minTop + overlap / 2);
    EXPECT_DOUBLE_EQ(s.minV[1].top + 0, s.maxV[1].top + 4);

    EXPECT_EQ(s.dotLeft, 595);
    EXPECT_DOUBLE_EQ(s.dotTop, 150 - 101.23456 - 2);
}

TEST_F(PlotReadoutTest, IterationIsClampedToTheEvaluatedRange)
{
    EXPECT_EQ(plan(0).it, 100);
    EXPECT_EQ(plan(-5).it, 100);
    EXPECT_EQ(plan(99).it, 100);
    EXPECT_EQ(plan(1000).it, 1000);
    EXPECT_EQ(plan(5000).it, 1000);
    EXPECT_EQ(plan(5000).normal.maxI[0].caption, "1000");
}

TEST_F(PlotReadoutTest, MaximumCaptionShowsThePercentOnlyForOneSign)
{
    EXPECT_EQ(maxValueCaption(100.5f, 101.74f), "101.7+1.2%");
    EXPECT_EQ(maxValueCaption(0, 5), "5.");           // minimum 0: no percentage
    EXPECT_EQ(maxValueCaption(-1, 2), "2.");          // opposite signs
    EXPECT_EQ(maxValueCaption(-1, 0), "0.");
    EXPECT_EQ(maxValueCaption(-2, -1), "-1.+-50%");   // both negative: a negative percentage
    // The maximum is the 32-bit value, so 0.1 shows its float digits.
    EXPECT_EQ(maxValueCaption(0.05f, 0.1f), "0.1000+100%");

    ScopedSeparators comma(",", ".");
    EXPECT_EQ(maxValueCaption(100.5f, 101.74f), "101,7+1,2%");
}

// A window narrow on screen: the two iteration labels move apart symmetrically, each by half
// the overlap plus a fortieth of the left label's width.
TEST_F(PlotReadoutTest, NarrowWindowPushesIterationLabelsApart)
{
    charWidth = 30; // "-100i" 150 wide at 425, "600" 90 wide at 555
    const ReadoutState s = plan(600).normal;
    const double gap = 150.0 / 40, overlap = 150 + 425 - 555 + gap;
    EXPECT_DOUBLE_EQ(s.minI[0].left, 425 - (overlap / 2 + gap));
    EXPECT_DOUBLE_EQ(s.minI[1].left, 425 - (overlap / 2 + gap));
    EXPECT_DOUBLE_EQ(s.maxI[0].left, 555 + overlap / 2 + gap);
    EXPECT_DOUBLE_EQ(s.maxI[1].left, 555 + overlap / 2 + gap);
}

// The right iteration label stops at the right edge, measured with the width the lower label
// had before this readout; the left one stops at the left edge.
TEST_F(PlotReadoutTest, IterationLabelsStayInsideTheView)
{
    const ReadoutState s = plan(1000).normal;
    EXPECT_EQ(s.maxI[0].left, 1000 - 30);
    EXPECT_EQ(s.maxI[1].left, 1000 - 30);

    in.scale = {150, 0, 850, 100};
    const ReadoutState t = plan(100).normal;
    EXPECT_EQ(t.minI[0].left, 150); // would start at -12.5, left of the view's left edge at 150
    EXPECT_EQ(t.minI[1].left, 150);
}

TEST_F(PlotReadoutTest, PointerBetweenTheValueLabelsOrNoneGivesTheNormalReadout)
{
    for (float x : {0.0f, 12.5f, 500.0f, 987.5f}) {
        in.nHoverX = x;
        EXPECT_FALSE(plan(600).edge) << x;
    }
}

// The pointer right of the right value labels' centre (987.5): the box spans the trend in view
// (60 .. 120, within the sentence's lower edge at 142 and the strip's upper edge at 55), the
// sentence loses its values, and the iteration labels name the box's ends.
TEST_F(PlotReadoutTest, EdgeReadoutBeyondTheValueLabels)
{
    in.nHoverX = 990;
    const ReadoutPlan p = plan(600);
    ASSERT_TRUE(p.edge);
    const ReadoutState &s = *p.edge;
    EXPECT_EQ(p.band, 1);
    EXPECT_EQ(s.boxVals.caption, " Cd % stable over 100i's using a 10i Moving Average Filter ");
    EXPECT_EQ(s.boxVals.top, 4);
    EXPECT_EQ(s.tline.y1, 30);
    EXPECT_EQ(s.bline.y1, 90);
    EXPECT_EQ(s.maxV[0].caption, "120.+100%");
    EXPECT_EQ(s.maxV[0].top, 28);
    EXPECT_EQ(s.maxV[1].left, 1000 - 45);
    EXPECT_EQ(s.minV[0].caption, "60.");
    EXPECT_EQ(s.minV[1].caption, "60.");
    EXPECT_EQ(s.minV[1].top, 88);
    // The view starts before the first drawn iteration (100): the box starts there; the view
    // ends at the last row, so the box ends just left of the right value labels.
    EXPECT_EQ(s.minI[0].caption, "100");
    EXPECT_EQ(s.minI[0].left, 92.5);
    EXPECT_EQ(s.maxI[0].caption, "985");
    EXPECT_EQ(s.maxI[1].left, 977.5);
    EXPECT_EQ(s.lline.x1, 985);
    EXPECT_EQ(s.rline.x1, 100);
    // The sentence's lower edge and the strip limit the box when the trend reaches beyond them.
    in.nMAmaxShown = 1000;
    in.nMAminShown = -1000;
    const ReadoutState w = *plan(600).edge;
    EXPECT_EQ(w.tline.y1, 8);
    EXPECT_EQ(w.bline.y1, 95);

    // The pointer left of the left labels' centre; a zoomed view starting at its first drawn
    // iteration and reaching past the last row.
    in.nMAmaxShown = 120;
    in.nMAminShown = 60;
    in.nHoverX = 5;
    in.scale = {100, 0, 1000, 100};
    const ReadoutState z = *plan(600).edge;
    EXPECT_EQ(z.minI[0].caption, "115"); // 100 + the width of "60."
    EXPECT_EQ(z.rline.x1, 115);
    EXPECT_EQ(z.maxI[0].caption, "1000");
    EXPECT_EQ(z.lline.x1, 1000);
}

// A sentence wider than the plot is broken into lines at blanks, never cut at both ends.
TEST_F(PlotReadoutTest, ASentenceWiderThanThePlotIsBrokenIntoLines)
{
    measure = [this](ReadoutLabel, const std::string &s) {
        std::size_t widest = 0, lines = 1, run = 0;
        for (char c : s) {
            run = c == '\n' ? 0 : run + 1;
            lines += c == '\n';
            widest = std::max(widest, run);
        }
        return LabelSize{charWidth * static_cast<double>(widest), 4.0 * static_cast<double>(lines)};
    };
    const std::string whole = plan(600).normal.boxVals.caption;
    EXPECT_EQ(whole.find('\n'), std::string::npos); // fits: one line
    charWidth = 25;                                  // about 2.5 plot widths
    const LabelPlace broken = plan(600).normal.boxVals;
    EXPECT_NE(broken.caption.find('\n'), std::string::npos);
    std::string joined = broken.caption;
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_EQ(joined, whole);                        // the same words, only broken
    EXPECT_GE(broken.left, 0);                       // centred inside the plot
}
