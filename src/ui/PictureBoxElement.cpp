/*
 * Reads and sets the element's box in the area's scale units while keeping it stored in pixels.
 * Each getter converts the stored pixel value through the area's current mapping, and each setter
 * converts back, refuses non-finite input and clamps a negative size to 0. Every setter takes
 * before() first and calls repaint() last, so the area repaints both the old place and the new
 * one.
 */
#include "ui/PictureBoxElement.h"

#include <algorithm>

namespace korvane::ui {

// Position goes through the mapping's origin and sign, while size uses the unsigned pixels per
// unit, so width and height never come out negative.
double PictureBoxElement::left() const { return mapping().fromPixelX(left_); }
double PictureBoxElement::top() const { return mapping().fromPixelY(top_); }
double PictureBoxElement::width() const { return fromPixelsW(width_); }
double PictureBoxElement::height() const { return fromPixelsH(height_); }

bool PictureBoxElement::setLeft(double left)
{
    if (!isFinite(left))
        return false;
    const QRect old = before();
    left_ = mapping().toPixelX(left);
    repaint(old);
    return true;
}

bool PictureBoxElement::setTop(double top)
{
    if (!isFinite(top))
        return false;
    const QRect old = before();
    top_ = mapping().toPixelY(top);
    repaint(old);
    return true;
}

bool PictureBoxElement::setWidth(double width)
{
    if (!isFinite(width))
        return false;
    const QRect old = before();
    width_ = std::max(0.0, toPixelsW(width));
    repaint(old);
    return true;
}

bool PictureBoxElement::setHeight(double height)
{
    if (!isFinite(height))
        return false;
    const QRect old = before();
    height_ = std::max(0.0, toPixelsH(height));
    repaint(old);
    return true;
}

bool PictureBoxElement::move(double left, double top, double width, double height)
{
    if (!isFinite(left) || !isFinite(top) || !isFinite(width) || !isFinite(height))
        return false;
    const ScaleMapping m = mapping();
    return setPixelGeometry(QRectF(m.toPixelX(left), m.toPixelY(top),
                                   std::max(0.0, toPixelsW(width)), std::max(0.0, toPixelsH(height))));
}

bool PictureBoxElement::setPixelGeometry(const QRectF &rect)
{
    // One test on the sum catches any NaN or infinity among the four values, because either makes
    // the sum non-finite.
    if (!isFinite(rect.x() + rect.y() + rect.width() + rect.height()))
        return false;
    const QRect old = before();
    left_ = rect.x();
    top_ = rect.y();
    width_ = std::max(0.0, rect.width());
    height_ = std::max(0.0, rect.height());
    repaint(old);
    return true;
}

} // namespace korvane::ui
