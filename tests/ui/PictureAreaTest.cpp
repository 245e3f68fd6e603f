// Drawing into the picture area's retained image, checked pixel by pixel.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "ui/PictureArea.h"
#include "ui/VbColor.h"

using korvane::ui::fromVbColor;
using korvane::ui::PictureArea;
using korvane::ui::vbRgb;

namespace {

// vbRgb packs a colour into the int32 that the picture's setters take; pixels read back through
// toVbColor compare against these values.
constexpr int32_t kGrey = vbRgb(192, 192, 192);
constexpr int32_t kBlack = vbRgb(0, 0, 0);
constexpr int32_t kWhite = vbRgb(255, 255, 255);
constexpr int32_t kRed = vbRgb(255, 0, 0);
constexpr int32_t kBlue = vbRgb(0, 0, 255);

// The bar colours of the y+ histogram.
const int32_t kBandColors[7] = {vbRgb(0, 0, 0),     vbRgb(0, 0, 255),   vbRgb(0, 255, 0),
                                vbRgb(255, 255, 0), vbRgb(255, 165, 0), vbRgb(255, 0, 0),
                                vbRgb(0, 0, 0)};

// Reads a pixel of the retained image as a VB colour, so it can be compared with the constants.
int32_t vbAt(const QImage &img, int x, int y) { return korvane::ui::toVbColor(img.pixelColor(x, y)); }

// Right edge of band k as the histogram computes it (a 32-bit float, exactly 1 for the last).
double barX(int k) { return k == 6 ? 1.0 : static_cast<double>(static_cast<float>((k + 1) / 7.0)); }
// Band k starts exactly where band k-1 ends, with 0 for the first band, so neighbouring bands
// share one edge value.
double barLeft(int k) { return k == 0 ? 0.0 : barX(k - 1); }

// Every test starts on a 140 by 60 grey picture with no scale set.
class PictureAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pic.resize(140, 60);
        pic.setBackColor(kGrey);
    }
    PictureArea pic;
};

} // namespace

TEST_F(PictureAreaTest, PixelScaleUntilAScaleIsSetAndZeroExtentsRefused)
{
    // Until setScale is called, scale units are pixels: 140 by 60.
    EXPECT_FALSE(pic.hasUserScale());
    EXPECT_EQ(pic.scaleWidth(), 140);
    EXPECT_EQ(pic.scaleHeight(), 60);
    pic.resize(200, 80);
    EXPECT_EQ(pic.scaleWidth(), 200); // the pixel scale follows the size

    // The first call's result is not checked; the zero-height call and setScaleWidth(0) are
    // refused, leaving the 1 by 1 scale.
    pic.setScale(0, 0, 1, 1);
    EXPECT_FALSE(pic.setScale(0, 0, 1, 0));
    EXPECT_FALSE(pic.setScaleWidth(0));
    EXPECT_EQ(pic.scaleHeight(), 1);
    EXPECT_EQ(pic.scaleWidth(), 1);
    // Setting one scale value leaves the other three as they were.
    pic.setScaleTop(5); // one value changes, the others stay
    EXPECT_EQ(pic.scaleTop(), 5);
    EXPECT_EQ(pic.scaleWidth(), 1);
    pic.resize(300, 90);
    // A user scale keeps its numbers on resize, so one unit simply covers more pixels.
    EXPECT_EQ(pic.scaleWidth(), 1); // a user scale stretches with the size
}

