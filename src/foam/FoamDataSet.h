#pragma once
// A data set: one function-object file over all its restarts, postProcessing/<fo>/<start>/F and
// its continuation files F_<n> in any start folder (or one patch of each of them). Its files come
// in the order they were written: start folders by their time, within one F, F_0, F_1, ...; each
// file's rows replace the rows before it from its first time on (a restart, also one that starts
// earlier than the run before it).
// A missing value takes the column's previous value (0 before the first), or, for the data as
// read (MissingValues::Kept), stays kMissing; a column missing in every row is left out.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foam/DataFileReader.h"
#include "model/DataSet.h"

namespace korvane::foam {

// One file's share of a data set.
struct DataSetPart {
    const DataFileReader *file = nullptr;
    std::size_t series = 0;    // index into file->series()
    double startTime = 0;      // the start folder's time (lowest() for a file without one)
    int continuation = -1;     // n of F_<n>; -1 for F itself
};

// The data set as a monitored file: rows 1..n are its rows, column 1 "Time", then its columns
// as titled; sCSVfile and sCSVbase are its name, dCSVdate the date of its newest file, the kind
// "resid" (every column analysed). A data set without any value has no row and one column.
// What becomes of a value a row lacks: it takes the value before it, as the analysis wants, or it
// is kept missing (NaN), as the data was read.
enum class MissingValues { Carried, Kept };

model::ReadFile dataSetReadFile(const std::string &name, std::vector<DataSetPart> parts,
                                MissingValues missing = MissingValues::Carried);

// One part of a data set stitched from several files (restarts): the times of its rows and its
// columns by name, each [row].
struct StitchedPart {
    const std::vector<double> *times = nullptr;
    std::vector<std::pair<std::string_view, const std::vector<double> *>> columns;
};

// The parts (in the order they were written) as a monitored file, as dataSetReadFile describes:
// a later part replaces the rows from its first time on; columns by name in the order they first
// come, a column without any value left out. A missing value takes the column's previous value;
// before a column's first value, 0, or with `fillStart` that first value. With MissingValues::Kept
// a missing value stays kMissing.
model::ReadFile stitchedReadFile(const std::string &name, const std::vector<StitchedPart> &parts, double dateDays,
                                 bool fillStart, MissingValues missing = MissingValues::Carried);

// True when the read file holds values to analyse; otherwise it is shown as "no values".
bool hasValues(const model::ReadFile &file);

} // namespace korvane::foam
