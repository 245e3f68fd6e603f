#pragma once
// A data set as it was read, as csv for a spreadsheet or pandas: a header row "Time" and the
// column titles, then one row per row read. Numbers are written with "." whatever the locale and
// with the fewest digits that read back to the same double; a value the row lacks (a field not
// solved in that step, a diagonal solve, a residual of exactly 0 in a solver log) is an empty
// field, never the value before it.
#include <string>

#include "model/DataSet.h"

namespace korvane::model {

// `file` as read: missing values are NaN (not carried forward).
std::string dataCsv(const ReadFile &file);

// The file name a data set's csv takes: its name with every character but letters, digits, '.',
// '-' and '_' made '_' (runs of them one '_'), a leading '.' made '_', at most 200 bytes, and
// ".csv" added: "log.simpleFoam: residuals" -> "log.simpleFoam_residuals.csv",
// "forceCoeffs1/coefficient.dat" -> "forceCoeffs1_coefficient.dat.csv". The name can hold no
// folder, so it stays in the folder it is written to.
std::string dataCsvFileName(const std::string &dataSetName);

} // namespace korvane::model