// Seven bars side by side on a 0..1 scale: every pixel column is covered exactly once. Xor
// drawing on black turns a pixel covered twice into a mixed colour and leaves a gap black.
TEST_F(PictureAreaTest, AdjacentBoxesShareNoPixelAndLeaveNoGap)
{
    // Each band has its own red bit, so a pixel drawn twice XORs to a colour outside the list, and
    // an undrawn pixel stays black; either way band stays -1.
    const int32_t xorColors[7] = {vbRgb(1, 0, 0),  vbRgb(2, 0, 0),  vbRgb(4, 0, 0), vbRgb(8, 0, 0),
                                  vbRgb(16, 0, 0), vbRgb(32, 0, 0), vbRgb(64, 0, 0)};
    // Only 70 is a multiple of 7; the other widths put band edges between pixels and test the
    // rounding.
    for (int width : {70, 97, 137, 211, 500}) {
        SCOPED_TRACE(width);
        pic.resize(width, 30);
        pic.setScale(0, 0, 1, 1);
        for (bool filledBox : {true, false}) {
            // setBackColor clears the picture, and doing it under SourceOver makes the clear a
            // plain black fill before XOR is turned on.
            pic.setCompositionMode(QPainter::CompositionMode_SourceOver);
            pic.setBackColor(kBlack);
            pic.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            // With a solid fill in the same colour as the outline, a pixel touched by both fill
            // and outline would XOR back to black.
            pic.setFillStyle(0);
            for (int k = 0; k < 7; ++k) {
                pic.setFillColor(xorColors[k]);
                if (filledBox)
                    pic.boxFilled(barLeft(k), 1, barX(k), 0, xorColors[k]);
                else
                    pic.box(barLeft(k), 1, barX(k), 0, xorColors[k]);
            }
            const QImage &img = pic.image();
            std::vector<int> columnsOf(7, 0);
            for (int x = 0; x < width; ++x) {
                // Every column is checked at the top, middle and bottom rows; only the middle row
                // is counted.
                for (int y : {0, 15, 29}) {
                    const int32_t c = vbAt(img, x, y);
                    int band = -1;
                    for (int k = 0; k < 7; ++k)
                        band = c == xorColors[k] ? k : band;
                    ASSERT_GE(band, 0) << "column " << x << " row " << y << " colour " << c;
                    if (y == 15)
                        ++columnsOf[band];
                }
            }
            for (int k = 0; k < 7; ++k) {
                // Expected width is the rounded right edge minus the rounded left edge. For
                // example, at width 97, band 0 has 1/7 × 97 ≈ 13.86, which rounds to 14 columns,
                // and band 1 has round(27.71) − 14 = 14.
                const int expected = static_cast<int>(std::nearbyint(barX(k) * width)) -
                                     static_cast<int>(std::nearbyint(barLeft(k) * width));
                EXPECT_EQ(columnsOf[k], expected) << "band " << k;
            }
        }
    }
}

TEST_F(PictureAreaTest, BarHeightsLandOnRoundedRows)
{
    // Seventy pixels wide, so each of the seven bands gets exactly 10 columns.
    pic.resize(70, 50);
    pic.setScale(0, 0, 1, 1);
    pic.setFillStyle(0);
    // Fractions include 0 (no bar), 1 (a full-height bar) and 0.013 (less than one row of height).
    const double fractions[7] = {0, 0.5, 1, 0.013, 0.25, 0.99, 0.5};
    for (int k = 0; k < 7; ++k) {
        pic.setFillColor(kBandColors[k]);
        pic.box(barLeft(k), 1, barX(k), 1 - fractions[k], k == 6 ? kWhite : kBandColors[k]);
    }
    const QImage &img = pic.image();
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        const int x = 10 * k + 5; // middle of the band's 10 columns
        // The bar's top row is its scale top rounded to a pixel; for example, fraction 0.5 gives
        // row 25 of 50.
        const int top = static_cast<int>(std::nearbyint((1 - fractions[k]) * 50));
        // For fraction 0 the top is row 50, so only the grey row just above the picture's bottom
        // edge is checked.
        if (top > 0) {
            EXPECT_EQ(vbAt(img, x, top - 1), kGrey);
        }
        if (top < 50) {
            EXPECT_EQ(vbAt(img, x, top), k == 6 ? kWhite : kBandColors[k]);
            EXPECT_EQ(vbAt(img, x, 49), k == 6 ? kWhite : kBandColors[k]);
        }
    }
    // Band 6: white outline around a black inside.
    EXPECT_EQ(vbAt(img, 65, 37), kBlack);
    // Columns 60 and 69 are the left and right edges of band 6.
    EXPECT_EQ(vbAt(img, 60, 37), kWhite);
    EXPECT_EQ(vbAt(img, 69, 37), kWhite);
}

