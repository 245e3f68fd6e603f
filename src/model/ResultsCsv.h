#pragma once
// The results table as csv, for a spreadsheet or a report: a header row naming the fields, then
// one row per column that has a line in the results table, with its title and, for each of the
// table's seven cells, the iteration, the trend value and the "% stable" there. Numbers are
// written with "." whatever the locale and with every digit a double needs to be read back
// exactly; the fields of a cell the table leaves empty (a range never reached, a column whose
// values are too large to analyse) are empty, and so is the "% stable" of a zero trend in a window
// that is not all zero (it has no relative range).
#include <string>

#include "model/DataSet.h"

namespace korvane::model {

std::string resultsTableCsv(const DataSet &data);

} // namespace korvane::model
