#pragma once
// An element that occupies a box over a picture area (labels and shapes). The box is kept in the
// area's pixels and read and set in its scale units; a negative size is taken as 0.
#include <QRectF>

#include "ui/PictureElement.h"

namespace korvane::ui {

class PictureBoxElement : public PictureElement {
    Q_OBJECT
public:
    double left() const;
    double top() const;
    double width() const;
    double height() const;
    bool setLeft(double left);
    bool setTop(double top);
    bool setWidth(double width);
    bool setHeight(double height);
    bool move(double left, double top, double width, double height);
    // The same box in the area's pixels (as the designer sizes elements).
    QRectF pixelGeometry() const { return {left_, top_, width_, height_}; }
    bool setPixelGeometry(const QRectF &rect);

protected:
    explicit PictureBoxElement(PictureArea *area) : PictureElement(area) {}

    double left_ = 0, top_ = 0, width_ = 0, height_ = 0; // pixels
};

} // namespace korvane::ui
