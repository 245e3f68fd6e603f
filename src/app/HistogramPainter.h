#pragma once
// Draws the band bars and the POI axis strip of a histogram (both pictures scaled 0..1).
#include <array>
#include <string>

namespace korvane::ui {
class PictureArea;
}

namespace korvane::app {

// Right edge of band k's bar: (k+1)/7, exactly 1 for the last band.
float barRight(int band);

void drawBandBars(ui::PictureArea &pb, const std::array<float, 7> &bandFrac,
                  const std::array<float, 7> &bandAvg);

// The POI texts as typed, centred under the band boundaries, and "y+" at both ends.
void drawPoiAxis(ui::PictureArea &pbt, const std::array<std::string, 6> &poiTexts);

} // namespace korvane::app
