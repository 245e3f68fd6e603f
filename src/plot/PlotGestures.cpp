/*
 * Keeps the press positions of a left or right drag and turns the release into a PlotRequest for
 * plotView, which clamps its ends; rightDown must precede rightMove and rightUp, as it fixes the
 * pan room they read.
 */
#include "plot/PlotGestures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/VbConvert.h"

namespace korvane::plot {
namespace {

// Rounded to the nearest whole number, halves to the even neighbour, kept as a float.
float rounded(double x) { return static_cast<float>(std::nearbyint(x)); }

} // namespace

void PlotGestures::leftDown(double x)
{
    leftDownX_ = rounded(x);
    leftHeld_ = true;
}

void PlotGestures::rightDown(double x, double y, double arrowHead, const GestureView &view)
{
    rightDownX_ = rounded(x);
    rightDownY_ = static_cast<float>(y);
    arrowHead_ = static_cast<float>(arrowHead);
    // Example: scaleLeft 300, scaleWidth 500, nRows 1000 and nPEits 100 give later room -200 and
    // earlier room 200.
    panRoomLater_ = roundToInt32(view.scaleWidth + view.scaleLeft - view.nRows);
    panRoomEarlier_ = roundToInt32(view.scaleLeft - view.nPEits);
    rightHeld_ = true;
}

PlotRequest PlotGestures::middleDown(const GestureView &view)
{
    // Both ends lie past the data, and plotView clamps them to L..nRows; the zero column and
    // iteration take the previous ones.
    return {0, 0, 1 - view.nPEits, 2 * view.nPEits + view.nRows - 1};
}

std::optional<PanArrow> PlotGestures::rightMove(double x, const GestureView &view) const
{
    if (!rightHeld_ || !view.leftLab || !view.rightLab || x < *view.leftLab || x > *view.rightLab)
        return std::nullopt;
    const double d = x - rightDownX_;
    // Dragging left pans towards later rows, and dragging right towards earlier ones.
    const bool laterRemain =
        x < rightDownX_ && std::abs(d) < std::abs(panRoomLater_) && panRoomLater_ < 0;
    const bool earlierRemain =
        x > rightDownX_ && std::abs(d) < std::abs(panRoomEarlier_) && panRoomEarlier_ > 0;
    if (!laterRemain && !earlierRemain)
        return std::nullopt;
    // The tail lies one arrow head behind the tip, on the press side.
    return PanArrow{x, x >= rightDownX_ ? x - arrowHead_ : x + arrowHead_};
}

std::optional<PlotRequest> PlotGestures::leftUp(double x)
{
    leftHeld_ = false;
    const float upX = rounded(x);
    if (upX == leftDownX_)
        return std::nullopt;
    return PlotRequest{0, 0, roundToInt32(std::min(leftDownX_, upX)),
                       roundToInt32(std::max(leftDownX_, upX))};
}

std::optional<PlotRequest> PlotGestures::rightUp(double x, const GestureView &view)
{
    rightHeld_ = false;
    int32_t d = roundToInt32(rounded(x) - rightDownX_);
    if (!view.rightLab || !((d > 0 && panRoomEarlier_ > 0) || (d < 0 && panRoomLater_ < 0)))
        return std::nullopt;
    // A shift past the data goes beyond it; the plot clamps the ends to the data.
    if (d < 0 && d < panRoomLater_)
        d = panRoomLater_ - view.nMAits;
    if (d > 0 && d > panRoomEarlier_)
        d = panRoomEarlier_ + view.nPEits;
    return PlotRequest{0, 0, roundToInt32(view.scaleLeft - d),
                       roundToInt32(view.scaleLeft + view.scaleWidth - d)};
}

} // namespace korvane::plot
