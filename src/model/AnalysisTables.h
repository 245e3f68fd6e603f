#pragma once
// The derived tables of the monitored data set, re-created before every analysis.
#include "model/DataSet.h"

namespace korvane::model {

// Discards MAval, RelRange, WinMin, WinMax, WinMinIt, WinMaxIt, MAsum, FirstInBand2, CellText,
// BandAt and FirstInBand and allocates them anew for the current nCols and nRows, every number
// 0 and every text empty. RawVal and everything else stay as they are.
void recreateAnalysisTables(DataSet &data);

// Whether every derived table has the sizes of the current nCols and nRows.
bool analysisTablesFit(const DataSet &data);

// The same for a result of its own and the sizes of its file.
void recreateAnalysisTables(StabilityResult &result, int32_t nCols, int32_t nRows);
bool analysisTablesFit(const StabilityResult &result, int32_t nCols, int32_t nRows);

} // namespace korvane::model
