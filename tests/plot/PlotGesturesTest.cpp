// The plot's mouse gestures without a window: presses, moves and releases in, views out.
#include <gtest/gtest.h>

#include "plot/PlotGestures.h"

using namespace korvane::plot;

namespace {

// 3000 iterations, window 500, moving average 50; iterations 1000..2000 in view.
GestureView viewOf(double left, double width)
{
    GestureView v;
    v.scaleLeft = left;
    v.scaleWidth = width;
    v.nRows = 3000;
    v.nPEits = 500;
    v.nMAits = 50;
    v.leftLab = static_cast<float>(left);
    v.rightLab = static_cast<float>(left + width);
    return v;
}

bool same(const std::optional<PlotRequest> &r, int32_t left, int32_t right)
{
    return r && r->nCol == 0 && r->nIter == 0 && r->nLeft == left && r->nRight == right;
}

} // namespace

TEST(PlotGestures, LeftDragZoomsToTheStripeEitherWayAndAClickSelectsNothing)
{
    PlotGestures g;
    g.leftDown(1200.4);
    EXPECT_TRUE(g.leftHeld());
    EXPECT_TRUE(same(g.leftUp(1499.6), 1200, 1500));
    EXPECT_FALSE(g.leftHeld());
    g.leftDown(1500);
    EXPECT_TRUE(same(g.leftUp(1200), 1200, 1500)); // right to left
    g.leftDown(1300.5);                           // halves to even: 1300
    EXPECT_FALSE(g.leftUp(1299.5));               // 1300 too: a click
}

TEST(PlotGestures, RightDragPansWithinTheDataAndNeverBeforeAPlot)
{
    const GestureView view = viewOf(1000, 1000); // room: 1000 later, 500 earlier
    struct Case { double from, to; std::optional<PlotRequest> view; };
    const Case cases[] = {
        {1500, 1400, PlotRequest{0, 0, 1100, 2100}}, // drag left: later iterations come in
        {1500, 1700, PlotRequest{0, 0, 800, 1800}},  // drag right: earlier ones
        {1500, 1500, std::nullopt},                  // no shift
    };
    for (const auto &c : cases) {
        PlotGestures g;
        g.rightDown(c.from, 7, 20, view);
        EXPECT_EQ(g.panRoomLater(), -1000);
        EXPECT_EQ(g.panRoomEarlier(), 500);
        const auto pan = g.rightUp(c.to, view);
        EXPECT_EQ(pan.has_value(), c.view.has_value()) << c.to;
        if (c.view) {
            EXPECT_TRUE(same(pan, c.view->nLeft, c.view->nRight)) << c.to;
        }
        EXPECT_FALSE(g.rightHeld());
    }
    PlotGestures past;
    past.rightDown(1500, 7, 20, view);
    // 1200 iterations to the left, more than the 1000 later ones: the view ends past the data
    // by the moving average, and the plot clamps it.
    EXPECT_TRUE(same(past.rightUp(300, view), 1000 + 1050, 2000 + 1050));

    GestureView before = view;
    before.leftLab.reset();
    before.rightLab.reset();
    PlotGestures none;
    none.rightDown(1500, 7, 20, before);
    EXPECT_FALSE(none.rightMove(1400, before));
    EXPECT_FALSE(none.rightUp(1400, before));
}

TEST(PlotGestures, TheArrowShowsOnlyTowardsDataLeftToPanTo)
{
    const GestureView view = viewOf(500, 1000); // at the first evaluated iteration: no earlier room
    PlotGestures g;
    g.rightDown(1000, 7, 20, view);
    const auto later = g.rightMove(900, view);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->tip, 900);
    EXPECT_EQ(later->tail, 920);
    EXPECT_FALSE(g.rightMove(1100, view)); // towards earlier iterations: none left
    EXPECT_FALSE(g.rightMove(400, view));  // outside the view
    EXPECT_TRUE(same(PlotGestures::middleDown(view), -499, 3999));
}
