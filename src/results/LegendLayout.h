#pragma once
// Where the legend strip puts its five dots and band captions, in pixels of the strip. The
// designed arrangement (band 4 at the left, band 0 at the right, each caption in a box of its
// own) is kept while it fits the plot's width and every caption fits its box, at the designed
// font or one step smaller; otherwise the items flow into as many rows as they need, each
// caption as wide as its text, so that no caption is ever cut.
#include <array>
#include <functional>

namespace korvane::results {

constexpr double kLegendFont = 8.25;       // points, as designed
constexpr double kLegendSmallFont = 7.5;   // one step smaller

struct LegendItemPlace {
    double dotLeft = 0, dotTop = 0, dotSize = 0;
    double captionLeft = 0, captionTop = 0, captionWidth = 0, captionHeight = 0;
};

struct LegendPlan {
    double width = 0, height = 0;   // of the strip
    double fontSize = kLegendFont;
    int rows = 1;
    bool designed = true;
    std::array<LegendItemPlace, 5> items;  // by band
};

// `available`: the plot's width in pixels; `pxPerTwip`: pixels of one twip; `captionWidth`:
// the pixel width of band i's caption at a font size.
LegendPlan planLegend(double available, double pxPerTwip,
                      const std::function<double(double fontSize, int band)> &captionWidth);

} // namespace korvane::results
