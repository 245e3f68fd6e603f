// The results window: controls as designed, placement on first opening and after reopening, the
// layout for the window's width, the size watch, the new-data step and the first plot of a new
// data set.
#include <gtest/gtest.h>

#include "model/Palette.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cmath>
#include <memory>

#include "model/NumberTexts.h"
#include "results/PlotDriver.h"
#include "results/RFormGestureFixture.h"
#include "results/RForm.h"
#include "ui/SplitHandle.h"
#include "scrollbar/CStdScrollBar.h"
#include "analysis/StabilityAnalysis.h"
#include "ui/PictureArea.h"
#include "ui/PictureLabel.h"
#include "ui/PictureLine.h"
#include "ui/PictureShape.h"
#include "ui/RichTextBox.h"
#include "ui/Twips.h"
#include "ui/VbColor.h"

using namespace korvane;
using results::BandBoxes;
using results::RForm;
using results::TwipsRect;
using ui::vbRgb;

namespace {

constexpr int32_t kYellow = vbRgb(255, 255, 0);

// A residual file of 400 iterations whose columns settle in decaying waves, analysed with a
// moving average over 10 and a stability window of 40 iterations.
void analysedDataSet(model::DataSet &d)
{
    results::testing::gestureDataSet(d, 400, 40, 10);
    d.sResultsHeader = "Sim Run ID = unknown\r\n"
                       "From CSV file: 'decay' dated: 02/03/2026 10:11:12 containing 400 "
                       "iterations.\r\n"
                       "Showing % stable values over 40 iterations using a moving average over "
                       "10 iterations.\r\n";
    d.nHeaderLen = static_cast<int32_t>(d.sResultsHeader.size());
}

class RFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes.color = model::kBandPalette;
        boxes.text = {"1", "2", "4", "8", "16"};
        form = std::make_unique<RForm>(data, [this] { return boxes; });
        form->setStartGeometry({16830, 11700, 1200});
    }

    // The folder watch's steps for a new file.
    void showNewDataSet()
    {
        analysedDataSet(data);
        form->clearPlot();
        form->writeHeader();
        form->writeResultsTable();
        form->showResults();
        form->showNewResults();
    }

    int32_t backAt(int pos)
    {
        form->rTB->setSelStart(pos);
        form->rTB->setSelLength(1);
        return form->rTB->selBackColor();
    }

    model::DataSet data;
    BandBoxes boxes;
    std::unique_ptr<RForm> form;
};

} // namespace

TEST_F(RFormTest, ControlsAreThereAsDesigned)
{
    EXPECT_EQ(form->windowTitle(), "OpenFoam Results Stability by Moving Average trend line");
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    for (const char *name : {"rTB", "LeftLab", "lPB", "ZoomAll", "rPB", "RightLab", "yellowL",
                             "yellowR", "Plot", "cDotBar", "lPBscroll", "rPBscroll"}) {
        const auto *w = form->findChild<QWidget *>(name);
        ASSERT_NE(w, nullptr) << name;
        if (!qobject_cast<const QPushButton *>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << name;
        }
    }
    for (const char *name : {"dotDesc_4", "dPE2_0", "dPE_3", "sLineB_1", "Arrow_2", "wDot",
                             "rBoxVals", "rMinV_1", "rMaxI_0", "Lline", "Bline"})
        EXPECT_NE(form->findChild<QObject *>(name), nullptr) << name;

    const TwipsRect plot = form->twips(form->Plot);
    EXPECT_EQ(plot.Top, 2650);
    EXPECT_EQ(plot.Height, 4815);
    EXPECT_EQ(form->Plot->geometry(), QRect(0, 177, 1290, 321));   // edges rounded to pixels
    EXPECT_EQ(form->LeftLab->text(), "40000");
    EXPECT_EQ(form->RightLab->text(), "       ");
    EXPECT_EQ(form->rTB->backColor(), vbRgb(222, 222, 222));
    EXPECT_TRUE(form->rTB->font().fixedPitch() || QFontInfo(form->rTB->font()).fixedPitch());
    EXPECT_TRUE(form->yellowL->isHidden());
    EXPECT_TRUE(form->cDotBar->isHidden());
    EXPECT_FALSE(form->wDot->visible());
    EXPECT_FALSE(form->Arrow[0]->visible());
    // The legend strip's children stand in its own twips.
    EXPECT_DOUBLE_EQ(form->dotDesc[2]->left(), 5745);
    EXPECT_DOUBLE_EQ(form->dotDesc[2]->width(), 1935);
    EXPECT_DOUBLE_EQ(form->dPE2[0]->left(), 11025);
    EXPECT_DOUBLE_EQ(form->cDotBarWidth(), 14190);
    EXPECT_DOUBLE_EQ(form->cDotBarTop(), 4410);
}

