#pragma once
// The pictures and tables `korvane-cli stability` writes of an analysed data set: the results
// plot of one column as the results window draws it (PNG), and the results table as csv.
#include <QSize>
#include <optional>
#include <ostream>
#include <string>

#include "monitor/DataSet.h"
#include "monitor/MonParms.h"

namespace korvane::cli {

struct ExportOptions {
    std::string png;     // OUT.png; empty: no picture
    std::string csv;     // OUT.csv; empty: no table
    std::string column;  // the plotted column's title; empty: the first line of the table
    std::optional<QSize> size;  // empty: the plot's size in the results window
    bool log = false;

    bool any() const { return !png.empty() || !csv.empty(); }
};

// What went wrong with the arguments, if anything (--size, --column and --log draw a picture,
// so they need --png).
std::optional<std::string> checkExportOptions(const ExportOptions &o);

enum class ExportResult { Written, NoSuchColumn, Failed };

// Writes what `o` asks for of the analysed data set `data`, named `name` in messages (empty for
// a csv file). With `ownFiles` (a data set of a folder) its name goes into the file names:
// OUT-<name made safe>.png. Says what it wrote on `out` and what it could not on `err`.
ExportResult exportDataSet(const ExportOptions &o, const monitor::DataSet &data,
                           const monitor::MonParmTexts &boxes, const std::string &name,
                           bool ownFiles, std::ostream &out, std::ostream &err);

} // namespace korvane::cli
