// Labels, lines and shapes over a picture area: places through scale changes, painting over
// the retained drawing (the ANDing composition included), label sizes and the mouse over labels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "ui/PictureArea.h"
#include "ui/PictureLabel.h"
#include "ui/PictureLine.h"
#include "ui/PictureShape.h"
#include "ui/VbColor.h"

using korvane::ui::PictureArea;
using korvane::ui::PictureLabel;
using korvane::ui::PictureLine;
using korvane::ui::PictureShape;
using korvane::ui::toVbColor;
using korvane::ui::vbRgb;

namespace {

constexpr int32_t kGrey = vbRgb(222, 222, 222);
constexpr int32_t kBlack = vbRgb(0, 0, 0);
constexpr int32_t kWhite = vbRgb(255, 255, 255);
constexpr int32_t kYellow = vbRgb(255, 255, 0);
constexpr int32_t kBlue = vbRgb(0, 0, 255);
constexpr int32_t kGreen = vbRgb(0, 192, 0);
constexpr int32_t kRed = vbRgb(255, 0, 0);

int32_t at(const QImage &img, int x, int y) { return toVbColor(img.pixelColor(x, y)); }

class PictureElementsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pic.resize(200, 100);
        pic.setBackColor(kGrey);
    }
    void sendMouse(QEvent::Type type, QPointF pixel, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent ev(type, pixel, pic.mapToGlobal(pixel), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&pic, &ev);
    }
    PictureArea pic;
};

} // namespace

// Elements keep their pixels: a new scale changes what their numbers read, never where they are.
TEST_F(PictureElementsTest, PlacesStayOnScreenThroughAScaleChange)
{
    pic.setScale(0, 0, 1000, 500); // 5 units a pixel both ways
    PictureLabel label(&pic);
    PictureShape shape(&pic, PictureShape::Circle);
    PictureLine line(&pic);
    label.move(100, 50, 200, 100);
    shape.move(500, 250, 60, 60);
    line.setPoints(0, 400, 900, 25);
    EXPECT_EQ(label.pixelGeometry(), QRectF(20, 10, 40, 20));
    EXPECT_EQ(shape.pixelGeometry(), QRectF(100, 50, 12, 12));
    EXPECT_EQ(line.pixelLine(), QLineF(0, 80, 180, 5));
    const QImage before = pic.grabComposite();

    // y up and 10 units a pixel, as a plot of values sets it.
    pic.setScale(-100, 1000, 2000, -1000);
    EXPECT_DOUBLE_EQ(label.left(), 100);
    EXPECT_DOUBLE_EQ(label.top(), 900);
    EXPECT_DOUBLE_EQ(label.width(), 400); // sizes read as magnitudes
    EXPECT_DOUBLE_EQ(label.height(), 200);
    EXPECT_DOUBLE_EQ(shape.left(), 900);
    EXPECT_DOUBLE_EQ(shape.width(), 120);
    EXPECT_DOUBLE_EQ(line.x2(), 1700);
    EXPECT_DOUBLE_EQ(line.y2(), 950);
    EXPECT_EQ(pic.grabComposite(), before);
    pic.resize(300, 150); // a larger area does not move them either
    EXPECT_EQ(label.pixelGeometry(), QRectF(20, 10, 40, 20));

    // Values set in the new scale read back as set, centring as the readout does it.
    pic.setScale(1234.5, 7.25, 321.75, -0.5);
    shape.setWidth(3.5);
    shape.setLeft(1300.125 - shape.width() / 2);
    shape.setTop(7.0);
    EXPECT_NEAR(shape.left() + shape.width() / 2, 1300.125, 1e-9);
    EXPECT_NEAR(shape.top(), 7.0, 1e-12);
    line.setY1(6.9);
    line.setX2(1555.5);
    EXPECT_NEAR(line.y1(), 6.9, 1e-12);
    EXPECT_NEAR(line.x2(), 1555.5, 1e-9);
    shape.setHeight(-3); // a negative size is none
    EXPECT_EQ(shape.height(), 0);
    EXPECT_FALSE(label.setLeft(std::nan("")));
    EXPECT_FALSE(line.setX1(INFINITY));
    EXPECT_NEAR(line.x1(), 1234.5, 1e-9);
}

