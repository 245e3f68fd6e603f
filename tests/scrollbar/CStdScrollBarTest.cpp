// The scroll bar object: range, page and position as the bar clamps them, the shared record of
// range writes, shown and disabled bars, and the scroll codes turned into events.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "scrollbar/CStdScrollBar.h"

using namespace korvane::scrollbar;

namespace {

class CStdScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(400, 22);
        sb = std::make_unique<cStdScrollBar>();
        sb->SubClass(host.get());
        QObject::connect(sb.get(), &cStdScrollBar::HclickChange, [this](int32_t p) { log("click", p); });
        QObject::connect(sb.get(), &cStdScrollBar::HslideChange, [this](int32_t p) { log("slide", p); });
        QObject::connect(sb.get(), qOverload<int32_t>(&cStdScrollBar::HScroll),
                         [this](int32_t p) { log("scroll", p); });
        QObject::connect(sb.get(), &cStdScrollBar::VclickChange, [this](int32_t p) { log("vclick", p); });
    }

    void log(const char *what, int32_t p) { events.push_back(std::string(what) + " " + std::to_string(p)); }

    // The range of the results window's bars for a stability window of 500 and 10000 rows.
    void wideRange()
    {
        sb->setHScroll(-1);
        sb->setHMin(-499);
        sb->setHMax(10999);
        sb->setHPage(1000);
        sb->setHSmallChange(50);
    }

    ScrollInfoBar *hBar() { return sb->platformBar(SB_HORZ); }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<cStdScrollBar> sb;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(CStdScrollBarTest, PositionStopsWhereTheThumbEndsAtMax)
{
    wideRange();
    EXPECT_EQ(sb->HMin(), -499);
    EXPECT_EQ(sb->HMax(), 10999);
    EXPECT_EQ(sb->HPage(), 1000);
    sb->setHPos(10999);
    EXPECT_EQ(sb->HPos(), 10000);
    sb->setHPos(-2000);
    EXPECT_EQ(sb->HPos(), -499);
    hBar()->sendScroll(SB_RIGHT);
    EXPECT_EQ(events, Events{"click 10000"});
    // The Qt bar shows the same: positions -499 .. 10000, a page of 1000.
    EXPECT_EQ(hBar()->bar()->minimum(), -499);
    EXPECT_EQ(hBar()->bar()->maximum(), 10000);
    EXPECT_EQ(hBar()->bar()->value(), 10000);
    EXPECT_EQ(hBar()->bar()->pageStep(), 1000);
}

TEST_F(CStdScrollBarTest, ClicksMoveByStepOrPageAndCarryTheClampedPosition)
{
    wideRange();
    sb->setHPos(10000);
    hBar()->sendScroll(SB_LINERIGHT);   // asks for 10050, the bar keeps 10000
    EXPECT_EQ(sb->HPos(), 10000);
    // The same codes come from the Qt bar's own arrows and page areas.
    hBar()->bar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    hBar()->bar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(hBar()->bar()->value(), 8950);
    hBar()->bar()->triggerAction(QAbstractSlider::SliderToMinimum);
    hBar()->bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    hBar()->sendScroll(SB_LINELEFT);
    EXPECT_EQ(events, (Events{"click 10000", "click 9950", "click 8950", "click -499",
                              "click 501", "click 451"}));
    EXPECT_EQ(hBar()->bar()->value(), 451);
}

TEST_F(CStdScrollBarTest, DraggingTracksThenSlidesOnceAndEndScrollIsSilent)
{
    wideRange();
    QScrollBar *bar = hBar()->bar();
    bar->setSliderDown(true);
    bar->setSliderPosition(3000);
    bar->setSliderPosition(3100);
    EXPECT_EQ(sb->HPos(), 3100);
    bar->setSliderDown(false);   // release: thumb position, then end of scrolling
    EXPECT_EQ(events, (Events{"scroll 3000", "scroll 3100", "slide 3100"}));
    EXPECT_EQ(bar->value(), 3100);
    hBar()->sendScroll(SB_ENDSCROLL);
    hBar()->sendScroll(9);
    hBar()->sendScroll(-1);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(sb->HPos(), 3100);
}

TEST_F(CStdScrollBarTest, OwnerMayMoveThePositionInsideItsHandler)
{
    wideRange();
    // The owner keeps the thumb left of 2000 while it is dragged.
    QObject::connect(sb.get(), qOverload<int32_t>(&cStdScrollBar::HScroll), [this](int32_t p) {
        if (p > 2000)
            sb->setHPos(2000);
    });
    QScrollBar *bar = hBar()->bar();
    bar->setSliderDown(true);
    bar->setSliderPosition(2500);
    EXPECT_EQ(bar->value(), 2000);
    EXPECT_EQ(sb->HPos(), 2000);
    bar->setSliderDown(false);
    EXPECT_EQ(events, (Events{"scroll 2500", "slide 2000"}));
}

