/*
 * Turns each ResultCell into its display text: writeCellTexts sizes CellText to match Cells and
 * fills each of a column's kCells texts through resultCellText, which joins the trend at four
 * digits, the range from percentText and the iteration mark.
 */
#include "model/ResultCellText.h"

#include <cmath>
#include <limits>

#include "model/NumberTexts.h"

namespace korvane::model {

std::string percentText(double relRange)
{
    if (!hasRelativeRange(relRange))
        return std::string(kNoRelativeRangeText);
    // A zero range gives "0" without the separator RoundSig2 would add.
    if (relRange == 0)
        return "0";
    const double percent = relRange * 100;
    // relRange * 100 overflows to infinity only when |relRange| is above about 1.8e306; below that
    // the product itself is rounded.
    if (std::fabs(percent) <= std::numeric_limits<double>::max())
        return RoundSig2(percent);
    if (std::isinf(relRange))   // never stored (such a column has no trend), but never shown
        return std::string(kValuesTooLarge);
    // Above 1.8e306 the two-digit text is a whole number without separator: append the zeros.
    return RoundSig2(relRange) + "00";
}

std::string resultCellText(const ResultCell &cell)
{
    const std::string at = "at" + std::to_string(cell.iteration) + "i";
    switch (cell.kind) {
    case RangeKind::None:
        return {};
    case RangeKind::TooLarge:
        return std::string(kValuesTooLarge);
    case RangeKind::NoRelativeRange:
        return ValueText4(cell.trend) + "_" + std::string(kNoRelativeRangeText) + at;
    case RangeKind::AllZero:
        return ValueText4(cell.trend) + "_0%" + at;
    case RangeKind::Ranged:
        break;
    }
    return ValueText4(cell.trend) + "_" + percentText(cell.relRange) + "%" + at;
}

void writeCellTexts(StabilityResult &result)
{
    result.CellText.resize(result.Cells.size());
    for (std::size_t c = 0; c < result.Cells.size(); ++c)
        for (int k = 0; k < kCells; ++k)
            result.CellText[c][static_cast<std::size_t>(k)] =
                resultCellText(result.Cells[c][static_cast<std::size_t>(k)]);
}

} // namespace korvane::model
