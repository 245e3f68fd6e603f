#pragma once
// The stability analysis of the monitored data set: trend lines, relative ranges over the
// stability window, bands, first iterations in each band and the seven result cells.
#include <cstdint>
#include <string>
#include <string_view>

#include "monitor/DataSet.h"
#include "monitor/NumberTexts.h"
#include "monitor/ResultCellText.h"
#include "stability/WindowExtremes.h"

namespace korvane::stability {

// Fills MAval and MAsum for every column 1..nCols and, for the analysed columns of the file's
// kind (monitor::analysedColumns), WinMin,
// WinMax, WinMinIt, WinMaxIt, RelRange, BandAt, FirstInBand, FirstInBand2 and CellText from
// iteration nPEits on, with nMAits as the moving-average length. Expects the derived tables
// freshly re-created (recreateAnalysisTables); re-creates them itself when their sizes do not
// fit. A moving-average length of 1 or less means no smoothing (the trend is the raw value); one
// longer than the file averages all rows so far. A stability window longer than the file (or
// negative) evaluates nothing.
void AnalyseStability(monitor::DataSet &data, const monitor::BandLimits &limits);

// The same with another way of finding the window extremes (windowExtremesScan for comparison).
using WindowExtremesFn = void (*)(std::span<const double>, int32_t, const WindowExtremesOut &);
void AnalyseStability(monitor::DataSet &data, const monitor::BandLimits &limits,
                      WindowExtremesFn extremes);

// The analysis of a const file with const parameters, returned by value (the tables sized for
// the file). The header lines are not part of it: they come from DoResultsHeader.
monitor::StabilityResult AnalyseStability(const monitor::ReadFile &file,
                                          const monitor::AnalysisParameters &parameters,
                                          const monitor::BandLimits &limits);

// The analysis into a result the caller holds (its tables are re-created when they do not fit).
void analyseInto(const monitor::ReadFile &file, const monitor::AnalysisParameters &parameters,
                 monitor::StabilityResult &result, const monitor::BandLimits &limits,
                 WindowExtremesFn extremes);

// What the results row and the plot say of a column whose values are so large that their sums
// pass the largest number (its trend would be Inf or NaN).
inline constexpr std::string_view kValuesTooLarge = monitor::kValuesTooLarge;

// False when the column's trend line holds a value that is no finite number.
bool columnFinite(const monitor::StabilityResult &d, int32_t c);

} // namespace korvane::stability
