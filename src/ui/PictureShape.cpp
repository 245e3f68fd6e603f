/*
 * Paints one of six shape kinds inside a box built from the element's left, top, width and height,
 * with the square kinds shrunk to a centred square. Each setter range-checks its input, takes
 * before() ahead of the change and passes it to repaint. Rectangles and squares are painted as
 * separate filled strips, and the other kinds as paths that are antialiased only under SourceOver.
 * deviceBounds and paint both use box(), so an empty box paints nothing and reports no bounds.
 */
#include "ui/PictureShape.h"

#include <QPainter>
#include <algorithm>
#include <stdexcept>

#include "ui/PictureArea.h"
#include "ui/VbColor.h"

namespace korvane::ui {

PictureShape::PictureShape(PictureArea *area, Kind kind)
    : PictureBoxElement(area), kind_(kind), borderColor_(vbWindowText), backColor_(vbWindowBackground)
{
}

bool PictureShape::setShape(Kind kind)
{
    // A Kind cast from an out-of-range integer is refused here instead of being stored.
    if (kind < Rectangle || kind > RoundedSquare)
        return false;
    const QRect old = before();
    kind_ = kind;
    repaint(old);
    return true;
}



void PictureShape::setBorderColor(int32_t color)
{
    if (color == borderColor_)
        return;
    const QRect old = before();
    borderColor_ = color;
    repaint(old);
}

bool PictureShape::setBorderWidth(int px)
{
    if (px < 1 || px > 8192)
        return false;
    const QRect old = before();
    borderWidth_ = px;
    repaint(old);
    return true;
}

bool PictureShape::setBorderStyle(int style)
{
    if (style < 0 || style > 1)
        return false;
    const QRect old = before();
    borderStyle_ = style;
    repaint(old);
    return true;
}

void PictureShape::setFillColor(int32_t color)
{
    if (color == fillColor_)
        return;
    const QRect old = before();
    fillColor_ = color;
    repaint(old);
}

bool PictureShape::setFillStyle(int style)
{
    if (style < 0 || style > 7)
        return false;
    const QRect old = before();
    fillStyle_ = style;
    repaint(old);
    return true;
}

void PictureShape::setBackColor(int32_t color)
{
    if (color == backColor_)
        return;
    const QRect old = before();
    backColor_ = color;
    repaint(old);
}

bool PictureShape::setBackStyle(int style)
{
    if (style < 0 || style > 1)
        return false;
    const QRect old = before();
    backStyle_ = style;
    repaint(old);
    return true;
}

void PictureShape::setCompositionMode(QPainter::CompositionMode mode)
{
    const QRect old = before();
    compositionMode_ = mode;
    repaint(old);
}

QRect PictureShape::box() const
{
    double l = left_, t = top_, w = width_, h = height_;
    if (kind_ == Square || kind_ == Circle || kind_ == RoundedSquare) {
        // A box 100 wide and 60 high at (0, 0) gives side 60, moves left to 20 and leaves top at
        // 0, which makes a 60 by 60 square in the middle.
        const double side = std::min(w, h);
        l += (w - side) / 2;
        t += (h - side) / 2;
        w = h = side;
    }
    return pixelRect(l, t, l + w, t + h);
}

QRect PictureShape::deviceBounds() const
{
    const QRect r = box();
    return r.isEmpty() ? QRect() : r;
}

void PictureShape::paint(QPainter &p) const
{
    const QRect r = box();
    if (r.isEmpty())
        return;
    p.setCompositionMode(compositionMode_);
    const QColor border = fromVbColor(borderColor_);
    const bool hasBorder = borderStyle_ != 0;
    const bool hasBack = backStyle_ == 1;
    const bool hasFill = fillStyle_ != PictureArea::FillTransparent;
    const QBrush fill(fromVbColor(fillColor_), PictureArea::brushStyleForFill(fillStyle_));

    if (kind_ == Rectangle || kind_ == Square) {
        // Border strips that do not overlap, and the inside apart from them, so that every
        // pixel is touched once by each colour in every composition mode.
        QRect inner = r;
        if (hasBorder) {
            // The border is capped at half of each side, rounded up. A 10 by 6 box with width 4
            // gets bw 3, so the top and bottom strips cover all six rows, inner is zero high, and
            // both the side strips and the inside are skipped.
            const int bw = std::min({borderWidth_, (r.width() + 1) / 2, (r.height() + 1) / 2});
            inner = r.adjusted(bw, bw, -bw, -bw);
            p.fillRect(QRect(r.left(), r.top(), r.width(), bw), border);
            p.fillRect(QRect(r.left(), r.bottom() + 1 - bw, r.width(), bw), border);
            if (inner.height() > 0) {
                p.fillRect(QRect(r.left(), inner.top(), bw, inner.height()), border);
                p.fillRect(QRect(inner.right() + 1, inner.top(), bw, inner.height()), border);
            }
        }
        if (inner.width() > 0 && inner.height() > 0) {
            if (hasBack)
                p.fillRect(inner, fromVbColor(backColor_));
            if (hasFill)
                p.fillRect(inner, fill);
        }
        return;
    }

    // Ovals, circles and rounded boxes; smooth edges only where no raster operation mixes them.
    p.setRenderHint(QPainter::Antialiasing,
                   compositionMode_ == QPainter::CompositionMode_SourceOver);
    // Insetting by half a pixel puts the path's edge on the centres of the outermost pixels, so
    // the fill stays within r.
    const QRectF outer = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    // Rounded corners use a quarter of the shorter side, so a 60 by 40 box gets radius 10.
    const double radius = std::min(r.width(), r.height()) / 4.0;
    auto draw = [&](const QRectF &rect) {
        if (kind_ == Oval || kind_ == Circle)
            p.drawEllipse(rect);
        else
            p.drawRoundedRect(rect, radius, radius);
    };
    p.setPen(Qt::NoPen);
    if (hasBack) {
        p.setBrush(fromVbColor(backColor_));
        draw(outer);
    }
    if (hasFill) {
        p.setBrush(fill);
        draw(outer);
    }
    if (hasBorder) {
        // The pen is capped at half the shorter side and the path is inset by half the pen width,
        // so the stroke, which is centred on its path, stays inside the box.
        const double bw = std::min<double>(borderWidth_, std::min(r.width(), r.height()) / 2.0);
        QPen pen(border);
        pen.setWidthF(bw);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        draw(QRectF(r).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2));
    }
    // Antialiasing is switched off again so that the hint set above does not carry over to
    // whatever the same painter draws next.
    p.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace korvane::ui
