#pragma once
// The elements of the results window that the plot driver and the white-dot readout draw into
// and move. The results window owns them; the plot holds this set of pointers.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QWidget;

namespace korvane::ui {
class PictureArea;
class PictureLabel;
class PictureLine;
class PictureShape;
} // namespace korvane::ui

namespace korvane::results {

struct PlotElements {
    QWidget *window = nullptr;           // the results window (set to its normal state per plot)
    ui::PictureArea *Plot = nullptr;
    QLabel *LeftLab = nullptr, *RightLab = nullptr;
    ui::PictureLine *sLine = nullptr;    // hidden at every plot
    ui::PictureArea *cDotBar = nullptr;  // the legend strip at the bottom of the plot
    std::array<ui::PictureLabel *, 5> dotDesc{};  // band captions in the strip
    std::array<ui::PictureShape *, 5> dPE{};  // first-in-band dots on the curve
    ui::PictureShape *wDot = nullptr;
    ui::PictureLabel *rBoxVals = nullptr;
    std::array<ui::PictureLabel *, 2> rMaxV{}, rMinV{}, rMaxI{}, rMinI{};
    ui::PictureLine *Lline = nullptr, *Rline = nullptr, *Tline = nullptr, *Bline = nullptr;
};

// The range boxes of the main window as the plot reads them at the moment of drawing: the back
// colours of bands 0..5 (5 = outside every range) and the percentage texts of bands 0..4.
struct BandBoxes {
    std::array<int32_t, 6> color{};
    std::array<std::string, 5> text;
};
using BandBoxesSource = std::function<BandBoxes()>;

} // namespace korvane::results
