#pragma once
// The mouse gestures over the results plot as plain arithmetic: a left drag zooms to the stripe
// between press and release, a right drag pans the view within the data, the middle button asks
// for the whole data. Presses, moves and releases go in (x in the plot's scale, iterations); what
// comes out is the view to plot, if any, and where the pan arrow points. The window draws the
// shades and the arrow and hands the requests to the plot; this class needs no window.
#include <cstdint>
#include <optional>

#include "plot/PlotGeometry.h"

namespace korvane::plot {

// What the gestures read of the plot at the moment of a press or release.
struct GestureView {
    double scaleLeft = 0;   // first iteration in view (the plot's ScaleLeft)
    double scaleWidth = 1;  // iterations in view
    int32_t nRows = 0;      // the data's last iteration
    int32_t nPEits = 0;     // the stability window: the first evaluated iteration
    int32_t nMAits = 0;     // the moving-average length
    std::optional<float> leftLab, rightLab;  // the range labels' numbers; none before a plot
};

// Where the pan arrow is drawn during a right drag.
struct PanArrow {
    double tip = 0;   // at the pointer
    double tail = 0;  // the heads' far end, behind the tip
};

class PlotGestures {
public:
    void leftDown(double x);
    // `arrowHead`: the length of the arrow's heads in iterations, as drawn now.
    void rightDown(double x, double y, double arrowHead, const GestureView &view);
    // The view for the middle button: the whole range of the range bars, the previous column.
    static PlotRequest middleDown(const GestureView &view);

    // During a right drag: the arrow while the pointer lies within the view and the data left
    // to pan to on that side; nothing otherwise.
    std::optional<PanArrow> rightMove(double x, const GestureView &view) const;

    // The stripe between press and release (either way); a click in one place selects nothing.
    std::optional<PlotRequest> leftUp(double x);
    // The view shifted by the drag, within the data (a shift past it goes to the data's end);
    // nothing before the first plot or towards a side without data.
    std::optional<PlotRequest> rightUp(double x, const GestureView &view);

    bool leftHeld() const { return leftHeld_; }
    bool rightHeld() const { return rightHeld_; }
    float leftDownX() const { return leftDownX_; }
    float rightDownX() const { return rightDownX_; }
    float rightDownY() const { return rightDownY_; }
    int32_t panRoomLater() const { return panRoomLater_; }
    int32_t panRoomEarlier() const { return panRoomEarlier_; }

private:
    bool leftHeld_ = false, rightHeld_ = false;
    float leftDownX_ = 0, rightDownX_ = 0, rightDownY_ = 0, arrowHead_ = 0;
    int32_t panRoomLater_ = 0;    // negative when later iterations lie right of the view
    int32_t panRoomEarlier_ = 0;  // positive when earlier ones lie left of it
};

} // namespace korvane::plot
