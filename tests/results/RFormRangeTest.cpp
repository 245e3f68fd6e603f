// The range row of the results window: the bars' ranges over the data, settled moves of either
// thumb redrawing with the other end kept, thumbs held back at the opposite end, the yellow
// markers and the shade while a thumb is dragged, "ALL", and bars that do nothing before the
// first plot.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>
#include <memory>

#include "model/AnalysisTables.h"
#include "results/PlotDriver.h"
#include "results/RForm.h"
#include "scrollbar/CStdScrollBar.h"
#include "analysis/StabilityAnalysis.h"
#include "ui/PictureArea.h"
#include "ui/PictureShape.h"
#include "ui/RichTextBox.h"
#include "ui/VbColor.h"

using namespace korvane;
using results::RForm;
using scrollbar::ScrollInfoBar;

namespace {

// 10000 iterations of a residual file, moving average over 50, stability window of 500.
void longDataSet(model::DataSet &d)
{
    d = model::DataSet{};
    d.sCSVkind = "resid";
    d.sCSVfile = "long.csv";
    d.sCSVbase = "long";
    d.nCols = 3;
    d.nRows = d.nRowsRead = 10000;
    d.nMAits = 50;
    d.nPEits = 500;
    const char *titles[] = {"Time (s)", "Ux", "p"};
    d.ColTitle.assign(4, {});
    for (int c = 1; c <= 3; ++c)
        d.ColTitle[c] = {titles[c - 1], std::to_string(c)};
    d.RawVal.recreate(d.nCols, d.nRows);
    for (int r = 1; r <= d.nRows; ++r) {
        d.RawVal.at(1, r) = 0.5 * r;
        d.RawVal.at(2, r) = 10 + 6 * std::exp(-r / 2000.0) * std::sin(r / 40.0);
        d.RawVal.at(3, r) = -100 + 40 * std::exp(-r / 3000.0) * std::cos(r / 60.0);
    }
    model::recreateAnalysisTables(d);
    analysis::AnalyseStability(d, model::BandLimits({1, 2, 4, 8, 16}));
    d.sResultsHeader = "Sim Run ID = unknown\r\n"
                       "From CSV file: 'long' dated: 02/03/2026 10:11:12 containing 10000 "
                       "iterations.\r\n"
                       "Showing % stable values over 500 iterations using a moving average over "
                       "50 iterations.\r\n";
    d.nHeaderLen = static_cast<int32_t>(d.sResultsHeader.size());
}

class RFormRangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<RForm>(data, nullptr);
        form->setStartGeometry({16830, 11700, 1200});
    }
    void TearDown() override { form->close(); }

    // The folder watch's steps for a new file, then the new-data step 100 ms later.
    void showNewDataSet()
    {
        longDataSet(data);
        form->clearPlot();
        form->writeHeader();
        form->writeResultsTable();
        form->showResults();
        form->showNewResults();
        form->openCSVtimer_Timer();
    }

    ScrollInfoBar *leftBar() { return form->lPBscroll->platformBar(scrollbar::SB_HORZ); }
    ScrollInfoBar *rightBar() { return form->rPBscroll->platformBar(scrollbar::SB_HORZ); }

    // A thumb dragged through the given positions and, if asked, released at the last one.
    static void drag(ScrollInfoBar *bar, std::initializer_list<int> positions, bool release = true)
    {
        bar->bar()->setSliderDown(true);
        for (int p : positions)
            bar->bar()->setSliderPosition(p);
        if (release)
            bar->bar()->setSliderDown(false);
    }

    QString left() const { return form->LeftLab->text(); }
    QString right() const { return form->RightLab->text(); }

    model::DataSet data;
    std::unique_ptr<RForm> form;
};

TEST_F(RFormRangeTest, BarsCoverTheWholeData)
{
    showNewDataSet();
    for (scrollbar::cStdScrollBar *sb : {form->lPBscroll.get(), form->rPBscroll.get()}) {
        EXPECT_EQ(sb->HMin(), -499);
        EXPECT_EQ(sb->HMax(), 10999);
        EXPECT_EQ(sb->HPage(), 1000);
        EXPECT_EQ(sb->HSmallChange(), 50);
        EXPECT_TRUE(sb->platformBar(scrollbar::SB_HORZ)->isShown());
    }
    EXPECT_EQ(form->lPBscroll->HPos(), -499);
    EXPECT_EQ(form->rPBscroll->HPos(), 10000);
    EXPECT_EQ(left(), "500");
    EXPECT_EQ(right(), "10000");
}

TEST_F(RFormRangeTest, ArrowClickMovesOneEndAndKeepsTheOther)
{
    showNewDataSet();
    form->lPBscroll->setHPos(2000);
    leftBar()->bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);   // right arrow
    EXPECT_EQ(form->lPBscroll->HPos(), 2050);
    EXPECT_EQ(left(), "2050");
    EXPECT_EQ(right(), "10000");
    EXPECT_DOUBLE_EQ(form->Plot->scaleLeft(), 2050);
    EXPECT_EQ(form->plotDriver().state().nPlotFrom, 2050);

    // The right bar's page click moves the right end by a page; the left end stays.
    rightBar()->sendScroll(scrollbar::SB_PAGELEFT);
    EXPECT_EQ(right(), "9000");
    EXPECT_EQ(left(), "2050");
    EXPECT_NEAR(form->Plot->scaleLeft() + form->Plot->scaleWidth(), 9000, 1e-6);
    EXPECT_EQ(form->view().nPlotCol, 2);   // the same column as before
}

