#pragma once
// A straight line over a picture area (see PictureElement.h), between (X1, Y1) and (X2, Y2) in
// the area's scale units, BorderWidth pixels wide.
#include <QLineF>
#include <QPainter>
#include <cstdint>

#include "ui/PictureElement.h"

namespace korvane::ui {

class PictureLine : public PictureElement {
    Q_OBJECT
public:
    explicit PictureLine(PictureArea *area);

    double x1() const;
    double y1() const;
    double x2() const;
    double y2() const;
    bool setX1(double x);
    bool setY1(double y);
    bool setX2(double x);
    bool setY2(double y);
    bool setPoints(double x1, double y1, double x2, double y2);
    // The same end points in the area's pixels.
    QLineF pixelLine() const { return {x1_, y1_, x2_, y2_}; }
    bool setPixelLine(const QLineF &line);

    int32_t borderColor() const { return borderColor_; }
    void setBorderColor(int32_t color);
    int borderWidth() const { return borderWidth_; }
    bool setBorderWidth(int px); // 1..8192
    // 0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot (broken only one pixel wide).
    int borderStyle() const { return borderStyle_; }
    bool setBorderStyle(int style);
    // As the picture area's (SourceOver plainly, RasterOp_SourceAndDestination ANDed).
    QPainter::CompositionMode compositionMode() const { return compositionMode_; }
    void setCompositionMode(QPainter::CompositionMode mode);

    QRect deviceBounds() const override;
    void paint(QPainter &painter) const override;

private:
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0; // pixels
    int32_t borderColor_;
    int borderWidth_ = 1;
    int borderStyle_ = 1;
    QPainter::CompositionMode compositionMode_ = QPainter::CompositionMode_SourceOver;
};

} // namespace korvane::ui
