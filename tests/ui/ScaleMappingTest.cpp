// Scale arithmetic, box pixel spans and line clipping, without any widget.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "ui/LineClip.h"
#include "ui/ScaleMapping.h"

using korvane::ui::boxColumns;
using korvane::ui::clipSegment;
using korvane::ui::PixelSpan;
using korvane::ui::ScaleMapping;
using korvane::ui::Segment;

namespace {

// The scale goes through setScale, which can refuse it, while the pixel size is written straight
// into the fields.
ScaleMapping make(double l, double t, double w, double h, double pw, double ph)
{
    ScaleMapping m;
    m.setScale(l, t, w, h);
    m.pixelWidth = pw;
    m.pixelHeight = ph;
    return m;
}

} // namespace

TEST(ScaleMapping, MapsBothWaysIncludingFlippedAndMirroredScales)
{
    struct Case {
        const char *name;
        ScaleMapping m;
        double x, y;   // scale point
        double px, py; // its pixel position
    };
    // Worked cases: offset origin gives (300-100)/400*200 = 100 and (0+20)/40*100 = 50. y up gives
    // (8-10)/-10*100 = 20. Mirrored gives (7.5-10)/-10*100 = 25. Plot-like gives
    // (1250-450)/1600*800 = 400 and (10.55+3.2)/27.5*400 = 200.
    const Case cases[] = {
        {"unit square", make(0, 0, 1, 1, 200, 100), 0.25, 0.5, 50, 50},
        {"offset origin", make(100, -20, 400, 40, 200, 100), 300, 0, 100, 50},
        {"y up (negative height)", make(0, 10, 20, -10, 200, 100), 5, 8, 50, 20},
        {"y up, bottom edge", make(0, 10, 20, -10, 200, 100), 20, 0, 200, 100},
        {"mirrored x (negative width)", make(10, 0, -10, 1, 100, 100), 7.5, 0, 25, 0},
        {"plot-like", make(450, -3.2, 1600, 27.5, 800, 400), 1250, 10.55, 400, 200},
    };
    // Each case is checked in both directions, so the inverse mapping must bring the pixel
    // position back to the scale point.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.m.toPixelX(c.x), c.px, 1e-9);
        EXPECT_NEAR(c.m.toPixelY(c.y), c.py, 1e-9);
        EXPECT_NEAR(c.m.fromPixelX(c.px), c.x, 1e-9);
        EXPECT_NEAR(c.m.fromPixelY(c.py), c.y, 1e-9);
    }
}

TEST(ScaleMapping, LengthsKeepTheScalesSign)
{
    const ScaleMapping m = make(0, 10, 20, -10, 200, 100);
    // 2/20*200 = 20. On the y-up scale, -1/-10*100 = +10, so a negative height becomes a positive
    // pixel length.
    EXPECT_DOUBLE_EQ(m.widthToPixels(2), 20);
    EXPECT_DOUBLE_EQ(m.heightToPixels(-1), 10); // one unit down the y-up scale is 10 px down
    EXPECT_DOUBLE_EQ(m.pixelsToHeight(10), -1);
    EXPECT_DOUBLE_EQ(m.pixelsToWidth(20), 2);
}

TEST(ScaleMapping, ZeroOrNonFiniteExtentIsRefusedAndScaleKept)
{
    // Every refused call must return false and leave all four scale fields as make set them.
    ScaleMapping m = make(1, 2, 3, 4, 10, 10);
    EXPECT_FALSE(m.setScale(0, 0, 0, 1));
    EXPECT_FALSE(m.setScale(0, 0, 1, 0));
    EXPECT_FALSE(m.setScale(0, 0, NAN, 1));
    EXPECT_FALSE(m.setScale(INFINITY, 0, 1, 1));
    EXPECT_EQ(m.scaleLeft, 1);
    EXPECT_EQ(m.scaleTop, 2);
    EXPECT_EQ(m.scaleWidth, 3);
    EXPECT_EQ(m.scaleHeight, 4);
}

// Seven bands over 0..1 with float band edges: each pixel column belongs to exactly one band.
TEST(ScaleMapping, AdjacentBoxColumnsTileTheWidth)
{
    // Most of these widths are not multiples of seven, so the band edges fall between pixels.
    for (double width : {7.0, 70.0, 99.0, 100.0, 137.0, 211.0, 640.0, 1001.0}) {
        SCOPED_TRACE(width);
        const ScaleMapping m = make(0, 0, 1, 1, width, 50);
        double expectedFirst = 0;
        for (int k = 0; k < 7; ++k) {
            // Inner edges are rounded through float as band edges are, while the outer edges are
            // pinned to exactly 0 and 1.
            const double left = k == 0 ? 0.0 : static_cast<float>(k / 7.0);
            const double right = k == 6 ? 1.0 : static_cast<float>((k + 1) / 7.0);
            const PixelSpan span = boxColumns(m, left, right);
            // Each band has to start where the previous one ended, which allows no gap and no
            // overlap.
            EXPECT_EQ(span.first, expectedFirst) << "band " << k;
            expectedFirst = span.end;
        }
        // The last band must end at the full width, so the bands cover every column.
        EXPECT_EQ(expectedFirst, width);
    }
}

TEST(ScaleMapping, BoxSpanIsOrderFreeAndEmptyWhenFlat)
{
    const ScaleMapping m = make(0, 1, 1, -1, 100, 100); // y up
    // y up: 0.3 maps to (0.3-1)/-1*100 = 70 and 0 maps to 100. The span comes out as [70, 100)
    // even though the arguments are given bottom first.
    const PixelSpan rows = korvane::ui::boxRows(m, 0, 0.3);
    EXPECT_EQ(rows.first, 70);
    EXPECT_EQ(rows.end, 100);
    // Equal bounds give an empty span, and so does a NaN bound.
    EXPECT_TRUE(korvane::ui::boxRows(m, 0.5, 0.5).empty());
    EXPECT_TRUE(korvane::ui::boxRows(m, NAN, 0.5).empty());
}

TEST(LineClip, CutsToTheRectangleAndDropsWhatLiesOutside)
{
    Segment inside{1, 1, 5, 5};
    ASSERT_TRUE(clipSegment(inside, 0, 0, 10, 10));
    EXPECT_EQ(inside.x2, 5);

    // An endpoint far outside the rectangle is cut back to its corner at (12, 12).
    Segment huge{0, 0, 1e300, 1e300};
    ASSERT_TRUE(clipSegment(huge, -2, -2, 12, 12));
    EXPECT_DOUBLE_EQ(huge.x2, 12);
    EXPECT_DOUBLE_EQ(huge.y2, 12);

    Segment across{-100, 5, 100, 5};
    ASSERT_TRUE(clipSegment(across, 0, 0, 10, 10));
    EXPECT_NEAR(across.x1, 0, 1e-9);
    EXPECT_NEAR(across.x2, 10, 1e-9);

    // The whole segment lies at x ≤ -1, left of the rectangle, so nothing is kept.
    Segment outside{-5, -5, -1, 20};
    EXPECT_FALSE(clipSegment(outside, 0, 0, 10, 10));
    Segment notANumber{0, 0, NAN, 3};
    EXPECT_FALSE(clipSegment(notANumber, 0, 0, 10, 10));
    // x2 - x1 overflows to infinity in double, and the clip reports false instead of returning a
    // segment.
    Segment overflowing{-1.7e308, 0, 1.7e308, 0};
    EXPECT_FALSE(clipSegment(overflowing, 0, 0, 10, 10));
}
