// The mouse on the results plot: the readout follows moves without redrawing the curves, a left
// drag zooms (either way), a right drag pans within the data with an arrow, the middle button
// and the band captions show the whole data, and the legend strip brings the windows forward.
#include <QDir>

#include "RFormGestureFixture.h"
#include "ui/PictureLabel.h"
#include "ui/PictureLine.h"
#include "ui/PictureShape.h"
#include "ui/RichTextBox.h"

using namespace korvane;
using results::testing::RFormGestureTest;

namespace {

class RFormMouseTest : public RFormGestureTest {};

} // namespace

TEST_F(RFormMouseTest, PressRoundsHalvesToTheEvenNeighbourAndShadesLeftOfThePointer)
{
    showDataSet();
    form->Plot_MouseDown(Qt::LeftButton, Qt::NoModifier, 120.5, midY());
    EXPECT_EQ(form->gestures.leftDownX(), 120.0f);
    EXPECT_EQ(form->gestures.leftHeld(), true);
    EXPECT_TRUE(form->sLineB[0]->visible());
    EXPECT_EQ(form->sLineB[0]->compositionMode(), QPainter::RasterOp_SourceAndDestination);
    EXPECT_NEAR(form->sLineB[0]->left() + form->sLineB[0]->width(), 120.5, 0.5);
    form->Plot_MouseUp(Qt::LeftButton, Qt::NoModifier, 120.5, midY());
    form->Plot_MouseDown(Qt::LeftButton, Qt::NoModifier, 121.5, midY());
    EXPECT_EQ(form->gestures.leftDownX(), 122.0f);
    form->Plot_MouseDown(Qt::RightButton, Qt::NoModifier, 121.5, midY());
    EXPECT_EQ(form->gestures.rightDownX(), 122.0f);
}

TEST_F(RFormMouseTest, LeftDragZoomsToTheSelectedStripeWhicheverWayItWasDragged)
{
    showDataSet();
    press(Qt::LeftButton, 100, midY());
    move(Qt::LeftButton, 300, midY());
    EXPECT_TRUE(form->sLineB[1]->visible());
    EXPECT_EQ(form->sLineB[1]->compositionMode(), QPainter::RasterOp_SourceAndDestination);
    EXPECT_NEAR(form->sLineB[1]->left(), 300, 0.5);
    release(Qt::LeftButton, 300, midY());
    EXPECT_EQ(leftLab(), "100");
    EXPECT_EQ(rightLab(), "300");
    EXPECT_EQ(form->gestures.leftHeld(), false);
    EXPECT_FALSE(form->sLineB[0]->visible());
    EXPECT_FALSE(form->sLineB[1]->visible());
    EXPECT_EQ(form->sLineB[1]->compositionMode(), QPainter::CompositionMode_SourceOver);

    // From right to left: the same range as left to right.
    press(Qt::LeftButton, 250, midY());
    release(Qt::LeftButton, 150, midY());
    EXPECT_EQ(leftLab(), "150");
    EXPECT_EQ(rightLab(), "250");

    // A click in one place selects nothing and keeps the view.
    press(Qt::LeftButton, 200, midY());
    release(Qt::LeftButton, 200, midY());
    EXPECT_EQ(leftLab(), "150");
    EXPECT_EQ(rightLab(), "250");
}

TEST_F(RFormMouseTest, MovesCarryTheReadoutButNeverRedrawTheCurves)
{
    showDataSet();
    const QImage before = form->Plot->image().copy();
    move(Qt::NoButton, 250, midY());
    EXPECT_NEAR(form->plotDriver().state().nHoverX, 250, 0.01);
    EXPECT_TRUE(form->wDot->visible());
    EXPECT_NEAR(form->wDot->left() + form->wDot->width() / 2, 250, 1);
    EXPECT_EQ(form->Plot->image(), before);

    // In the top tenth the readout stays where it was.
    move(Qt::NoButton, 300, form->Plot->scaleTop() + 0.05 * form->Plot->scaleHeight());
    EXPECT_NEAR(form->plotDriver().state().nHoverX, 250, 0.01);

    // No column plotted: no readout.
    form->view().nPlotCol = 0;
    form->Plot_MouseMove(Qt::NoButton, Qt::NoModifier, 320, midY());
    EXPECT_NEAR(form->plotDriver().state().nHoverX, 250, 0.01);
}

