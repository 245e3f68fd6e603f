#pragma once
// The statistics of the shown data set in the results window: one row per analysed column with
// its state (coloured, the reason in the tooltip), the mean with its 95 % half-width, n_eff, the
// first row of the kept part, the drift and the period.
#include <QColor>
#include <QTableWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/ColumnStatistics.h"
#include "model/DataSet.h"

namespace korvane::results {

// The statistics of every analysed column of the data set, by column number (a column that is
// not analysed holds none). Time is RawVal's column 1.
std::vector<std::optional<analysis::ColumnStatistics>> dataSetStatistics(const model::DataSet &data);

// The colour a state is written in: green stable, blue oscillating, amber drifting or transient,
// red diverging, grey too short.
QColor stateColor(analysis::StatState state);

// The texts of one row of the table, in the order of its columns.
struct StatisticsRowTexts {
    std::string column, state, mean, nEff, cut, drift, period, reason;
};
StatisticsRowTexts statisticsRowTexts(const std::string &title, const analysis::ColumnStatistics &s);

class StatisticsTable : public QTableWidget {
public:
    explicit StatisticsTable(QWidget *parent = nullptr);
    // The rows for the data set's analysed columns (titles from ColTitle).
    void showStatistics(const model::DataSet &data,
                        const std::vector<std::optional<analysis::ColumnStatistics>> &stats);
    // The height in pixels that shows the header and every row.
    int wholeHeight() const;
};

} // namespace korvane::results