// RasterOp_SourceAndDestination: the shade's colour ANDed with the drawing under it; the
// drawing itself is untouched.
TEST_F(PictureElementsTest, MaskPenShadeDarkensTheDrawingUnderIt)
{
    pic.setScale(0, 0, 200, 100);
    pic.boxFilled(0, 0, 50, 100, kBlue);
    pic.boxFilled(50, 0, 100, 100, kWhite);
    pic.boxFilled(100, 0, 150, 100, kGreen);
    const QImage drawing = pic.image().copy(0, 0, 200, 100);

    PictureShape shade(&pic);
    shade.setBackColor(kYellow);
    shade.setBackStyle(1);
    shade.setFillColor(kYellow);
    shade.setFillStyle(0);
    shade.setBorderColor(kYellow);
    shade.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    shade.move(20, -10, 300, 200); // reaches beyond the picture
    QImage shown = pic.grabComposite();
    EXPECT_EQ(at(shown, 10, 50), kBlue);             // left of the shade
    EXPECT_EQ(at(shown, 30, 50), kBlack);            // blue AND yellow
    EXPECT_EQ(at(shown, 75, 50), kYellow);           // white AND yellow
    EXPECT_EQ(at(shown, 125, 50), kGreen);           // green is inside yellow
    EXPECT_EQ(at(shown, 175, 50), vbRgb(222, 222, 0)); // the grey back colour
    EXPECT_EQ(pic.image().copy(0, 0, 200, 100), drawing);

    shade.setCompositionMode(QPainter::CompositionMode_SourceOver);
    shown = pic.grabComposite();
    EXPECT_EQ(at(shown, 30, 50), kYellow);
    EXPECT_EQ(at(shown, 125, 50), kYellow);

    // The white dot: a white circle with a coloured border, inside its box only.
    PictureShape dot(&pic, PictureShape::Circle);
    dot.setFillColor(kWhite);
    dot.setFillStyle(0);
    dot.setBorderColor(kRed);
    dot.setBorderWidth(2);
    dot.move(5, 40, 20, 12); // a circle as high as the box, centred in it
    shown = pic.grabComposite();
    EXPECT_EQ(at(shown, 15, 46), kWhite);
    EXPECT_EQ(at(shown, 15, 41), kRed);
    EXPECT_EQ(at(shown, 6, 46), kBlue);   // beside the circle, inside the box
    EXPECT_EQ(at(shown, 15, 53), kBlue);
}

TEST_F(PictureElementsTest, LabelSizesToItsCaptionAndPaintsIt)
{
    pic.setScale(0, 0, 400, 100); // 2 units a pixel across, 1 down
    PictureLabel label(&pic);
    label.setFontName("Arial");
    label.setFontSize(8.25);
    label.setFontBold(true);
    label.setForeColor(kWhite);
    label.setBackColor(kBlack);
    label.move(20, 10, 50, 7);
    label.setCaption("1234"); // without AutoSize the box stays
    EXPECT_DOUBLE_EQ(label.width(), 50);

    label.setAutoSize(true);
    QFont f("Liberation Sans");
    f.setPointSizeF(8.25);
    f.setBold(true);
    const QFontMetricsF fm(f, &pic);
    EXPECT_EQ(label.pixelGeometry().width(), std::ceil(fm.horizontalAdvance("1234")));
    EXPECT_EQ(label.pixelGeometry().height(), std::ceil(fm.height()));
    EXPECT_DOUBLE_EQ(label.width(), 2 * std::ceil(fm.horizontalAdvance("1234")));
    label.setCaption("1234567890");
    EXPECT_EQ(label.pixelGeometry().width(), std::ceil(fm.horizontalAdvance("1234567890")));
    EXPECT_DOUBLE_EQ(label.left(), 20); // it grows to the right
    label.setCaption("12\r\n34");
    EXPECT_EQ(label.pixelGeometry().height(), std::ceil(2 * fm.height()));
    label.setFontSize(16);
    EXPECT_GT(label.pixelGeometry().height(), 2 * fm.height() + 10);

    // Opaque back colour over the box, the text in it, nothing outside it.
    label.setFontSize(8.25);
    label.setCaption("8888");
    const QRect box = label.deviceBounds();
    const QImage shown = pic.grabComposite();
    int text = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const int32_t c = at(shown, x, y);
            if (!box.contains(x, y))
                ASSERT_EQ(c, kGrey) << x << "," << y;
            else if (c != kBlack)
                ++text;
        }
    EXPECT_GT(text, 20);
    EXPECT_EQ(at(shown, box.left(), box.top()), kBlack);
    label.setBackStyle(0); // transparent: the picture shows around the text
    EXPECT_EQ(at(pic.grabComposite(), box.left(), box.top()), kGrey);
}

