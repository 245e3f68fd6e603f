#pragma once
// The colours of the monitoring results, written once: the windows, the plot, the results table
// and the tests all take them from here. Colours are RGB numbers (red + 256 green + 65536 blue),
// as the windows keep them.
#include <array>
#include <cstdint>

#include "model/DataSet.h"

namespace korvane::model {

constexpr int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Band b = 0..4 is the colour of range box b (the smallest percentage first); band 5, outside
// every range, is black. The range boxes carry these as their back colours, and the curves, dots
// and table cells take the boxes' colours.
inline constexpr std::array<int32_t, kOutsideBands + 1> kBandPalette = {
    rgb(0, 192, 0), rgb(0, 192, 192), rgb(0, 0, 255), rgb(255, 128, 255), rgb(255, 0, 0),
    rgb(0, 0, 0)};

// Range box b's text is white on the blue band, black on the others.
constexpr bool whiteTextOnBand(int band) { return band == 2; }

constexpr int32_t kRawCurveColor = rgb(255, 255, 0);        // the raw values: yellow
constexpr int32_t kPlotWholeRangeBack = rgb(222, 235, 222); // the plot shows all the data
constexpr int32_t kPlotPartRangeBack = rgb(222, 222, 222);  // the plot shows a part of it
constexpr int32_t kResultsTextBack = rgb(222, 222, 222);    // the results text box
constexpr int32_t kHighlightBack = rgb(255, 255, 0);        // a clicked title, the range markers

} // namespace korvane::model