TEST_F(RFormTest, FirstOpeningPlacesItUnderTheMainWindowThenItComesBackWhereItWas)
{
    const int designHeight = form->height();
    form->showResults();
    ASSERT_TRUE(form->isLoaded());
    EXPECT_EQ(form->bPlaced, 1);
    EXPECT_DOUBLE_EQ(form->Top(), 11700 / 2);
    EXPECT_DOUBLE_EQ(form->Left(), 1200);   // the main window's top, not its left
    EXPECT_DOUBLE_EQ(form->Width(), 16830);
    EXPECT_EQ(form->height(), designHeight);
    EXPECT_TRUE(form->Timer1000->isActive());
    EXPECT_TRUE(form->cDotBar->isVisible());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(form->dotDesc[i]->caption(),
                  QString("1st %1% stable iteration").arg(QString::fromStdString(boxes.text[i])));
        EXPECT_EQ(form->dPE[i]->fillColor(), boxes.color[i]);
        EXPECT_EQ(form->dPE2[i]->borderColor(), boxes.color[i]);
    }

    form->setLeft(3000);
    form->setTop(2100);
    form->setWidth(12345);
    form->setHeight(8000);
    form->close();
    EXPECT_FALSE(form->isLoaded());
    EXPECT_FALSE(form->Timer1000->isActive());
    EXPECT_DOUBLE_EQ(form->dResWidth, 12345);

    // Somewhere else meanwhile; the next opening puts it back exactly.
    form->setStartGeometry({9000, 9000, 9000});
    form->setLeft(600);
    form->setWidth(7000);
    boxes.text[0] = "0.5";
    form->showResults();
    EXPECT_DOUBLE_EQ(form->Left(), 3000);
    EXPECT_DOUBLE_EQ(form->Top(), 2100);
    EXPECT_DOUBLE_EQ(form->Width(), 12345);
    EXPECT_DOUBLE_EQ(form->Height(), 8000);
    EXPECT_EQ(form->dotDesc[0]->caption(), "1st 0.5% stable iteration");
    form->close();
}

TEST_F(RFormTest, LayoutRaisesASmallWindowToTheMinimumSize)
{
    form->load();
    const struct {
        double w, h, wantW, wantH;
    } cases[] = {{4000, 6000, 5000, 6000}, {6000, 3000, 6000, 5000}, {4000, 4000, 5000, 5000},
                 {5000, 5000, 5000, 5000}};
    for (const auto &c : cases) {
        form->setWidth(c.w);
        form->setHeight(c.h);
        form->resizeResults();
        EXPECT_DOUBLE_EQ(form->Width(), c.wantW) << c.w << " x " << c.h;
        EXPECT_DOUBLE_EQ(form->Height(), c.wantH) << c.w << " x " << c.h;
    }
}