TEST_F(PictureElementsTest, HiddenElementsLeaveThePictureAsDrawnAndStackInOrder)
{
    pic.setScale(0, 0, 200, 100);
    pic.boxFilled(0, 0, 100, 100, kBlue);
    const QImage drawing = pic.grabComposite();
    auto red = std::make_unique<PictureShape>(&pic);
    PictureShape green(&pic);
    PictureLine line(&pic);
    for (PictureShape *s : {red.get(), &green}) {
        s->setFillStyle(0);
        s->setBorderStyle(0);
    }
    red->setFillColor(kRed);
    green.setFillColor(kGreen);
    red->move(40, 20, 40, 40);
    green.move(60, 40, 40, 40);
    line.setBorderColor(kYellow);
    line.setBorderWidth(3);
    line.setPoints(0, 90, 199, 90);

    QImage shown = pic.grabComposite();
    EXPECT_EQ(at(shown, 70, 50), kGreen); // made later, so on top
    EXPECT_EQ(at(shown, 150, 90), kYellow);
    red->bringToFront();
    EXPECT_EQ(at(pic.grabComposite(), 70, 50), kRed);
    red->sendToBack();
    EXPECT_EQ(at(pic.grabComposite(), 70, 50), kGreen);

    for (auto *e : {static_cast<korvane::ui::PictureElement *>(red.get()),
                    static_cast<korvane::ui::PictureElement *>(&green),
                    static_cast<korvane::ui::PictureElement *>(&line)})
        e->setVisible(false);
    EXPECT_EQ(pic.grabComposite(), drawing);
    green.setVisible(true);
    shown = pic.grabComposite();
    EXPECT_EQ(at(shown, 50, 30), kBlue);
    EXPECT_EQ(at(shown, 70, 50), kGreen);
    red->setVisible(true);
    red.reset(); // a deleted element leaves the area
    EXPECT_EQ(at(pic.grabComposite(), 50, 30), kBlue);
    pic.cls(); // clearing the picture keeps the elements
    EXPECT_EQ(at(pic.grabComposite(), 70, 50), kGreen);
}