TEST_F(PictureAreaTest, FillStyleSolidFillsAndTransparentKeepsTheInside)
{
    pic.setScale(0, 0, 1, 1);
    pic.setFillColor(kBlue);
    // Fill style 1 draws only the red outline, leaving the grey inside; style 0 fills the second
    // box with the fill colour.
    pic.setFillStyle(1);
    pic.box(0.1, 0.1, 0.4, 0.9, kRed);
    pic.setFillStyle(0);
    pic.box(0.6, 0.1, 0.9, 0.9, kRed);
    // pixelAt takes scale units, so 0.25 is the inside of the first box and 0.1 lies on its left
    // edge.
    EXPECT_EQ(korvane::ui::toVbColor(pic.pixelAt(0.25, 0.5)), kGrey);
    EXPECT_EQ(korvane::ui::toVbColor(pic.pixelAt(0.1, 0.5)), kRed);
    EXPECT_EQ(korvane::ui::toVbColor(pic.pixelAt(0.75, 0.5)), kBlue);
    EXPECT_EQ(korvane::ui::toVbColor(pic.pixelAt(0.6, 0.5)), kRed);
    // box leaves the current point at its second corner.
    EXPECT_DOUBLE_EQ(pic.currentX(), 0.9);
    EXPECT_DOUBLE_EQ(pic.currentY(), 0.9);
}

TEST_F(PictureAreaTest, MaskPenAndsThePenColourWithThePicture)
{
    // The pen and back colours are chosen so that their AND differs from both in every channel.
    const int32_t back = vbRgb(200, 100, 50);
    const int32_t pen = vbRgb(170, 255, 15);
    const int32_t anded = vbRgb(200 & 170, 100 & 255, 50 & 15);
    pic.setBackColor(back);
    pic.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    pic.boxFilled(10, 10, 30, 30, pen);
    pic.line(40, 5, 40, 50, pen);
    pic.setFillStyle(0);
    pic.setFillColor(pen);
    pic.box(50, 10, 70, 30, pen);
    const QImage &img = pic.image();
    EXPECT_EQ(vbAt(img, 20, 20), anded);
    EXPECT_EQ(vbAt(img, 40, 20), anded);
    EXPECT_EQ(vbAt(img, 60, 20), anded);
    EXPECT_EQ(vbAt(img, 50, 10), anded); // outline, touched once
    EXPECT_EQ(vbAt(img, 5, 5), back);
    // The raster operation keeps the pixel fully opaque.
    EXPECT_EQ(img.pixelColor(20, 20).alpha(), 255);

    pic.setCompositionMode(QPainter::CompositionMode_SourceOver);
    pic.boxFilled(10, 10, 30, 30, pen);
    // Under SourceOver the pen colour replaces the picture.
    EXPECT_EQ(vbAt(pic.image(), 20, 20), pen);
}

TEST_F(PictureAreaTest, LinesCoverBothEndsAndMoveTheCurrentPoint)
{
    pic.setForeColor(kBlack);
    // With no colour given, line uses the fore colour; lineTo then draws in red from where this
    // line ended.
    pic.line(2, 3, 9, 3);
    pic.lineTo(9, 10, kRed);
    const QImage &img = pic.image();
    EXPECT_EQ(vbAt(img, 2, 3), kBlack);
    EXPECT_EQ(vbAt(img, 8, 3), kBlack);
    EXPECT_EQ(vbAt(img, 1, 3), kGrey);
    EXPECT_EQ(vbAt(img, 9, 7), kRed);
    EXPECT_EQ(vbAt(img, 9, 10), kRed);
    EXPECT_EQ(vbAt(img, 9, 11), kGrey);
    // The current point is the last end drawn.
    EXPECT_EQ(pic.currentX(), 9);
    EXPECT_EQ(pic.currentY(), 10);

    pic.setDrawWidth(3);
    pic.line(20, 30, 60, 30, kBlue);
    // A 3-pixel-wide line covers rows 29 to 31 around y = 30.
    EXPECT_EQ(vbAt(pic.image(), 40, 29), kBlue);
    EXPECT_EQ(vbAt(pic.image(), 40, 31), kBlue);

    pic.setDrawWidth(1);
    pic.setDrawStyle(2); // dotted: some pixels of the line stay background
    pic.line(0, 50, 139, 50, kBlack);
    int blank = 0;
    for (int x = 0; x < 140; ++x)
        blank += vbAt(pic.image(), x, 50) == kGrey;
    // A dotted 140-pixel line leaves some pixels blank and draws others.
    EXPECT_GT(blank, 20);
    EXPECT_LT(blank, 120);
}

