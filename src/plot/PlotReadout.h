#pragma once
// The white-dot readout of one iteration of the plotted column: its texts, the band that
// colours it, and where each label, line and the dot go. Labels size themselves to their
// captions, so the plan asks a measuring function for the size of each caption it sets; the
// results window measures with the labels' fonts, tests with fixed sizes.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/NumberTexts.h"
#include "plot/PlotGeometry.h"

namespace korvane::plot {

// The readout labels by array; (0) and (1) of an array share their font.
enum class ReadoutLabel { BoxVals, MinI, MaxI, MaxV, MinV };

struct LabelSize {
    double width = 0;
    double height = 0;
};
using MeasureLabel = std::function<LabelSize(ReadoutLabel, const std::string &caption)>;

struct PlotScaleBox {
    double left = 0, top = 0, width = 1, height = 1;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

struct ReadoutInput {
    PlotScaleBox scale;           // the plot's scale as the last drawing left it
    double flipY = 0;             // a value v is at y = flipY - axis.y(v)
    ValueAxis axis;
    std::string note;             // said after the sentence (a log axis that fell back)
    int32_t nRows = 0;
    int32_t L = 0;                // stability window
    int32_t N = 0;                // moving-average length
    std::string colName;          // the plotted column's display name
    // The plotted column, rows 0..nRows.
    std::span<const double> MAval, WinMin, WinMax, RelRange;
    model::RangePercents percents{};  // the range boxes' limits (band of the readout)
    float nMAminShown = 0, nMAmaxShown = 0;  // trend range of the drawn iterations
    int32_t nShownFrom = 0;       // first drawn iteration
    float nHoverX = 0;            // pointer x of the last mouse move, 0 for none
    double dotBarHeight = 0;      // height of the legend strip along the plot's bottom
    LabelSize dot;                // the white dot's box
    double maxI1WidthBefore = 0;  // width of the lower right iteration label before this readout
    double maxI0HeightBefore = 0; // height of the upper right iteration label before it
};

struct LabelPlace {
    std::string caption;
    double left = 0, top = 0;
};
struct LinePlace {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Captions and places of every element; [0] and [1] are the element arrays' indexes.
struct ReadoutState {
    LabelPlace boxVals;
    std::array<LabelPlace, 2> minI, maxI, maxV, minV;
    LinePlace lline, rline, tline, bline;
    double dotLeft = 0, dotTop = 0;
};

struct ReadoutPlan {
    int32_t it = 0;      // the iteration shown, within L..nRows (written back to the caller)
    int16_t band = 5;    // band of the iteration: colour of the box and of the dot's border
    std::string percent; // the range in percent as the sentence shows it
    ReadoutState normal; // the readout at the white dot
    // When the pointer is left of the left value labels' centre or right of the right ones':
    // the box over the trend's range in view, drawn black, the dot hidden.
    std::optional<ReadoutState> edge;
};

// The whole readout of iteration nIter (clamped to L..nRows). The column's tables must hold
// rows up to nRows.
ReadoutPlan planReadout(int32_t nIter, const ReadoutInput &in, const MeasureLabel &measure);

// " At WHITE dot <name> = <value> within a <p>% range (<min> to <max>) at iteration <it> over
// <L>i's using a <N>i Moving Average Filter "
std::string readoutSentence(const std::string &colName, double trend, const std::string &percent,
                            double winMin, double winMax, int32_t it, int32_t L, int32_t N);
// Said after the readout sentence when a log scale was asked for but a value <= 0 is in view.
inline constexpr std::string_view kLinearScaleNote = "(linear scale: a value <= 0 is in view) ";

// " <name> % stable over <L>i's using a <N>i Moving Average Filter "
std::string edgeSentence(const std::string &colName, int32_t L, int32_t N);
// The window maximum, followed by how far it lies above the minimum in percent of the minimum
// when the minimum is not 0 and both have the same sign: "1.05+5.0%".
std::string maxValueCaption(float lo, float hi);

} // namespace korvane::plot
