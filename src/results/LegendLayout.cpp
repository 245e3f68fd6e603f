/*
 * Lays out the legend strip's five band items. It first tries the designed arrangement at the
 * designed font and then at the smaller one. designedFits requires the whole strip and each
 * rounded-up caption width to fit at that font. If neither font fits, each font's items are flowed
 * into rows with flowRows. The font needing fewer rows wins. The winning rows are measured, the
 * strip is sized and each row is centred, and positions are written per band into items.
 */
#include "results/LegendLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvane::results {
namespace {

// The designed strip, in twips.
constexpr double kStripWidth = 14190, kRowHeight = 240;
// All these tables are indexed by band, so band 4 sits at the left edge and band 0 at the right.
constexpr double kDotLeft[5] = {11025, 8280, 5550, 2800, 50};
constexpr double kDotTop = 30, kDotSize = 180;
constexpr double kCaptionLeft[5] = {11235, 8475, 5745, 3000, 255};
constexpr double kCaptionWidth[5] = {2250, 2250, 1935, 1935, 1935};
constexpr double kDotGap = 15;     // between a dot and its caption
constexpr double kItemGap = 120;   // between one caption and the next dot

// Asks for every band's caption width, stopping at the first caption that fails to fit.
bool designedFits(double available, double px, double font,
                  const std::function<double(double, int)> &captionWidth)
{
    if (kStripWidth * px > available)
        return false;
    for (int b = 0; b < 5; ++b)
        if (std::ceil(captionWidth(font, b)) > kCaptionWidth[b] * px)
            return false;
    return true;
}

// Each caption box spans the whole row height from the strip's top.
LegendPlan designedPlan(double px, double font)
{
    LegendPlan plan;
    plan.width = kStripWidth * px;
    plan.height = kRowHeight * px;
    plan.fontSize = font;
    for (int b = 0; b < 5; ++b)
        plan.items[b] = {kDotLeft[b] * px,     kDotTop * px, kDotSize * px, kCaptionLeft[b] * px,
                         0,                    kCaptionWidth[b] * px,       kRowHeight * px};
    return plan;
}

// Rows of bands, left to right in the designed order 4 .. 0, each as wide as the room allows.
std::vector<std::vector<int>> flowRows(double available, const std::array<double, 5> &itemWidth,
                                       double gap)
{
    // Starts with one empty row. The loop below always places an item on an empty row, even an
    // item wider than `available`.
    std::vector<std::vector<int>> rows(1);
    double used = 0;
    for (int b = 4; b >= 0; --b) {
        const double need = (rows.back().empty() ? 0 : gap) + itemWidth[b];
        // Example: with available 300, items 100 wide and gap 10, bands 4 and 3 use 210. Band 2
        // would reach 320, so it opens a second row with band 1. Band 0 goes on a third row.
        if (!rows.back().empty() && used + need > available) {
            rows.emplace_back();
            used = 0;
        }
        used += rows.back().size() == 0 ? itemWidth[b] : need;
        rows.back().push_back(b);
    }
    return rows;
}

} // namespace

LegendPlan planLegend(double available, double px,
                      const std::function<double(double, int)> &captionWidth)
{
    // The designed font is tried first, so it is kept whenever it fits.
    for (double font : {kLegendFont, kLegendSmallFont})
        if (designedFits(available, px, font, captionWidth))
            return designedPlan(px, font);

    // Flow: the font that needs the fewest rows, the designed one when both need as many.
    const double dot = kDotSize * px, dotGap = kDotGap * px, gap = kItemGap * px;
    // The designed left margin of band 4 is reserved on both sides of the flowed rows.
    const double margin = kDotLeft[4] * px;
    LegendPlan best;
    std::vector<std::vector<int>> bestRows;
    std::array<double, 5> bestCaption{};
    for (double font : {kLegendFont, kLegendSmallFont}) {
        std::array<double, 5> caption{}, item{};
        for (int b = 0; b < 5; ++b) {
            // Caption widths are rounded up and given 2 pixels of slack.
            caption[b] = std::ceil(captionWidth(font, b)) + 2;
            item[b] = dot + dotGap + caption[b];
        }
        auto rows = flowRows(available - 2 * margin, item, gap);
        // Strict less-than keeps the first font tried, the designed one, when both fonts need the
        // same number of rows.
        if (bestRows.empty() || rows.size() < bestRows.size()) {
            bestRows = std::move(rows);
            bestCaption = caption;
            best.fontSize = font;
        }
    }
    best.designed = false;
    best.rows = static_cast<int>(bestRows.size());
    const double rowH = kRowHeight * px;
    std::vector<double> rowWidth;
    for (const auto &row : bestRows) {
        double w = 0;
        for (int b : row)
            w += (w > 0 ? gap : 0) + dot + dotGap + bestCaption[b];
        rowWidth.push_back(w);
    }
    // The strip is the widest row plus both margins, but never wider than `available`.
    best.width = std::min(available, *std::max_element(rowWidth.begin(), rowWidth.end()) + 2 * margin);
    best.height = rowH * best.rows;
    for (std::size_t r = 0; r < bestRows.size(); ++r) {
        // max(0) keeps a row that is wider than the strip starting at the left edge rather than
        // left of it.
        double x = std::max(0.0, (best.width - rowWidth[r]) / 2);   // each row centred
        for (int b : bestRows[r]) {
            LegendItemPlace &p = best.items[b];
            p.dotLeft = x;
            p.dotTop = rowH * r + kDotTop * px;
            p.dotSize = dot;
            p.captionLeft = x + dot + dotGap;
            p.captionTop = rowH * r;
            p.captionWidth = bestCaption[b];
            p.captionHeight = rowH;
            x = p.captionLeft + bestCaption[b] + gap;
        }
    }
    return best;
}

} // namespace korvane::results
