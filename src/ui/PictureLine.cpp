/*
 * Keeps a line's two end points in the area's pixels and converts them through the area's scale
 * mapping on every get and set, so X1..Y2 read back in whatever scale is current. Each setter
 * turns away non-finite input, takes before() ahead of the change and passes it to repaint
 * afterwards. deviceBounds and paint share visiblePart, so the bounds cover the same clipped
 * segment that is drawn.
 */
#include "ui/PictureLine.h"

#include <QPainter>
#include <cmath>
#include <stdexcept>

#include "ui/LineClip.h"
#include "ui/PictureArea.h"
#include "ui/VbColor.h"

namespace korvane::ui {

namespace {

// The visible part of the line, with end points rounded to pixels; false when none shows.
bool visiblePart(const ScaleMapping &m, double x1, double y1, double x2, double y2, int width,
                 QLine &out)
{
    // The clip box reaches width + 2 pixels past each edge so that a wide pen's end just outside
    // the area still paints; for width 3 on a 100 by 50 area it runs from -5 to 105 across and -5
    // to 55 down. Clipping before rounding also keeps very large coordinates out of the int
    // conversion below.
    const double margin = width + 2.0;
    Segment s{x1, y1, x2, y2};
    if (!clipSegment(s, -margin, -margin, m.pixelWidth + margin, m.pixelHeight + margin))
        return false;
    out = QLine(static_cast<int>(std::nearbyint(s.x1)), static_cast<int>(std::nearbyint(s.y1)),
                static_cast<int>(std::nearbyint(s.x2)), static_cast<int>(std::nearbyint(s.y2)));
    return true;
}

} // namespace

PictureLine::PictureLine(PictureArea *area) : PictureElement(area), borderColor_(vbWindowText) {}

double PictureLine::x1() const { return mapping().fromPixelX(x1_); }
double PictureLine::y1() const { return mapping().fromPixelY(y1_); }
double PictureLine::x2() const { return mapping().fromPixelX(x2_); }
double PictureLine::y2() const { return mapping().fromPixelY(y2_); }

bool PictureLine::setX1(double x)
{
    if (!isFinite(x))
        return false;
    const QRect old = before();
    x1_ = mapping().toPixelX(x);
    repaint(old);
    return true;
}

bool PictureLine::setY1(double y)
{
    if (!isFinite(y))
        return false;
    const QRect old = before();
    y1_ = mapping().toPixelY(y);
    repaint(old);
    return true;
}

bool PictureLine::setX2(double x)
{
    if (!isFinite(x))
        return false;
    const QRect old = before();
    x2_ = mapping().toPixelX(x);
    repaint(old);
    return true;
}

bool PictureLine::setY2(double y)
{
    if (!isFinite(y))
        return false;
    const QRect old = before();
    y2_ = mapping().toPixelY(y);
    repaint(old);
    return true;
}

bool PictureLine::setPoints(double x1, double y1, double x2, double y2)
{
    if (!isFinite(x1) || !isFinite(y1) || !isFinite(x2) || !isFinite(y2))
        return false;
    const ScaleMapping m = mapping();
    return setPixelLine(QLineF(m.toPixelX(x1), m.toPixelY(y1), m.toPixelX(x2), m.toPixelY(y2)));
}

bool PictureLine::setPixelLine(const QLineF &line)
{
    if (!isFinite(line.x1() + line.y1() + line.x2() + line.y2()))
        return false;
    const QRect old = before();
    x1_ = line.x1();
    y1_ = line.y1();
    x2_ = line.x2();
    y2_ = line.y2();
    repaint(old);
    return true;
}

void PictureLine::setBorderColor(int32_t color)
{
    // An unchanged colour returns early without a repaint, whereas the composition mode setter
    // repaints on every call.
    if (color == borderColor_)
        return;
    const QRect old = before();
    borderColor_ = color;
    repaint(old);
}

bool PictureLine::setBorderWidth(int px)
{
    if (px < 1 || px > 8192)
        return false;
    const QRect old = before();
    borderWidth_ = px;
    repaint(old);
    return true;
}

bool PictureLine::setBorderStyle(int style)
{
    if (style < 0 || style > 5)
        return false;
    const QRect old = before();
    borderStyle_ = style;
    repaint(old);
    return true;
}

void PictureLine::setCompositionMode(QPainter::CompositionMode mode)
{
    const QRect old = before();
    compositionMode_ = mode;
    repaint(old);
}

QRect PictureLine::deviceBounds() const
{
    QLine l;
    if (borderStyle_ == 0 || !visiblePart(mapping(), x1_, y1_, x2_, y2_, borderWidth_, l))
        return {};
    // Half the pen width plus two pixels covers the pen's spread and round caps beyond the end
    // points; width 5 pads each side by 4.
    const int pad = borderWidth_ / 2 + 2;
    return QRect(l.p1(), l.p2()).normalized().adjusted(-pad, -pad, pad, pad);
}

void PictureLine::paint(QPainter &p) const
{
    QLine l;
    if (borderStyle_ == 0 || !visiblePart(mapping(), x1_, y1_, x2_, y2_, borderWidth_, l))
        return;
    p.setCompositionMode(compositionMode_);
    QPen pen(fromVbColor(borderColor_));
    pen.setWidth(borderWidth_);
    // A one-pixel line covers both end points; wider ones end round.
    pen.setCapStyle(borderWidth_ > 1 ? Qt::RoundCap : Qt::SquareCap);
    // Dash patterns apply only to one-pixel lines, and wider pens keep the solid style the pen was
    // built with. Style 0 never reaches this table because it returned above.
    if (borderWidth_ == 1) {
        static const Qt::PenStyle broken[] = {Qt::SolidLine, Qt::SolidLine, Qt::DashLine,
                                              Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
        pen.setStyle(broken[borderStyle_]);
    }
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLine(l);
}

} // namespace korvane::ui
