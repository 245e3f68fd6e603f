#include "plot/PlotReadout.h"

#include <cmath>
#include <stdexcept>

#include "model/ResultCellText.h"
#include "plot/PlotGeometry.h"

namespace korvane::plot {

using model::RoundSig2;
using model::RoundSig4;

std::string readoutSentence(const std::string &colName, double trend, const std::string &percent,
                            double winMin, double winMax, int32_t it, int32_t L, int32_t N)
{
    // A zero trend in a window that is not all zero has no relative range: say so in words.
    const std::string range = percent == model::kNoRelativeRangeText
                                  ? " with no relative range ("
                                  : " within a " + percent + "% range (";
    return " At WHITE dot " + colName + " = " + RoundSig4(trend) + range + RoundSig4(winMin) + " to " + RoundSig4(winMax) + ") at iteration " +
           std::to_string(it) + " over " + std::to_string(L) + "i's using a " + std::to_string(N) +
           "i Moving Average Filter ";
}

std::string edgeSentence(const std::string &colName, int32_t L, int32_t N)
{
    return " " + colName + " % stable over " + std::to_string(L) + "i's using a " +
           std::to_string(N) + "i Moving Average Filter ";
}

std::string maxValueCaption(float lo, float hi)
{
    const bool sameSign = (lo > 0 && hi > 0) || (lo < 0 && hi < 0);
    if (!sameSign)
        return RoundSig4(hi);
    // 32-bit arithmetic throughout, as the two values are kept.
    const float pct = (hi - lo) / lo * 100.0f;
    if (!std::isfinite(pct))   // a minimum too near 0 for a percentage in a float
        return RoundSig4(hi);
    return RoundSig4(hi) + "+" + (pct == 0 ? std::string("0") : RoundSig2(pct)) + "%";
}

namespace {

struct Planner {
    const ReadoutInput &in;
    const MeasureLabel &measure;
    // Sizes of the labels' current captions, as the steps read them.
    LabelSize boxVals, minI, maxI, maxV, minV;
    double maxI1Width;  // the right-edge limit reads the lower label's width before re-captioning

    LabelSize set(ReadoutLabel which, LabelPlace &place, LabelSize &size, std::string caption)
    {
        size = measure(which, caption);
        place.caption = std::move(caption);
        return size;
    }

    double centredLeft(double width) const { return in.scale.left + in.scale.width / 2 - width / 2; }

    // The sentence over the plot, centred. One wider than the plot is broken into lines of about
    // equal length at blanks (two, then three, ...) rather than cut off at both ends.
    void sentence(LabelPlace &place, const std::string &text)
    {
        set(ReadoutLabel::BoxVals, place, boxVals, text);
        for (int lines = 2; boxVals.width > in.scale.width && lines <= 6; ++lines)
            set(ReadoutLabel::BoxVals, place, boxVals, brokenInto(text, lines));
        place.left = centredLeft(boxVals.width);
    }

    static std::string brokenInto(const std::string &whole, int lines)
    {
        // The blanks around the sentence stay where they are; the words between are broken.
        const std::size_t first = whole.find_first_not_of(' ');
        if (first == std::string::npos)
            return whole;
        const std::size_t last = whole.find_last_not_of(' ');
        const std::string text = whole.substr(first, last + 1 - first);
        const std::size_t target = text.size() / static_cast<std::size_t>(lines) + 1;
        std::string out;
        std::size_t lineLength = 0;
        int breaks = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            std::size_t end = text.find(' ', pos);
            if (end == std::string::npos)
                end = text.size();
            const std::size_t word = end - pos;
            if (lineLength > 0 && lineLength + 1 + word > target && breaks < lines - 1) {
                out += '\n';
                lineLength = 0;
                ++breaks;
            } else if (lineLength > 0) {
                out += ' ';
                ++lineLength;
            }
            out.append(text, pos, word);
            lineLength += word;
            pos = end < text.size() ? end + 1 : end;
        }
        return whole.substr(0, first) + out + whole.substr(last + 1);
    }

