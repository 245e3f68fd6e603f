#pragma once
// The points of a plotted curve that are worth drawing. A curve is drawn as polylines, one for
// each run of consecutive segments of one colour (a segment takes the colour of the band at its
// right end). Where several iterations fall into one pixel column, a run keeps only the first,
// lowest, highest and last of them in that column, in their order: the segments between the kept
// points cover exactly the pixels that all the segments did, and the segments into and out of the
// column are unchanged, so the picture is the same with a few points per column instead of
// thousands.
#include <cstdint>
#include <span>
#include <vector>

namespace korvane::plot {

// The picture's horizontal scale: the pixel column of x is x mapped and rounded (halves to even),
// as the picture area draws a line's end.
struct PixelColumns {
    double scaleLeft = 0;
    double scaleWidth = 1;
    double pixelWidth = 1;
    double column(double x) const;
};

struct TraceRun {
    int16_t band = 0;   // colour of the run's segments (0 for an uncoloured curve)
    int32_t first = 0;  // its points are Trace::points[first .. first + count - 1]
    int32_t count = 0;
};

struct Trace {
    std::vector<int32_t> points;  // iterations, in drawing order
    std::vector<TraceRun> runs;
    void clear()
    {
        points.clear();
        runs.clear();
    }
};

// Bands a segment can be coloured with; any other band value (9999 marks a trend of exactly 0)
// has no colour: the segment to such an iteration is not drawn and the next one starts from the
// last point drawn.
constexpr int16_t kColouredBands = 6;

// The curve through values[from..to], starting at `from`. With `bands` empty the whole curve is
// one run of band 0; otherwise bands[i] colours the segment that ends at i. Iterations with no
// colour are left out.
void traceCurve(std::span<const double> values, std::span<const int16_t> bands, int32_t from,
                int32_t to, const PixelColumns &columns, Trace &out);

} // namespace korvane::plot