TEST_F(RFormRangeTest, ThumbsAreHeldAtTheOppositeEnd)
{
    showNewDataSet();
    drag(rightBar(), {7000, 6000});
    EXPECT_EQ(right(), "6000");

    // Dragged past the right end, the left thumb goes back to it at every move.
    drag(leftBar(), {6500, 8000}, false);
    EXPECT_EQ(form->lPBscroll->HPos(), 6000);
    EXPECT_EQ(leftBar()->bar()->value(), 6000);
    // Released there, the range 6000..6000 has no width: the view stays as it was.
    leftBar()->bar()->setSliderDown(false);
    EXPECT_EQ(left(), "500");
    EXPECT_EQ(right(), "6000");
    EXPECT_NEAR(form->Plot->scaleLeft() + form->Plot->scaleWidth(), 6000, 1e-6);

    // And the right thumb below the left end goes back to the left end.
    form->lPBscroll->setHPos(3000);
    leftBar()->sendScroll(scrollbar::SB_THUMBPOSITION);
    EXPECT_EQ(left(), "3000");
    drag(rightBar(), {2000}, false);
    EXPECT_EQ(form->rPBscroll->HPos(), 3000);
    EXPECT_EQ(rightBar()->bar()->value(), 3000);
    rightBar()->bar()->setSliderDown(false);
    EXPECT_EQ(left(), "3000");
    EXPECT_EQ(right(), "6000");
}

TEST_F(RFormRangeTest, DraggedThumbShowsMarkerAndShadeUntilReleased)
{
    showNewDataSet();
    form->lPBscroll->setHPos(3000);
    leftBar()->sendScroll(scrollbar::SB_THUMBPOSITION);
    ASSERT_EQ(left(), "3000");

    // Left of the view: the marker shows and the label follows the thumb; nothing is redrawn.
    drag(leftBar(), {1000}, false);
    EXPECT_FALSE(form->yellowL->isHidden());
    EXPECT_EQ(left(), "1000");
    EXPECT_DOUBLE_EQ(form->Plot->scaleLeft(), 3000);
    EXPECT_TRUE(form->sLineB[0]->visible());
    EXPECT_NEAR(form->sLineB[0]->left() + form->sLineB[0]->width(), 1000, 0.01);
    // Below the stability window the label stops at it.
    drag(leftBar(), {-300}, false);
    EXPECT_EQ(left(), "500");
    // Back inside the view: the marker goes, the label keeps its last value.
    drag(leftBar(), {4000}, false);
    EXPECT_TRUE(form->yellowL->isHidden());
    EXPECT_EQ(left(), "500");
    // Released below the stability window: drawn from it.
    drag(leftBar(), {100});
    EXPECT_EQ(left(), "500");
    EXPECT_FALSE(form->sLineB[0]->visible());
    EXPECT_TRUE(form->yellowL->isHidden());

    // The right thumb beyond the view: marker, label held at nRows, shade right of the thumb.
    form->rPBscroll->setHPos(5000);
    rightBar()->sendScroll(scrollbar::SB_THUMBPOSITION);
    ASSERT_EQ(right(), "5000");
    drag(rightBar(), {7000}, false);
    EXPECT_FALSE(form->yellowR->isHidden());
    EXPECT_EQ(right(), "7000");
    EXPECT_NEAR(form->sLineB[0]->left(), 7000, 0.01);
    drag(rightBar(), {4000}, false);
    EXPECT_TRUE(form->yellowR->isHidden());
    EXPECT_EQ(right(), "7000");
    rightBar()->bar()->setSliderDown(false);
    EXPECT_EQ(right(), "4000");
    EXPECT_TRUE(form->yellowR->isHidden());
}

TEST_F(RFormRangeTest, AllShowsEveryAnalysedIteration)
{
    showNewDataSet();
    form->lPBscroll->setHPos(2000);
    leftBar()->sendScroll(scrollbar::SB_THUMBPOSITION);
    form->rPBscroll->setHPos(4000);
    rightBar()->sendScroll(scrollbar::SB_THUMBPOSITION);
    ASSERT_EQ(left(), "2000");
    ASSERT_EQ(right(), "4000");
    form->ZoomAll->click();
    EXPECT_EQ(left(), "500");
    EXPECT_EQ(right(), "10000");
    EXPECT_EQ(form->lPBscroll->HPos(), -499);
    EXPECT_EQ(form->rPBscroll->HPos(), 10000);
    EXPECT_EQ(form->Plot->backColor(), ui::vbRgb(222, 235, 222));   // the whole range in view
}

TEST_F(RFormRangeTest, BarsDoNothingBeforeTheFirstPlot)
{
    // Loaded without any data set: placeholder ranges, RightLab blank.
    form->showResults();
    ASSERT_EQ(right(), "       ");
    EXPECT_EQ(form->lPBscroll->HMin(), 3);
    for (ScrollInfoBar *bar : {leftBar(), rightBar()}) {
        for (int code = 0; code <= 8; ++code)
            bar->sendScroll(code);
        drag(bar, {40});
    }
    form->ZoomAll->click();
    form->SetToAllData();   // no data: a range of nothing, no crash
    EXPECT_EQ(right(), "       ");
    EXPECT_EQ(left(), "40000");
    EXPECT_EQ(form->view().nPlotCol, 0);
    EXPECT_TRUE(form->yellowL->isHidden());
    EXPECT_FALSE(form->sLineB[0]->visible());

    // Closed and opened again, the window makes new bar objects on the same bars.
    form->close();
    EXPECT_EQ(form->lPBscroll, nullptr);
    form->showResults();
    ASSERT_NE(form->lPBscroll, nullptr);
    EXPECT_EQ(form->lPBscroll->HMin(), 3);
}

} // namespace