    // The right iteration label: centred on x, but never beyond the plot's right edge.
    double rightLabelLeft(double x) const
    {
        double left = x - maxI.width / 2;
        if (in.scale.right() - maxI1Width < left)
            left = in.scale.right() - maxI1Width;
        return left;
    }

    void iterationLabels(ReadoutState &s, double xLeft, std::string leftCaption, double xRight,
                         std::string rightCaption)
    {
        const PlotScaleBox &sc = in.scale;
        set(ReadoutLabel::MinI, s.minI[0], minI, std::move(leftCaption));
        s.minI[0].left = xLeft - minI.width / 2;
        s.minI[0].top = sc.top;
        s.minI[1] = {s.minI[0].caption, s.minI[0].left, sc.bottom() - minI.height};

        set(ReadoutLabel::MaxI, s.maxI[0], maxI, std::move(rightCaption));
        s.maxI[0].left = rightLabelLeft(xRight);
        s.maxI[0].top = sc.top;
        maxI1Width = maxI.width;
        s.maxI[1] = {s.maxI[0].caption, s.maxI[0].left, sc.bottom() - maxI.height};
    }

    void maxLabels(ReadoutState &s, float lo, float hi)
    {
        set(ReadoutLabel::MaxV, s.maxV[0], maxV, maxValueCaption(lo, hi));
        s.maxV[0].top = (in.flipY - in.axis.y(hi)) - maxV.height / 2;
        s.maxV[1] = {s.maxV[0].caption, in.scale.right() - maxV.width, s.maxV[0].top};
    }

    void minLabels(ReadoutState &s, double value, std::string caption)
    {
        set(ReadoutLabel::MinV, s.minV[0], minV, std::move(caption));
        s.minV[0].top = (in.flipY - in.axis.y(value)) - minV.height / 2;
        s.minV[1] = {s.minV[0].caption, in.scale.right() - minV.width, s.minV[0].top};
    }

    LinePlace vertical(double x) const { return {x, in.scale.top, x, in.scale.bottom()}; }
    LinePlace horizontal(double y) const { return {in.scale.left, y, in.scale.right(), y}; }

    void normal(ReadoutPlan &plan)
    {
        const PlotScaleBox &sc = in.scale;
        ReadoutState &s = plan.normal;
        const auto at = static_cast<std::size_t>(plan.it);
        const double trend = in.MAval[at], winMin = in.WinMin[at], winMax = in.WinMax[at];
        const int32_t it = plan.it, L = in.L;

        sentence(s.boxVals,
                 readoutSentence(in.colName, trend, plan.percent, winMin, winMax, it, L, in.N) +
                     in.note);
        s.boxVals.top = sc.top + in.maxI0HeightBefore;

        s.lline = vertical(static_cast<double>(it) - L);
        s.rline = vertical(it);
        iterationLabels(s, static_cast<double>(it) - L, "-" + std::to_string(L) + "i", it,
                        std::to_string(it));

        s.tline = horizontal(in.flipY - in.axis.y(winMax));
        const float lo = static_cast<float>(winMin), hi = static_cast<float>(winMax);
        maxLabels(s, lo, hi);
        s.maxV[0].left = sc.left;

        s.bline = horizontal(in.flipY - in.axis.y(winMin));
        minLabels(s, winMin, RoundSig4(winMin));
        s.minV[0].left = sc.left;

        s.dotLeft = it - in.dot.width / 2;
        s.dotTop = (in.flipY - in.axis.y(trend)) - in.dot.height / 2;

        // Iteration labels of a narrow window pushed apart, each by half the overlap and a
        // fortieth of the left label's width.
        const double gap = minI.width / 40;
        const double across = minI.width + s.minI[0].left - s.maxI[0].left + gap;
        if (across > 0) {
            for (LabelPlace &p : s.minI)
                p.left -= across / 2 + gap;
            for (LabelPlace &p : s.maxI)
                p.left += across / 2 + gap;
        }
        // Value labels of a nearly flat window pushed apart vertically.
        const double down = s.maxV[0].top + minV.height - s.minV[0].top;
        if (down > 0) {
            for (LabelPlace &p : s.minV)
                p.top += down / 2;
            for (LabelPlace &p : s.maxV)
                p.top -= down / 2;
        }
        // The left iteration label stays whole at the plot's left edge, as the right one does at
        // the right edge ("-500i" must not show as "00i").
        for (LabelPlace &p : s.minI)
            if (p.left < sc.left)
                p.left = sc.left;
    }