TEST_F(CStdScrollBarTest, ShownFlagWrittenTwiceShowsOnce)
{
    EXPECT_EQ(sb->HScroll(), 0);
    EXPECT_FALSE(hBar()->isShown());
    sb->setHScroll(-1);
    EXPECT_TRUE(hBar()->isShown());
    EXPECT_FALSE(hBar()->bar()->isHidden());
    // Hidden behind the object's back, the equal write sends nothing.
    hBar()->showBar(false);
    sb->setHScroll(-1);
    EXPECT_FALSE(hBar()->isShown());
    sb->setHScroll(0);
    sb->setHScroll(-1);
    EXPECT_TRUE(hBar()->isShown());
}

TEST_F(CStdScrollBarTest, RangeWithoutScrollingDisablesOrHidesTheBar)
{
    sb->setHScroll(-1);
    sb->setHDisableNoScroll(-1);
    sb->setHMin(0);
    sb->setHMax(9);
    sb->setHPage(20);
    EXPECT_EQ(sb->HPage(), 10);   // the page is at most the whole range
    EXPECT_TRUE(hBar()->isShown());
    EXPECT_FALSE(hBar()->isEnabled());
    EXPECT_FALSE(hBar()->bar()->isEnabled());
    sb->setHMax(100);
    EXPECT_TRUE(hBar()->isEnabled());

    // Without the flag such a range hides the bar.
    QWidget other;
    cStdScrollBar plain;
    plain.SubClass(&other);
    plain.setHScroll(-1);
    plain.setHMin(0);
    plain.setHMax(9);
    plain.setHPage(20);
    EXPECT_FALSE(plain.platformBar(SB_HORZ)->isShown());
}

TEST_F(CStdScrollBarTest, RangeWritesShareOneRecord)
{
    // Right after creation the record's nMax is 0: it goes with the first nMin.
    sb->setHMin(-5);
    EXPECT_EQ(sb->HMin(), -5);
    EXPECT_EQ(sb->HMax(), 0);
    sb->setHMax(100);
    EXPECT_EQ(sb->HMin(), -5);
    EXPECT_EQ(sb->HMax(), 100);

    // A minimum above the record's maximum is a range the bar cannot hold: 0..0 until the
    // maximum follows (the record still holds the minimum written).
    cStdScrollBar fresh;
    QWidget other;
    fresh.SubClass(&other);
    fresh.setHMin(3);
    EXPECT_EQ(fresh.HMax(), 0);
    EXPECT_EQ(fresh.HMin(), 0);
    fresh.setHMin(3);
    fresh.setHMax(200);
    EXPECT_EQ(fresh.HMin(), 3);
    EXPECT_EQ(fresh.HMax(), 200);

    // The vertical bar's maximum goes with the minimum the horizontal read left in the record.
    sb->HMin();
    sb->setVMax(50);
    EXPECT_EQ(sb->VMin(), -5);
    EXPECT_EQ(sb->VMax(), 50);
    sb->setVSmallChange(7);
    sb->setVPos(20);
    sb->platformBar(SB_VERT)->sendScroll(SB_LINERIGHT);
    EXPECT_EQ(events, Events{"vclick 27"});
}

TEST_F(CStdScrollBarTest, OneObjectPerHostAndNoneAfterItEnds)
{
    cStdScrollBar second;
    second.SubClass(host.get());
    EXPECT_EQ(second.host(), nullptr);
    EXPECT_EQ(cStdScrollBar::ScrollBarFromHwnd(host.get()), sb.get());
    second.setHMax(500);   // not attached: no bar changes
    EXPECT_EQ(sb->HMax(), 0);
    second.SubClass(nullptr);
    EXPECT_EQ(second.host(), nullptr);

    wideRange();
    sb->setHPos(700);
    sb.reset();
    EXPECT_EQ(cStdScrollBar::ScrollBarFromHwnd(host.get()), nullptr);
    ScrollInfoBar *bar = ScrollInfoBar::of(host.get(), SB_HORZ);
    bar->sendScroll(SB_LINERIGHT);   // nobody listens: nothing moves
    EXPECT_TRUE(events.empty());
    // A new object finds the bar as the old one left it.
    cStdScrollBar again;
    again.SubClass(host.get());
    EXPECT_EQ(again.HPos(), 700);
    EXPECT_EQ(again.HMax(), 10999);

    // A host that goes first leaves an object that does nothing.
    auto gone = std::make_unique<QWidget>();
    cStdScrollBar orphan;
    orphan.SubClass(gone.get());
    gone.reset();
    orphan.setHPos(5);
    EXPECT_EQ(orphan.HPos(), 5);   // the record's value: nothing was read
}

} // namespace
