#pragma once
// The series of solver logs as data sets: each table of a log (one group of one region) is a
// monitored file, "log.simpleFoam: residuals", "log.chtMultiRegionFoam: bottomWater residuals",
// so that the table, the plot, the stability analysis, the stop rule and the exports take it
// like any other. The same table of several logs of one case (restarts) is stitched by time:
// a later log replaces the rows from its first time on.
#include <string>
#include <vector>

#include "foam/FoamDataSet.h"
#include "foam/SolverLogReader.h"
#include "model/DataSet.h"

namespace korvane::foam {

// "<log name>: <group>" or "<log name>: <region> <group>".
std::string logDataSetName(const std::string &logName, const LogTable &table);

// The tables (the same group and region of logs in the order they were written) as a monitored
// file: column 1 "Time", then every column that holds a value, by name in the order they first
// came. As in every other data set the analysis takes, a value a row lacks (a field not solved in
// that step) takes the value before it, and the rows before a column's first value take that
// value (unless `missing` keeps them missing: the data as read); `dateDays` is the date of its
// newest log.
model::ReadFile logReadFile(const std::string &name, const std::vector<const LogTable *> &parts, double dateDays,
                            MissingValues missing = MissingValues::Carried);

} // namespace korvane::foam
