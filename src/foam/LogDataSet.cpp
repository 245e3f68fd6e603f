/*
 * Names the data sets made from solver-log tables and turns those tables into one read file.
 * logReadFile points each part's times and value columns at the LogTable objects and passes them
 * to stitchedReadFile.
 */
#include "foam/LogDataSet.h"

#include "foam/FoamDataSet.h"

namespace korvane::foam {

std::string logDataSetName(const std::string &logName, const LogTable &table)
{
    return logName + ": " + (table.region.empty() ? table.group : table.region + " " + table.group);
}

model::ReadFile logReadFile(const std::string &name, const std::vector<const LogTable *> &parts, double dateDays,
                            MissingValues missing)
{
    std::vector<StitchedPart> stitched(parts.size());
    for (std::size_t p = 0; p < parts.size(); ++p) {
        // These are pointers into the tables, so the tables must outlive the call.
        stitched[p].times = &parts[p]->times;
        for (std::size_t c = 0; c < parts[p]->columns.size(); ++c)
            stitched[p].columns.emplace_back(parts[p]->columns[c], &parts[p]->values[c]);
    }
    return stitchedReadFile(name, stitched, dateDays, true, missing);
}

} // namespace korvane::foam
