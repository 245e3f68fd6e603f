#pragma once
// A rectangle, square, oval or circle over a picture area (see PictureElement.h). It is painted
// in this order: the back colour (when BackStyle is opaque), the fill in FillColor and FillStyle,
// then the border of BorderWidth pixels inside the shape's box. RasterOp_SourceAndDestination ANDs
// every colour with what lies below, so that a yellow shade darkens the drawing under it instead
// of covering it; SourceOver paints plainly.
#include <QPainter>
#include <cstdint>

#include "ui/PictureBoxElement.h"

namespace korvane::ui {

class PictureShape : public PictureBoxElement {
    Q_OBJECT
public:
    enum Kind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };

    explicit PictureShape(PictureArea *area, Kind kind = Rectangle);

    Kind shape() const { return kind_; }
    bool setShape(Kind kind);

    // A square or circle sits centred in the box, as large as its shorter side.

    int32_t borderColor() const { return borderColor_; }
    void setBorderColor(int32_t color);
    int borderWidth() const { return borderWidth_; }
    bool setBorderWidth(int px); // 1..8192
    // 0 none, 1 solid.
    int borderStyle() const { return borderStyle_; }
    bool setBorderStyle(int style);
    int32_t fillColor() const { return fillColor_; }
    void setFillColor(int32_t color);
    // As the picture area's: 0 solid, 1 transparent, 2..7 hatches.
    int fillStyle() const { return fillStyle_; }
    bool setFillStyle(int style);
    int32_t backColor() const { return backColor_; }
    void setBackColor(int32_t color);
    // 0 transparent, 1 opaque.
    int backStyle() const { return backStyle_; }
    bool setBackStyle(int style);
    // As the picture area's (SourceOver plainly, RasterOp_SourceAndDestination ANDed).
    QPainter::CompositionMode compositionMode() const { return compositionMode_; }
    void setCompositionMode(QPainter::CompositionMode mode);

    QRect deviceBounds() const override;
    void paint(QPainter &painter) const override;

private:
    QRect box() const;

    Kind kind_;
    int32_t borderColor_;
    int borderWidth_ = 1;
    int borderStyle_ = 1;
    int32_t fillColor_ = 0;
    int fillStyle_ = 1;
    int32_t backColor_;
    int backStyle_ = 0;
    QPainter::CompositionMode compositionMode_ = QPainter::CompositionMode_SourceOver;
};

} // namespace korvane::ui