TEST_F(RFormMouseTest, MovesOverTheValueLabelsReachThePlot)
{
    showDataSet();
    ui::PictureLabel *label = form->rMaxV[0];
    label->setLeft(200);
    label->setTop(midY());
    const results::TwipsRect plot = form->twips(form->Plot);
    form->rMaxV_MouseMove(0, 150, 0);
    EXPECT_NEAR(form->plotDriver().state().nHoverX,
                200 + 150 * form->Plot->scaleWidth() / plot.Width, 1e-3);
    form->rMinV[1]->setLeft(100);
    form->rMinV[1]->setTop(midY());
    form->rMinV_MouseMove(1, 0, 0);
    EXPECT_NEAR(form->plotDriver().state().nHoverX, 100, 1e-3);
}

namespace {

struct PanCase {
    double releaseOffset;
    const char *left, *right;   // the plotted range afterwards (clamped to 500 .. 5000)
};

} // namespace

TEST_F(RFormMouseTest, RightDragPansWithinThePanRoom)
{
    showDataSet(5000, 500, 50);
    const PanCase cases[] = {
        {300, "700", "2700"},     // earlier iterations by the dragged distance
        {800, "500", "2000"},     // past the first: shift 500 + 500, asks 0 .. 2000
        {-2500, "3050", "5000"},  // past the last: shift -2000 - 50, asks 3050 .. 5050
        {-300, "1300", "3300"},
    };
    for (const PanCase &c : cases) {
        SCOPED_TRACE(c.releaseOffset);
        form->plotDriver().plot(2, 1500, 1000, 3000);
        ASSERT_DOUBLE_EQ(form->Plot->scaleLeft(), 1000);
        ASSERT_DOUBLE_EQ(form->Plot->scaleWidth(), 2000);
        press(Qt::RightButton, 1500, midY());
        EXPECT_EQ(form->gestures.panRoomLater(), -2000);
        EXPECT_EQ(form->gestures.panRoomEarlier(), 500);
        EXPECT_EQ(form->gestures.rightHeld(), true);
        release(Qt::RightButton, 1500 + c.releaseOffset, midY());
        EXPECT_EQ(leftLab(), c.left);
        EXPECT_EQ(rightLab(), c.right);
        EXPECT_EQ(form->gestures.rightHeld(), false);
        EXPECT_FALSE(form->Arrow[0]->visible());
    }
}

TEST_F(RFormMouseTest, ArrowFollowsThePointerOnlyWhereThereIsRoomToPan)
{
    showDataSet(5000, 500, 50);
    form->plotDriver().plot(2, 1500, 1000, 3000);
    const double head = std::abs(form->Arrow[1]->x1() - form->Arrow[1]->x2());
    press(Qt::RightButton, 1500, midY());
    EXPECT_FALSE(form->Arrow[0]->visible());
    EXPECT_NEAR(form->Arrow[0]->y1(), midY(), std::abs(form->Plot->scaleHeight()) / 100);
    move(Qt::RightButton, 1700, midY());
    for (ui::PictureLine *part : form->Arrow) {
        EXPECT_TRUE(part->visible());
        EXPECT_NEAR(part->x2(), 1700, 2);
    }
    EXPECT_NEAR(form->Arrow[0]->x1(), 1500, 2);
    EXPECT_NEAR(form->Arrow[1]->x1(), 1700 - head, 2);   // pointing right
    move(Qt::RightButton, 1200, midY());
    EXPECT_NEAR(form->Arrow[2]->x1(), 1200 + head, 2);   // pointing left
    release(Qt::RightButton, 1500, midY());
    EXPECT_EQ(leftLab(), "1000");

    // The earliest iterations shown: no room to the right, the arrow stays and nothing pans.
    form->plotDriver().plot(2, 1500, 500, 2500);
    ASSERT_DOUBLE_EQ(form->Plot->scaleLeft(), 0);
    press(Qt::RightButton, 1500, midY());
    EXPECT_LT(form->gestures.panRoomEarlier(), 0);
    move(Qt::RightButton, 1800, midY());
    EXPECT_NEAR(form->Arrow[0]->x2(), 1500, 2);
    release(Qt::RightButton, 1800, midY());
    EXPECT_EQ(leftLab(), "500");
    EXPECT_EQ(rightLab(), "2500");
}

