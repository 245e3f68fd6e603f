#pragma once
// The texts of the analysis's result cells, made in one place after the numbers: a cell reads
// "<trend>_<range>%at<iteration>i", with the trend at four significant digits and the range in
// percent at two, in the user's locale. No text ever shows Inf, NaN or an internal marker.
#include <string>
#include <string_view>

#include "model/DataSet.h"

namespace korvane::model {

// A column whose values are so large that their sums pass the largest number.
inline constexpr std::string_view kValuesTooLarge = "values too large to average";

// In place of the range where the trend is 0 and the window is not ("at" never occurs in it: a
// click on a word of the cell before its "at<iteration>i" reads no iteration in it).
inline constexpr std::string_view kNoRelativeRangeText = "no % (zero trend)";

// A relative range (a fraction) in percent, two significant digits: "0" for 0, and the digits
// of a range too large to multiply by 100 in a double shifted by two places.
std::string percentText(double relRange);

// The text of one cell; empty for a cell that holds nothing.
std::string resultCellText(const ResultCell &cell);

// CellText of every column from its Cells.
void writeCellTexts(StabilityResult &result);

} // namespace korvane::model
