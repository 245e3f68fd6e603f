#pragma once
// The area of a mesh face as OpenFOAM's mesh geometry computes it: a triangle directly from its
// two edge vectors; a polygon of more points from the triangles that each edge makes with the
// face's estimated centre (the mean of its points), their area vectors summed before the
// magnitude is taken, so that a warped face counts its projected area.
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace korvane::foam {

// `xyz`: the mesh points, three coordinates each; `face`: the face's point labels.
inline double faceArea(const double *xyz, const int64_t *face, std::size_t n)
{
    auto at = [&](std::size_t i) { return xyz + 3 * face[i]; };
    auto cross = [](const double *a, const double *b, double *out) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    if (n < 3)
        return 0;
    double sum[3] = {0, 0, 0};
    if (n == 3) {
        const double *p0 = at(0), *p1 = at(1), *p2 = at(2);
        const double e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const double e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        cross(e1, e2, sum);
    } else {
        double c[3] = {0, 0, 0};
        for (std::size_t i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
                c[k] += at(i)[k];
        for (double &v : c)
            v /= static_cast<double>(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double *p = at(i), *q = at(i + 1 < n ? i + 1 : 0);
            const double edge[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
            const double toCentre[3] = {c[0] - p[0], c[1] - p[1], c[2] - p[2]};
            double t[3];
            cross(edge, toCentre, t);
            for (int k = 0; k < 3; ++k)
                sum[k] += t[k];
        }
    }
    return 0.5 * std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
}

} // namespace korvane::foam
