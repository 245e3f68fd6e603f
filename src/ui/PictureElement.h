#pragma once
#include <cmath>
// Something drawn over a picture area without being part of its drawing: a label, a line or a
// shape. Elements keep their place in the area's pixels and convert through the area's current
// scale whenever a position or size is read or set, so a new scale does not move them on the
// screen. The area paints them over its retained image on every repaint, in creation order (the
// last on top), and never into the image: moving one repaints only where it was and where it goes.
//
// An element belongs to the area it is made with for its whole life (the area is its QObject
// parent and deletes it). Positions given in scale units must be finite numbers; anything else is
// refused: the setter returns false and changes nothing.
#include <QObject>
#include <QRect>

#include "ui/ScaleMapping.h"

class QPainter;

namespace korvane::ui {

class PictureArea;

class PictureElement : public QObject {
    Q_OBJECT
public:
    ~PictureElement() override;

    PictureArea *area() const { return area_; }

    // Shown until hidden (as new elements of the designer are).
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    // In front of every other element of the area, or behind all of them.
    void bringToFront();
    void sendToBack();

    // Pixels that paint() may touch, in the area's pixels (empty when nothing would show).
    virtual QRect deviceBounds() const = 0;
    // Paints the element; the painter draws in the area's pixels.
    virtual void paint(QPainter &painter) const = 0;

protected:
    explicit PictureElement(PictureArea *area);

    ScaleMapping mapping() const;
    // Pixels per scale unit do not depend on the sign of the scale: sizes are never negative.
    double toPixelsW(double w) const;
    double toPixelsH(double h) const;
    double fromPixelsW(double px) const;
    double fromPixelsH(double px) const;
    // Places and sizes must be finite numbers; a setter refuses any other and reports false.
    static bool isFinite(double v) { return std::isfinite(v); }

    // Call before a change of place or look; repaint() afterwards repaints the old and new place.
    QRect before() const { return visible_ ? deviceBounds() : QRect(); }
    void repaint(const QRect &before);
    // Pixel rectangle between two edges (rounded, halves to even), kept within reach of the
    // area so that far-off places never give overflowing numbers.
    QRect pixelRect(double left, double top, double right, double bottom) const;

private:
    friend class PictureArea;
    PictureArea *area_;
    bool visible_ = true;
};

} // namespace korvane::ui
