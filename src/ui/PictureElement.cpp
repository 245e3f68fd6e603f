/*
 * Implements the element base: joining the area's list on construction and leaving it on
 * destruction, visibility and stacking changes, and size conversion between scale units and
 * pixels. It also builds the clamped pixel rectangle that subclasses use for their bounds. Each
 * change hands the old bounds and the new ones to the area through repaint().
 */
#include "ui/PictureElement.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "ui/PictureArea.h"

namespace korvane::ui {

namespace {

// Edges further off the area than this are pulled in to it; nothing of them could show.
constexpr double kReach = 4096.0;

} // namespace

PictureElement::PictureElement(PictureArea *area) : QObject(area), area_(area)
{
    // The area serves as QObject parent and for every conversion, so a null one is refused by
    // throwing before any list is touched.
    if (!area)
        throw std::invalid_argument("an element needs a picture area");
    area_->addElement(this);
}

PictureElement::~PictureElement()
{
    if (area_)
        area_->removeElement(this);
}

void PictureElement::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    const QRect old = before();
    visible_ = visible;
    repaint(old);
}

void PictureElement::bringToFront()
{
    if (area_)
        area_->restackElement(this, true);
    // Only the stacking order changed, not the place, so the current bounds are enough; the area
    // skips the empty old rectangle.
    repaint(QRect());
}

void PictureElement::sendToBack()
{
    if (area_)
        area_->restackElement(this, false);
    repaint(QRect());
}

ScaleMapping PictureElement::mapping() const { return area_ ? area_->mapping() : ScaleMapping{}; }

double PictureElement::toPixelsW(double w) const
{
    const ScaleMapping m = mapping();
    // Divides by the absolute scale: with 800 pixels across a scale width of -400, 10 units are 20
    // pixels.
    return w * m.pixelWidth / std::abs(m.scaleWidth);
}

double PictureElement::toPixelsH(double h) const
{
    const ScaleMapping m = mapping();
    return h * m.pixelHeight / std::abs(m.scaleHeight);
}

double PictureElement::fromPixelsW(double px) const
{
    const ScaleMapping m = mapping();
    return px * std::abs(m.scaleWidth) / m.pixelWidth;
}

double PictureElement::fromPixelsH(double px) const
{
    const ScaleMapping m = mapping();
    return px * std::abs(m.scaleHeight) / m.pixelHeight;
}

void PictureElement::repaint(const QRect &old)
{
    if (area_)
        area_->elementChanged(old, before());
}

QRect PictureElement::pixelRect(double left, double top, double right, double bottom) const
{
    const ScaleMapping m = mapping();
    auto edge = [](double v, double size) {
        // Rounds in the current rounding mode (by default to nearest, halves to even), then clamps
        // to [-4096, size + 4096] so the int cast cannot overflow; e.g. 1e12 on a 300-pixel area
        // becomes 4396.
        return static_cast<int>(std::clamp(std::nearbyint(v), -kReach, size + kReach));
    };
    const int l = edge(std::min(left, right), m.pixelWidth);
    const int r = edge(std::max(left, right), m.pixelWidth);
    const int t = edge(std::min(top, bottom), m.pixelHeight);
    const int b = edge(std::max(top, bottom), m.pixelHeight);
    return QRect(l, t, r - l, b - t);
}

} // namespace korvane::ui