    // Whether the pointer lies beyond the centre of the left or right value labels.
    bool pointerAtEdge(const ReadoutState &s) const
    {
        if (in.nHoverX == 0)
            return false;
        const float cL = static_cast<float>(s.minV[0].left + minV.width / 2);
        const float cR = static_cast<float>(s.minV[1].left + minV.width / 2);
        return !(cL <= in.nHoverX && in.nHoverX <= cR);
    }

    ReadoutState edge(const ReadoutState &normalState)
    {
        const PlotScaleBox &sc = in.scale;
        ReadoutState s = normalState;
        // The box spans the trend's range in view, but never reaches into the sentence at the
        // top or the legend strip at the bottom.
        const double vTop = in.axis.value(in.flipY - (s.boxVals.top + boxVals.height));
        const double vBot = in.axis.value(in.flipY - (sc.bottom() - in.dotBarHeight));
        float hi = static_cast<float>(vTop);
        if (in.nMAmaxShown < hi)
            hi = in.nMAmaxShown;
        float lo = static_cast<float>(vBot);
        if (in.nMAminShown > lo)
            lo = in.nMAminShown;

        s.tline = horizontal(in.flipY - in.axis.y(hi));
        maxLabels(s, lo, hi);
        s.bline = horizontal(in.flipY - in.axis.y(lo));
        minLabels(s, lo, RoundSig4(lo));

        sentence(s.boxVals, edgeSentence(in.colName, in.L, in.N) + in.note);

        const double xL = sc.left != in.nShownFrom ? static_cast<double>(in.nShownFrom)
                                                   : std::nearbyint(s.minV[0].left + minV.width);
        const double xR = sc.right() > in.nRows ? static_cast<double>(in.nRows)
                                                : std::nearbyint(s.minV[1].left);
        iterationLabels(s, xL, wholeNumberText(xL), xR, wholeNumberText(xR));
        s.lline = vertical(xR);
        s.rline = vertical(xL);
        return s;
    }
};

} // namespace

ReadoutPlan planReadout(int32_t nIter, const ReadoutInput &in, const MeasureLabel &measure)
{
    ReadoutPlan plan;
    int32_t it = nIter;
    if (it > in.nRows)
        it = in.nRows;
    if (it < in.L)
        it = in.L;
    plan.it = it;
    const auto at = static_cast<std::size_t>(it);
    if (it < 0 || at >= in.MAval.size() || at >= in.WinMin.size() || at >= in.WinMax.size() ||
        at >= in.RelRange.size())
        throw std::out_of_range("readout iteration outside the column");
    const double rel = in.RelRange[static_cast<std::size_t>(it)];
    plan.percent = model::percentText(rel);
    plan.band = model::hasRelativeRange(rel) ? model::StableBand(rel, in.percents)
                                               : static_cast<int16_t>(model::kOutsideBands);

    Planner p{in, measure, {}, {}, {}, {}, {}, in.maxI1WidthBefore};
    p.normal(plan);
    if (p.pointerAtEdge(plan.normal))
        plan.edge = p.edge(plan.normal);
    return plan;
}

} // namespace korvane::plot
