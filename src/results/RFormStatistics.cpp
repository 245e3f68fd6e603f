// The statistics of the shown data set: the table under the results text, and the figures the
// plot draws its cut and mean band from.
#include "results/RForm.h"
#include "results/StatisticsTable.h"

namespace korvane::results {

void RForm::createStatisticsTable()
{
    StatsTable = new StatisticsTable(this);
    place(StatsTable, {0, 0, 19350, 0});
    StatsTable->hide();
}

void RForm::refreshStatistics()
{
    view_.stats = dataSetStatistics(data_);
    StatsTable->showStatistics(data_, view_.stats);
    StatsTable->setVisible(StatsTable->rowCount() > 0);
    if (loaded_)
        resizeResults();
}

} // namespace korvane::results