TEST_F(RFormMouseTest, MiddleButtonAndBandCaptionsShowTheWholeData)
{
    showDataSet();
    form->plotDriver().plot(3, 200, 150, 250);
    press(Qt::MiddleButton, 200, midY());
    EXPECT_EQ(leftLab(), "40");
    EXPECT_EQ(rightLab(), "400");
    EXPECT_EQ(form->view().nPlotCol, 3);

    // A band caption puts the white dot on the band's first iteration in the plotted column.
    for (int band = 0; band < 5; ++band) {
        const int32_t first = data.FirstInBand2.at(3, band);
        if (first == 0)
            continue;
        form->plotDriver().plot(3, 200, 150, 250);
        form->dotDesc_Click(band);
        EXPECT_EQ(form->view().nPlotIter, first) << band;
        EXPECT_EQ(leftLab(), "40");
        EXPECT_EQ(rightLab(), "400");
    }
}

TEST_F(RFormMouseTest, LegendStripBringsTheWindowsForwardAndStartsNoGesture)
{
    QWidget main;
    main.setObjectName("yPlusFRM");
    main.show();
    main.setWindowState(Qt::WindowMinimized);
    showDataSet();
    const double legend = form->cDotBarTop() + 0.5 * form->cDotBarHeight();

    form->Plot_MouseDown(Qt::LeftButton, Qt::NoModifier, 200, legend);
    EXPECT_EQ(form->gestures.leftHeld(), false);
    EXPECT_FALSE(form->sLineB[0]->visible());
    EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);

    // The value labels over the plot: index 1 brings the windows forward, index 0 does not.
    main.setWindowState(Qt::WindowMinimized);
    form->rMaxI_MouseMove(0);
    form->rMinI_MouseMove(0);
    EXPECT_TRUE(main.windowState() & Qt::WindowMinimized);
    form->rMinI_MouseMove(1);
    EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);

    // A move over the strip itself.
    main.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(form->cDotBar->isVisible());
    sendMouse(form->cDotBar, QEvent::MouseMove, Qt::NoButton, QPointF(2, 2));
    EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);

    // A hidden main window is left alone.
    main.hide();
    form->cDotBar_MouseMove();
    EXPECT_FALSE(main.isVisible());
}

TEST_F(RFormMouseTest, BeforeTheFirstPlotAndWithoutDataNothingHappens)
{
    // Loaded, nothing plotted, no data set.
    form->showResults();
    ASSERT_EQ(rightLab(), "       ");
    for (Qt::MouseButton button :
         {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton}) {
        form->Plot_MouseDown(button, Qt::NoModifier, 500, 500);
        form->Plot_MouseMove(button, Qt::NoModifier, 900, 500);
        form->Plot_MouseUp(button, Qt::NoModifier, 900, 500);
    }
    form->Plot_MouseDown(Qt::RightButton, Qt::NoModifier, 500, 500);
    form->Plot_MouseUp(Qt::RightButton, Qt::NoModifier, 100, 500);
    for (int i = 0; i < 5; ++i)
        form->dotDesc_Click(i);
    form->rMaxV_MouseMove(0, 10, 10);
    form->rTBclickTimer_Timer();
    EXPECT_EQ(rightLab(), "       ");
    EXPECT_EQ(form->view().nPlotCol, 0);
    EXPECT_FALSE(form->Arrow[1]->visible());
}

// Screenshots of a clicked cell, a zoom, a pan and the middle button's whole view.
TEST_F(RFormMouseTest, ScreenshotSequenceOfTheGestures)
{
    showDataSet(5000, 500, 50);
    const QString text = form->rTB->text();
    const int cell = static_cast<int>(text.indexOf('%', text.indexOf("\r\n  p ") + 2));
    form->rTB->setSelStart(cell);
    form->rTB_Click();
    form->rTBclickTimer_Timer();
    const auto shot = [this](const char *name) {
#ifdef KORVANE_SHOTS
        QDir().mkpath(KORVANE_SHOTS);
        EXPECT_TRUE(form->grab().save(QString(KORVANE_SHOTS) + "/rForm-" + name + ".png"));
#else
        (void)name;
#endif
    };
    shot("1-cell");
    EXPECT_EQ(form->view().nPlotCol, 3);
    press(Qt::LeftButton, 1000, midY());
    move(Qt::LeftButton, 3000, midY());
    shot("2-zoom-drag");
    release(Qt::LeftButton, 3000, midY());
    EXPECT_EQ(leftLab(), "1000");
    shot("3-zoomed");
    press(Qt::RightButton, 2500, midY());
    move(Qt::RightButton, 2000, midY());
    shot("4-pan-drag");
    release(Qt::RightButton, 2000, midY());
    EXPECT_EQ(leftLab(), "1500");
    shot("5-panned");
    press(Qt::MiddleButton, 2000, midY());
    EXPECT_EQ(leftLab(), "500");
    EXPECT_EQ(rightLab(), "5000");
    shot("6-all");
}
