#pragma once
// Cuts a line segment to a rectangle before it is drawn, so that points far outside the picture
// (a zoomed plot, a value of 1e30) never reach the rasteriser as huge or overflowing coordinates.
#include <cmath>

namespace korvane::ui {

struct Segment {
    double x1, y1, x2, y2;
};

// Liang-Barsky clipping against [left, right] x [top, bottom]. Returns false when nothing of the
// segment lies inside or a coordinate is not a finite number; otherwise shortens seg in place.
inline bool clipSegment(Segment &seg, double left, double top, double right, double bottom)
{
    if (!std::isfinite(seg.x1) || !std::isfinite(seg.y1) || !std::isfinite(seg.x2) ||
        !std::isfinite(seg.y2))
        return false;
    const double dx = seg.x2 - seg.x1;
    const double dy = seg.y2 - seg.y1;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {seg.x1 - left, right - seg.x1, seg.y1 - top, bottom - seg.y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false; // parallel to this edge and outside it
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    const Segment in = seg;
    if (t1 < 1) {
        seg.x2 = in.x1 + t1 * dx;
        seg.y2 = in.y1 + t1 * dy;
    }
    if (t0 > 0) {
        seg.x1 = in.x1 + t0 * dx;
        seg.y1 = in.y1 + t0 * dy;
    }
    return true;
}

} // namespace korvane::ui