// Every band caption shows whole, in a strip that lies within the plot, at any width the window
// allows: the designed arrangement where it fits, a smaller font or more rows where it does not.
TEST_F(RFormTest, LegendCaptionsShowWholeAtEveryWidth)
{
    boxes.text = {"1", "1.8", "3.2", "5.7", "10"};
    showNewDataSet();
    const double twipsPerPx = ui::pixelsToTwips(1);
    // The designed width, 800 pixels, and the minimum.
    for (double width : {16830.0, 800 * twipsPerPx, 5000.0}) {
        form->setWidth(width);
        form->resizeResults();
        const QRect strip = form->cDotBar->geometry();
        EXPECT_GE(strip.left(), 0) << width;
        EXPECT_LE(strip.right(), form->Plot->width() - 1) << width;
        EXPECT_EQ(strip.bottom(), form->Plot->height() - 1) << width;
        for (int i = 0; i < 5; ++i) {
            const ui::PictureLabel *c = form->dotDesc[i];
            const std::string what = std::to_string(width) + " " + c->caption().toStdString();
            EXPECT_GE(c->width() + 1e-6, c->captionWidthAt(c->fontSize()) * twipsPerPx) << what;
            EXPECT_GE(c->left(), 0) << what;
            EXPECT_LE(c->left() + c->width(), form->cDotBar->scaleWidth() + 1e-6) << what;
            EXPECT_LE(c->top() + c->height(), form->cDotBar->scaleHeight() + 1e-6) << what;
            for (int j = 0; j < i; ++j) {   // no caption over another
                const ui::PictureLabel *o = form->dotDesc[j];
                const bool apart = c->top() >= o->top() + o->height() || o->top() >= c->top() + c->height() ||
                                   c->left() >= o->left() + o->width() || o->left() >= c->left() + c->width();
                EXPECT_TRUE(apart) << what << " / " << o->caption().toStdString();
            }
        }
        QDir().mkpath(KORVANE_SHOTS);
        form->grab().save(QString(KORVANE_SHOTS) + QString("/legend-%1.png").arg(int(width)));
    }
}

// A window 10000 twips wide with borders of 60 twips.
TEST_F(RFormTest, LayoutOfATenThousandTwipsWindow)
{
    form->load();
    form->nResFrameW = 60;
    form->setWidth(10000);
    form->resizeResults();

    const auto tw = [&](QWidget *w) { return form->twips(w); };
    EXPECT_EQ(tw(form->Plot).Left, 0);
    EXPECT_EQ(tw(form->Plot).Width, 9880);
    EXPECT_EQ(tw(form->rTB).Width, 9880);
    EXPECT_EQ(tw(form->LeftLab).Left, 50);
    EXPECT_EQ(tw(form->lPB).Left, 600);
    EXPECT_EQ(tw(form->lPB).Width, 4085);   // 9880 / 2 - 600 - 255
    EXPECT_EQ(tw(form->ZoomAll).Left, 4685);
    EXPECT_EQ(tw(form->rPB).Left, 5195);
    EXPECT_EQ(tw(form->rPB).Width, 4085);
    EXPECT_EQ(tw(form->RightLab).Left, 9880 - 600 - 50);
    EXPECT_EQ(tw(form->LeftLab).Top, 2320 + 100);
    EXPECT_EQ(tw(form->RightLab).Top, 2420);
    EXPECT_EQ(tw(form->yellowL).Left, 0);
    EXPECT_EQ(tw(form->yellowR).Left, 9880 - 4995);
    // At the designed height the rows keep their designed places; the bar that shares the
    // height between the text and the plot takes the text's bottom 90 twips.
    EXPECT_EQ(tw(form->rTB).Height, 2230);
    EXPECT_EQ(tw(form->TextSplit).Top, 2230);
    EXPECT_EQ(tw(form->Plot).Top, 2650);
    EXPECT_EQ(tw(form->Plot).Height, 4815);
    EXPECT_EQ(tw(form->lPB).Top, 2320);

    // On the screen: the row's controls meet, "ALL" is centred over the plot, the legend strip
    // sits centred on the plot's bottom edge, the shades are twice the plot's width.
    EXPECT_EQ(form->lPB->geometry().right() + 1, form->ZoomAll->geometry().left());
    EXPECT_EQ(form->ZoomAll->geometry().right() + 1, form->rPB->geometry().left());
    const auto centre = [](const QWidget *w) { return w->x() + w->width() / 2.0; };
    EXPECT_NEAR(centre(form->ZoomAll), form->Plot->width() / 2.0, 1);
    EXPECT_NEAR(centre(form->cDotBar), form->Plot->width() / 2.0, 1);
    EXPECT_EQ(form->cDotBar->geometry().bottom() + 1, form->Plot->height());
    EXPECT_DOUBLE_EQ(form->sLineB[1]->width(), 2 * 9880);
    EXPECT_DOUBLE_EQ(form->sLineB[0]->top(), form->Plot->scaleTop());
}