// The mouse over a shown label goes to the label, in twips from its corner, which convert back
// to the picture's scale; elsewhere, or while a press on the picture holds, to the picture.
TEST_F(PictureElementsTest, MouseOverALabelReachesItInTwipsThatConvertToTheScale)
{
    pic.setScale(1000, 50, 2000, -100); // 10 iterations a pixel; y up
    PictureLabel label(&pic);
    label.move(1400, 30, 400, 20); // pixels 40..80 across, 20..40 down
    struct Move {
        char who;
        Qt::MouseButtons button;
        double x, y;
    };
    std::vector<Move> moves;
    int clicks = 0;
    QObject::connect(&label, &PictureLabel::mouseMove,
                     [&](Qt::MouseButtons b, Qt::KeyboardModifiers, double x, double y) {
                         moves.push_back({'L', b, x, y});
                     });
    QObject::connect(&pic, &PictureArea::mouseMove,
                     [&](Qt::MouseButtons b, Qt::KeyboardModifiers, double x, double y) {
                         moves.push_back({'P', b, x, y});
                     });
    QObject::connect(&label, &PictureLabel::click, [&] { ++clicks; });

    sendMouse(QEvent::MouseMove, {52, 26}, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].who, 'L');
    EXPECT_DOUBLE_EQ(moves[0].x, 12 * 15.0); // 96 DPI: 15 twips a pixel
    EXPECT_DOUBLE_EQ(moves[0].y, 6 * 15.0);
    const QPointF inScale = label.toAreaScale(moves[0].x, moves[0].y);
    EXPECT_DOUBLE_EQ(inScale.x(), 1520);
    EXPECT_DOUBLE_EQ(inScale.y(), 24);
    // As a window forwards it: X' = Left + X * ScaleWidth / Width in twips.
    const double widthTwips = pic.width() * 15.0;
    EXPECT_DOUBLE_EQ(label.left() + moves[0].x * pic.scaleWidth() / widthTwips, 1520);

    sendMouse(QEvent::MouseMove, {90, 26}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(moves.back().who, 'P');
    EXPECT_DOUBLE_EQ(moves.back().x, 1900);
    label.setVisible(false);
    sendMouse(QEvent::MouseMove, {52, 26}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(moves.back().who, 'P');
    label.setVisible(true);

    // A drag that starts on the picture stays with the picture over the label.
    sendMouse(QEvent::MouseButtonPress, {10, 26}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, {52, 26}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(moves.back().who, 'P');
    EXPECT_EQ(moves.back().button, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, {52, 26}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 0);

    // A press on the label: its moves follow it off the label, and a release on it clicks.
    sendMouse(QEvent::MouseButtonPress, {45, 25}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, {120, 60}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(moves.back().who, 'L');
    EXPECT_DOUBLE_EQ(moves.back().x, 80 * 15.0);
    sendMouse(QEvent::MouseButtonRelease, {120, 60}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 0); // released off the label
    sendMouse(QEvent::MouseButtonPress, {45, 25}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, {46, 25}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
}

// Moving an element repaints where it was and where it goes, not the whole picture.
TEST_F(PictureElementsTest, MovingAnElementRepaintsOnlyItsOldAndNewPlace)
{
    struct PaintSpy : QObject {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } spy;
    pic.resize(400, 300);
    pic.setScale(0, 0, 400, 300);
    pic.line(0, 0, 400, 300, kBlue);
    PictureShape dot(&pic, PictureShape::Circle);
    dot.move(100, 100, 12, 12);
    pic.show();
    QCoreApplication::processEvents();
    pic.installEventFilter(&spy);

    dot.move(300, 200, 12, 12);
    QCoreApplication::processEvents();
    pic.removeEventFilter(&spy);
    EXPECT_TRUE(spy.painted.contains(QRect(100, 100, 12, 12)));
    EXPECT_TRUE(spy.painted.contains(QRect(300, 200, 12, 12)));
    qint64 area = 0;
    for (const QRect &r : spy.painted)
        area += qint64(r.width()) * r.height();
    EXPECT_LT(area, 400 * 300 / 20);
}

// A look at a plot with its readout: curves in the image, the window box, the white dot, value
// and iteration labels and a mask-pen shade as elements over it.
TEST_F(PictureElementsTest, ScreenshotOfAPlotWithItsReadout)
{
    const int32_t bands[6] = {vbRgb(0, 192, 0),   vbRgb(0, 192, 192), vbRgb(0, 0, 255),
                              vbRgb(255, 128, 255), vbRgb(255, 0, 0), kBlack};
    pic.resize(640, 300);
    pic.setBackColor(vbRgb(222, 235, 222));
    pic.setScale(0, -0.12, 1100, 0.72); // iterations across, values flipped (y = 1 - v)
    auto value = [](int i) { return 1 - (0.8 * std::exp(-i / 180.0) + 0.05 * std::sin(i / 7.0)); };
    auto trend = [](int i) { return 1 - 0.8 * std::exp(-i / 180.0); };
    pic.setDrawWidth(1);
    pic.line(100, 1 - value(100), 100, 1 - value(100), kYellow);
    for (int i = 100; i <= 1000; ++i)
        pic.lineTo(i, 1 - value(i), kYellow);
    pic.setDrawWidth(3);
    pic.line(100, 1 - trend(100), 100, 1 - trend(100));
    for (int i = 100; i <= 1000; ++i)
        pic.lineTo(i, 1 - trend(i), bands[std::clamp(4 - i / 200, 0, 4)]);

    const int it = 640, L = 100;
    const double hi = trend(it), lo = trend(it - L);
    auto vline = [&](double x, int32_t c) {
        auto *l = new PictureLine(&pic);
        l->setPoints(x, pic.scaleTop(), x, pic.scaleTop() + pic.scaleHeight());
        l->setBorderColor(c);
        return l;
    };
    auto hline = [&](double y, int32_t c) {
        auto *l = new PictureLine(&pic);
        l->setPoints(pic.scaleLeft(), y, pic.scaleLeft() + pic.scaleWidth(), y);
        l->setBorderColor(c);
        return l;
    };
    vline(it - L, bands[1]);
    vline(it, bands[1]);
    hline(1 - hi, bands[1]);
    hline(1 - lo, bands[1]);
    auto label = [&](const QString &text, bool dark) {
        auto *l = new PictureLabel(&pic);
        l->setFontName("Arial");
        l->setFontSize(8.25);
        l->setFontBold(true);
        l->setForeColor(dark ? kWhite : kBlack);
        l->setBackColor(dark ? kBlack : kWhite);
        l->setAutoSize(true);
        l->setCaption(text);
        return l;
    };
    PictureLabel *minI = label("-100i", true);
    minI->setLeft(it - L - minI->width() / 2);
    minI->setTop(pic.scaleTop());
    PictureLabel *maxI = label(QString::number(it), false);
    maxI->setLeft(it - maxI->width() / 2);
    maxI->setTop(pic.scaleTop() + pic.scaleHeight() - maxI->height());
    PictureLabel *maxV = label(QString::number(hi, 'g', 4) + "+1.2%", false);
    maxV->setLeft(pic.scaleLeft());
    maxV->setTop(1 - hi - maxV->height() / 2);
    PictureLabel *minV = label(QString::number(lo, 'g', 4), true);
    minV->setLeft(pic.scaleLeft() + pic.scaleWidth() - minV->width());
    minV->setTop(1 - lo - minV->height() / 2);
    PictureLabel *sentence = label(" At WHITE dot Cd = 0.9436 within a 1.2% range at iteration 640 ", false);
    sentence->setAlignment(PictureLabel::AlignCenter);
    sentence->setLeft(pic.scaleLeft() + pic.scaleWidth() / 2 - sentence->width() / 2);
    sentence->setTop(pic.scaleTop() + maxI->height());
    for (int b = 0; b < 5; ++b) {
        auto *dot = new PictureShape(&pic, PictureShape::Circle);
        dot->setFillStyle(0);
        dot->setFillColor(bands[b]);
        dot->setBorderColor(bands[b]);
        dot->setPixelGeometry(QRectF(0, 0, 12, 12));
        const int f = 1000 - 200 * b;
        dot->setLeft(f - dot->width() / 2);
        dot->setTop(1 - trend(f) - dot->height() / 2);
    }
    auto *wDot = new PictureShape(&pic, PictureShape::Circle);
    wDot->setFillStyle(0);
    wDot->setFillColor(kWhite);
    wDot->setBorderColor(bands[1]);
    wDot->setPixelGeometry(QRectF(0, 0, 12, 12));
    wDot->setLeft(it - wDot->width() / 2);
    wDot->setTop(1 - trend(it) - wDot->height() / 2);
    auto *shade = new PictureShape(&pic); // a left drag from 250 on
    shade->setBackStyle(1);
    shade->setBackColor(kYellow);
    shade->setFillStyle(0);
    shade->setFillColor(kYellow);
    shade->setBorderColor(kYellow);
    shade->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    shade->move(250 - 2 * 1100, pic.scaleTop(), 2 * 1100, pic.scaleHeight());

    const QString folder = QStringLiteral(KORVANE_SHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage composite = pic.grabComposite();
    const QImage grabbed = pic.grab().toImage();
    EXPECT_EQ(at(grabbed, 20, 150), at(composite, 20, 150)); // the shade, painted by the widget
    EXPECT_EQ(at(composite, 20, 150), vbRgb(222, 235, 0));
    EXPECT_TRUE(grabbed.save(folder + "/picture_elements.png"));
}
