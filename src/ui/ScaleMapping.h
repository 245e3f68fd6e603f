#pragma once
// A picture area's scale: user coordinates (ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight) over a
// surface of pixelWidth x pixelHeight pixels. Pixel column 0 starts at ScaleLeft and column
// pixelWidth ends at ScaleLeft + ScaleWidth; a negative ScaleHeight makes y grow upwards, a
// negative ScaleWidth mirrors x. Plain arithmetic, no widget, so it is tested on its own.
#include <cmath>
#include <stdexcept>
#include <string>

namespace korvane::ui {

struct ScaleMapping {
    double scaleLeft = 0;
    double scaleTop = 0;
    double scaleWidth = 1;
    double scaleHeight = 1;
    double pixelWidth = 1; // kept at least 1 by the picture area
    double pixelHeight = 1;

    // A scale width or height of 0 (or not a finite number), or an origin that is not a finite
    // number, is refused: false, and the mapping keeps its previous scale.
    bool setScale(double left, double top, double width, double height)
    {
        const auto extentOk = [](double e) { return e != 0 && std::isfinite(e); };
        if (!std::isfinite(left) || !std::isfinite(top) || !extentOk(width) || !extentOk(height))
            return false;
        scaleLeft = left;
        scaleTop = top;
        scaleWidth = width;
        scaleHeight = height;
        return true;
    }

    double toPixelX(double x) const { return (x - scaleLeft) * pixelWidth / scaleWidth; }
    double toPixelY(double y) const { return (y - scaleTop) * pixelHeight / scaleHeight; }
    double fromPixelX(double px) const { return scaleLeft + px * scaleWidth / pixelWidth; }
    double fromPixelY(double py) const { return scaleTop + py * scaleHeight / pixelHeight; }

    // Lengths keep their sign: with a negative ScaleHeight a downward length is negative.
    double widthToPixels(double w) const { return w * pixelWidth / scaleWidth; }
    double heightToPixels(double h) const { return h * pixelHeight / scaleHeight; }
    double pixelsToWidth(double px) const { return px * scaleWidth / pixelWidth; }
    double pixelsToHeight(double px) const { return px * scaleHeight / pixelHeight; }
};

// Pixels covered by a box between two corners in scale units: both corners are mapped and
// rounded (halves to even), and the box covers the half-open range between them. Boxes that share
// an edge coordinate therefore share no pixel and leave no gap between them; a box of zero width
// or height covers nothing.
struct PixelSpan {
    double first = 0; // first covered pixel
    double end = 0;   // one past the last covered pixel; end <= first means empty
    bool empty() const { return !(end > first); }
};

inline PixelSpan pixelSpan(double p1, double p2)
{
    const double a = std::nearbyint(p1);
    const double b = std::nearbyint(p2);
    if (!std::isfinite(a) || !std::isfinite(b))
        return {};
    return a <= b ? PixelSpan{a, b} : PixelSpan{b, a};
}

inline PixelSpan boxColumns(const ScaleMapping &m, double x1, double x2)
{
    return pixelSpan(m.toPixelX(x1), m.toPixelX(x2));
}
inline PixelSpan boxRows(const ScaleMapping &m, double y1, double y2)
{
    return pixelSpan(m.toPixelY(y1), m.toPixelY(y2));
}

} // namespace korvane::ui