TEST_F(PictureAreaTest, FarAwayAndInvalidCoordinatesDrawOnlyWhatIsVisible)
{
    pic.setScale(0, 0, 1, 1);
    // The far end lies way off the picture, yet the visible part is still drawn up to the right
    // edge.
    pic.line(0, 0.5, 1e300, 0.5, kRed); // runs off to the right
    EXPECT_EQ(korvane::ui::toVbColor(pic.pixelAt(0.9, 0.5)), kRed);
    // For the NaN line, only that the call returns is checked.
    pic.line(NAN, 0, 1, 1, kRed);
    pic.boxFilled(-1e200, 0.8, 1e200, 1e200, kBlue);
    EXPECT_EQ(korvane::ui::toVbColor(pic.pixelAt(0.5, 0.9)), kBlue);
    // Even an off-picture box moves the current point to its second corner.
    EXPECT_EQ(pic.currentY(), 1e200);
    // Text starting far right of the picture leaves the visible area untouched.
    pic.setCurrentX(1e300);
    pic.print("far");
    EXPECT_EQ(korvane::ui::toVbColor(pic.pixelAt(0.5, 0.2)), kGrey);
}

TEST_F(PictureAreaTest, PrintDrawsAtTheCurrentPointAndMovesItDown)
{
    // On the 0..1 scale one unit spans 200 pixels across and 100 down.
    pic.resize(200, 100);
    pic.setScale(0, 0, 1, 1);
    pic.setFontName("Arial");
    pic.setFontSize(10);
    pic.setForeColor(kBlack);
    pic.setCurrentX(0.5);
    pic.setCurrentY(0.2);
    const double h = pic.textHeight("Wg");
    pic.print("Wg");
    // print moves y down by one text height and returns x to the scale's left edge, here 0.
    EXPECT_DOUBLE_EQ(pic.currentY(), 0.2 + h);
    EXPECT_EQ(pic.currentX(), 0);

    // Ink lies right of and below the start point, within the text's box.
    const QImage &img = pic.image();
    // The start point (0.5, 0.2) in pixels.
    const int left = 100, top = 20;
    // The text's width and height in scale units, converted back to pixels and rounded up.
    const int right = left + static_cast<int>(std::ceil(pic.textWidth("Wg") * 200));
    const int bottom = top + static_cast<int>(std::ceil(h * 100));
    int ink = 0, stray = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (vbAt(img, x, y) == kGrey)
                continue;
            (x >= left && x <= right && y >= top && y <= bottom ? ink : stray)++;
        }
    }
    EXPECT_GT(ink, 10);
    EXPECT_EQ(stray, 0);

    // Two lines move down by two line heights.
    pic.setCurrentY(0);
    // "\r\n" splits the text into two lines, each one text height.
    pic.print("a\r\nb");
    EXPECT_NEAR(pic.currentY(), 2 * pic.textHeight("a"), 1e-12);
}

