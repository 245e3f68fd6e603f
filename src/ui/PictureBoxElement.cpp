#include "ui/PictureBoxElement.h"

#include <algorithm>

namespace korvane::ui {

double PictureBoxElement::left() const { return mapping().fromPixelX(left_); }
double PictureBoxElement::top() const { return mapping().fromPixelY(top_); }
double PictureBoxElement::width() const { return fromPixelsW(width_); }
double PictureBoxElement::height() const { return fromPixelsH(height_); }

void PictureBoxElement::setLeft(double left)
{
    checkFinite(left, "left");
    const QRect old = before();
    left_ = mapping().toPixelX(left);
    repaint(old);
}

void PictureBoxElement::setTop(double top)
{
    checkFinite(top, "top");
    const QRect old = before();
    top_ = mapping().toPixelY(top);
    repaint(old);
}

void PictureBoxElement::setWidth(double width)
{
    checkFinite(width, "width");
    const QRect old = before();
    width_ = std::max(0.0, toPixelsW(width));
    repaint(old);
}

void PictureBoxElement::setHeight(double height)
{
    checkFinite(height, "height");
    const QRect old = before();
    height_ = std::max(0.0, toPixelsH(height));
    repaint(old);
}

void PictureBoxElement::move(double left, double top, double width, double height)
{
    checkFinite(left, "left");
    checkFinite(top, "top");
    checkFinite(width, "width");
    checkFinite(height, "height");
    const ScaleMapping m = mapping();
    setPixelGeometry(QRectF(m.toPixelX(left), m.toPixelY(top), std::max(0.0, toPixelsW(width)),
                            std::max(0.0, toPixelsH(height))));
}

void PictureBoxElement::setPixelGeometry(const QRectF &rect)
{
    checkFinite(rect.x() + rect.y() + rect.width() + rect.height(), "geometry");
    const QRect old = before();
    left_ = rect.x();
    top_ = rect.y();
    width_ = std::max(0.0, rect.width());
    height_ = std::max(0.0, rect.height());
    repaint(old);
}

} // namespace korvane::ui
