#pragma once
// Draws the band bars and the POI axis strip of a histogram (both pictures scaled 0..1), into
// the main window's two pictures or, without a window, on any QPainter.
#include <QColor>
#include <QPoint>
#include <QSize>
#include <array>
#include <string>

class QPainter;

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

// The looks the two pictures are made with: grey behind the bars; the strip in the colours of
// the window around it.
void setUpBandBars(ui::PictureArea &pb);
void setUpPoiAxis(ui::PictureArea &pbt, const QColor &back, const QColor &text);

struct HistogramPicture {
    std::array<float, 7> bandFrac{};
    std::array<float, 7> bandAvg{};
    std::array<std::string, 6> poiTexts;
    QSize bars{620, 224}, axis{620, 26};   // as the main window places them, 2 pixels apart
    int gap = 2;
    QColor axisBack{240, 240, 240}, axisText{0, 0, 0};
};

// The bars over the POI axis strip with their top-left corner at `at`: the same pixels as the
// main window's two pictures of the same sizes. Needs a QApplication (no window is shown).
void paintHistogram(QPainter &painter, QPoint at, const HistogramPicture &picture);

} // namespace korvane::app