TEST_F(PictureAreaTest, TextSizesAreInScaleUnits)
{
    pic.resize(200, 100);
    pic.setFontName("Arial");
    pic.setFontSize(12);
    // With no scale set, the sizes come out in pixels.
    const double widthPx = pic.textWidth("^^ 100% of surface ^^");
    const double heightPx = pic.textHeight("^^ 100% of surface ^^");
    EXPECT_GT(widthPx, 50);
    EXPECT_GT(heightPx, 10);
    pic.setScale(0, 0, 1, 1);
    // On a 0..1 scale the pixel sizes divide by 200 across and by 100 down.
    EXPECT_NEAR(pic.textWidth("^^ 100% of surface ^^"), widthPx / 200, 1e-12);
    EXPECT_NEAR(pic.textHeight("^^ 100% of surface ^^"), heightPx / 100, 1e-12);
    // Height −50 over 100 pixels is −0.5 units per pixel, so the height is heightPx × −0.5.
    pic.setScale(0, 50, 400, -50); // y up: the height comes out negative
    EXPECT_NEAR(pic.textHeight("x"), -heightPx / 2, 1e-12);
    // The width of several lines is that of the widest.
    EXPECT_NEAR(pic.textWidth("a\r\nlonger line"), pic.textWidth("longer line"), 1e-12);
    pic.setFontSize(24);
    // Doubling the font size roughly doubles the width; the 400-unit scale over 200 pixels doubles
    // it again.
    EXPECT_GT(pic.textWidth("^^ 100% of surface ^^"), 1.5 * widthPx * 2);
}

TEST_F(PictureAreaTest, DrawingStaysAcrossResizeAndRepaint)
{
    // No scale is set, so the coordinates are pixels.
    pic.boxFilled(10, 10, 20, 20, kRed);
    pic.resize(300, 120); // grows: old drawing kept, new area in the back colour
    EXPECT_EQ(vbAt(pic.image(), 15, 15), kRed);
    EXPECT_EQ(vbAt(pic.image(), 250, 100), kGrey);
    pic.resize(12, 12); // shrinks: the drawing is kept for when it grows again
    (void)pic.grab();
    pic.resize(140, 60);
    EXPECT_EQ(vbAt(pic.image(), 15, 15), kRed);
    // grab renders the widget itself, so this checks what is painted on screen, not just image().
    const QImage shown = pic.grab().toImage();
    EXPECT_EQ(vbAt(shown, 15, 15), kRed);
    EXPECT_EQ(vbAt(shown, 100, 40), kGrey);
}

TEST_F(PictureAreaTest, ClsClearsToTheBackColourAndResetsTheCurrentPoint)
{
    pic.setScale(-1, 5, 2, -5);
    pic.boxFilled(-1, 5, 1, 0, kRed);
    pic.setCurrentX(0.3);
    pic.cls();
    // cls moves the current point to the scale's left and top: −1 and 5.
    EXPECT_EQ(pic.currentX(), -1);
    EXPECT_EQ(pic.currentY(), 5);
    const QImage &img = pic.image();
    // Samples every seventh pixel in each direction.
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            ASSERT_EQ(vbAt(img, x, y), kGrey);
    pic.setBackColor(kBlue); // a new back colour clears as well
    EXPECT_EQ(vbAt(pic.image(), 70, 30), kBlue);
}

