#pragma once
// The stability analysis of the monitored data set: trend lines, relative ranges over the
// stability window, bands, first iterations in each band and the seven result cells.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/DataSet.h"
#include "model/NumberTexts.h"
#include "model/ResultCellText.h"
#include "analysis/WindowExtremes.h"

namespace korvane::analysis {

// Fills MAval and MAsum for every column 1..nCols and, for the analysed columns of the file's
// kind (model::analysedColumns), WinMin,
// WinMax, WinMinIt, WinMaxIt, RelRange, BandAt, FirstInBand, FirstInBand2 and CellText from
// iteration nPEits on, with nMAits as the moving-average length. Expects the derived tables
// freshly re-created (recreateAnalysisTables); re-creates them itself when their sizes do not
// fit. A moving-average length of 1 or less means no smoothing (the trend is the raw value); one
// longer than the file averages all rows so far. A stability window longer than the file (or
// negative) evaluates nothing.
void AnalyseStability(model::DataSet &data, const model::BandLimits &limits);

// The same with another way of finding the window extremes (windowExtremesScan for comparison).
using WindowExtremesFn = void (*)(std::span<const double>, int32_t, const WindowExtremesOut &);
void AnalyseStability(model::DataSet &data, const model::BandLimits &limits,
                      WindowExtremesFn extremes);

// The analysis of a const file with const parameters, returned by value (the tables sized for
// the file). The header lines are not part of it: they come from DoResultsHeader.
model::StabilityResult AnalyseStability(const model::ReadFile &file,
                                          const model::AnalysisParameters &parameters,
                                          const model::BandLimits &limits);

// The analysis into a result the caller holds (its tables are re-created when they do not fit).
void analyseInto(const model::ReadFile &file, const model::AnalysisParameters &parameters,
                 model::StabilityResult &result, const model::BandLimits &limits,
                 WindowExtremesFn extremes);

// What the results row and the plot say of a column whose values are so large that their sums
// pass the largest number (its trend would be Inf or NaN).
inline constexpr std::string_view kValuesTooLarge = model::kValuesTooLarge;

// False when the column's trend line holds a value that is no finite number.
bool columnFinite(const model::StabilityResult &d, int32_t c);

} // namespace korvane::analysis
