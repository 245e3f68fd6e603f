#pragma once
// What the results window shows of the held data set: the plotted column and iteration, the
// clicked band, the highlighted title, the width of the table's title field. The window owns it;
// the monitoring session never touches it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/ColumnStatistics.h"
#include "session/LogEventMarks.h"

namespace korvane::results {

struct ResultsView {
    int32_t nPlotCol = 0;          // 0 = none
    int32_t nPlotIter = 0;
    std::string sPlotColName;      // the column's name as the readout says it
    int32_t nClickedBand = -1;     // band of the last clicked cell; -1 none
    int32_t nHiliteStart = 0, nHiliteLen = 0;  // the highlighted title in the results text
    int32_t nTitleWidth = 0;       // longest title ever written into a results table
    bool newDataSet = false;       // a header was written: the range bars take the whole data
    bool logScale = false;         // values placed by their log10 where every drawn value is > 0
    // The events of the shown data set's solver logs: a thin vertical mark at each iteration.
    std::vector<session::LogEventMark> events;
    // The statistics of the data set's analysed columns, by column number: the plot marks the
    // plotted column's cut and draws its mean with the 95 % band over the kept part.
    std::vector<std::optional<analysis::ColumnStatistics>> stats;
};

} // namespace korvane::results