TEST_F(PictureAreaTest, MouseEventsReportButtonShiftAndScalePosition)
{
    pic.resize(100, 50);
    // Top 1 and height −1 over 50 pixels: pixel y 10 reads 1 − 10/50 = 0.8.
    pic.setScale(0, 1, 1, -1); // y up
    struct Seen {
        int kind;
        Qt::MouseButtons button;
        Qt::KeyboardModifiers modifiers;
        double x, y;
    };
    std::vector<Seen> seen;
    using Mods = Qt::KeyboardModifiers;
    QObject::connect(&pic, &PictureArea::mouseDown, [&](Qt::MouseButton b, Mods s, double x,
                                                        double y) { seen.push_back({0, b, s, x, y}); });
    QObject::connect(&pic, &PictureArea::mouseMove, [&](Qt::MouseButtons b, Mods s, double x,
                                                        double y) { seen.push_back({1, b, s, x, y}); });
    QObject::connect(&pic, &PictureArea::mouseUp, [&](Qt::MouseButton b, Mods s, double x,
                                                      double y) { seen.push_back({2, b, s, x, y}); });

    // Events go to the picture widget, so the positions are its own pixel coordinates.
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
                    Qt::KeyboardModifiers mods) {
        QMouseEvent ev(type, at, pic.mapToGlobal(at), button, held, mods);
        QCoreApplication::sendEvent(&pic, &ev);
    };
    send(QEvent::MouseButtonPress, {50, 10}, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    // For a move, the button argument is NoButton; the signal reports the held buttons instead.
    send(QEvent::MouseMove, {25, 40}, Qt::NoButton, Qt::LeftButton | Qt::MiddleButton,
         Qt::ControlModifier | Qt::AltModifier);
    // The release names the button let go; x 75 of 100 reads 0.75.
    send(QEvent::MouseButtonRelease, {75, 25}, Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, 0);
    EXPECT_EQ(seen[0].button, Qt::RightButton);
    EXPECT_EQ(seen[0].modifiers, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(seen[0].x, 0.5);
    EXPECT_DOUBLE_EQ(seen[0].y, 0.8);
    EXPECT_EQ(seen[1].button, Qt::LeftButton | Qt::MiddleButton);
    EXPECT_EQ(seen[1].modifiers, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_DOUBLE_EQ(seen[1].y, 0.2);
    EXPECT_EQ(seen[2].kind, 2);
    EXPECT_EQ(seen[2].button, Qt::MiddleButton);
    EXPECT_DOUBLE_EQ(seen[2].x, 0.75);
}

// A look at the histogram's bar picture: bars, separators and the two titles.
TEST_F(PictureAreaTest, ScreenshotOfBarsAndText)
{
    const double fractions[7] = {0.02, 0.1, 0.35, 0.25, 0.15, 0.08, 0.05};
    pic.resize(420, 220);
    pic.setScale(0, 0, 1, 1);
    pic.setDrawWidth(1);
    pic.setCompositionMode(QPainter::CompositionMode_SourceOver);
    pic.setDrawStyle(0);
    pic.setFillStyle(0);
    // Clears to the grey back colour, so the shot shows only what follows.
    pic.cls();
    for (int k = 0; k < 7; ++k) {
        pic.setFillColor(kBandColors[k]);
        pic.box(barLeft(k), 1, barX(k), 1 - fractions[k], k == 6 ? kWhite : kBandColors[k]);
    }
    pic.setForeColor(kBlack);
    pic.setFillColor(kBlack);
    pic.setFontName("Arial");
    pic.setFontSize(7);
    const QString t1 = "^^ 100% of surface ^^";
    // th is the 7-point title's height in scale units; the later rows are placed in multiples of
    // it.
    const double th = pic.textHeight(t1);
    // Centres the title by starting half its width left of the middle.
    pic.setCurrentX(0.5 - pic.textWidth(t1) / 2);
    pic.setCurrentY(0);
    pic.print(t1);
    for (int k = 0; k < 6; ++k)
        pic.line(barX(k), 1, barX(k), (k == 2 || k == 3) ? 2.4 * th : 0, kBlack);
    pic.setForeColor(kWhite);
    pic.setFontSize(10);
    const QString t2 = "POI PErange yPlus area averages";
    pic.setCurrentX(0.5 - pic.textWidth(t2) / 2);
    pic.setCurrentY(1.05 * th);
    pic.print(t2);
    const char *averages[7] = {"0.412", "3.1", "17.26", "42.9", "88.04", "215.7", "1003"};
    for (int k = 0; k < 7; ++k) {
        const QString s = averages[k];
        // barX(0)/2 is half a band width, so barX(k) minus it is band k's centre; half the text
        // width more centres the number on it.
        pic.setCurrentX(barX(k) - barX(0) / 2 - pic.textWidth(s) / 2);
        pic.setCurrentY(2.4 * th);
        pic.print(s);
    }
    // The shot folder comes from the KORVANE_SHOTS macro set at build time.
    const QString folder = QStringLiteral(KORVANE_SHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QPixmap shot = pic.grab();
    // grab renders at the widget's size, 420 pixels wide.
    EXPECT_EQ(shot.width(), 420);
    EXPECT_TRUE(shot.save(folder + "/picture_area_bars.png"));
}