// The size watch lays the window out only when a column is plotted, the size changed and the
// window is not minimised; every tick remembers the size.
TEST_F(RFormTest, SizeWatchLaysOutOnlyAChangedSizeWhileAColumnIsPlotted)
{
    form->load();
    const double designed = form->twips(form->Plot).Width;
    form->setWidth(9000);
    form->Timer1000_Timer();   // nothing plotted
    EXPECT_EQ(form->twips(form->Plot).Width, designed);
    EXPECT_FLOAT_EQ(form->nLastWidth, 9000);

    showNewDataSet();
    ASSERT_EQ(form->view().nPlotCol, 2);
    const double shown = form->twips(form->Plot).Width;
    form->setWidth(12000);
    form->setWindowState(Qt::WindowMinimized);
    form->Timer1000_Timer();
    EXPECT_EQ(form->twips(form->Plot).Width, shown);
    EXPECT_FLOAT_EQ(form->nLastWidth, 12000);

    // The same size again does nothing; a new size is laid out and redrawn.
    form->setWindowState(Qt::WindowNoState);
    form->Timer1000_Timer();
    EXPECT_EQ(form->twips(form->Plot).Width, shown);
    form->setWidth(11000);
    form->Timer1000_Timer();
    EXPECT_EQ(form->twips(form->Plot).Width, 11000 - 2 * form->nResFrameW);
    EXPECT_EQ(form->view().nPlotCol, 2);
    form->close();
}

TEST_F(RFormTest, NewDataSetPlotsTheFirstColumnAndSetsTheRangeBars)
{
    showNewDataSet();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->view().nPlotCol, 2);
    EXPECT_EQ(form->view().nPlotIter, 40);   // iteration 0 means the first evaluated one
    EXPECT_EQ(form->view().sPlotColName, "Ux");
    EXPECT_EQ(form->rTB->selLength(), 0);

    // 100 ms later the range bars cover the whole data.
    EXPECT_TRUE(form->openCSVtimer->isActive());
    form->openCSVtimer_Timer();
    EXPECT_FALSE(form->openCSVtimer->isActive());
    EXPECT_EQ(form->view().newDataSet, false);
    EXPECT_EQ(form->lPBscroll->HMin(), 1 - 40);
    EXPECT_EQ(form->lPBscroll->HPos(), 1 - 40);
    EXPECT_EQ(form->rPBscroll->HMax(), 2 * 40 + 400 - 1);
    EXPECT_EQ(form->rPBscroll->HPos(), 400);
    EXPECT_EQ(form->rPBscroll->HPage(), 80);
    EXPECT_EQ(form->rPBscroll->HSmallChange(), 10);

#ifdef KORVANE_SHOTS
    QDir().mkpath(KORVANE_SHOTS);
    form->grab().save(QString(KORVANE_SHOTS) + "/rForm-results.png");
#endif

    // The first line's title field is highlighted.
    const int title = data.nHeaderLen + 1;
    EXPECT_EQ(form->view().nHiliteStart, title);
    EXPECT_EQ(backAt(title), kYellow);
    EXPECT_EQ(backAt(title + form->view().nTitleWidth + 1), kYellow);
    EXPECT_NE(backAt(title + form->view().nTitleWidth + 2), kYellow);

    // Opened again while the column is plotted: the loading's layout redraws it, then the band
    // captions read as at loading; the range bars show the redrawn view over the data.
    form->close();
    form->showResults();
    EXPECT_EQ(form->view().nPlotCol, 2);
    EXPECT_EQ(form->dotDesc[0]->caption(), "1st 1% stable iteration");
    EXPECT_EQ(form->lPBscroll->HMin(), 1 - data.nPEits);
    form->close();
}
