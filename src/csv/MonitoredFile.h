#pragma once
// Reading one monitored csv file into the data set, as the folder watch does it: count the lines,
// classify the header line, then fill RawVal from the data lines. Line ends may be CR LF, LF or a
// lone CR. Nothing here deletes, moves or archives the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/DataSet.h"

namespace korvane::csv {

// Bytes of the raw values and the analysis tables of a file of that many fields and rows.
uint64_t analysisMemory(int32_t nCols, int32_t nRows);
// The most the analysis of one file may take: half of the machine's memory.
uint64_t analysisMemoryLimit();

// A header line longer than this is refused (TooLarge): no results file has one, and a file
// without line ends would otherwise be held whole.
inline constexpr std::size_t kLongestHeader = std::size_t{1} << 20;

struct MonitoredFileRead {
    enum class Status {
        Read,           // the data set now holds the file
        NotRecognised,  // the header line is of no recognised kind; the data set is untouched
        Empty,          // the file has no line at all; the data set is untouched
        CannotOpen,     // the file could not be read (see reason); the data set is untouched
        TooLarge,       // its table does not fit in memory (see reason); the data set is untouched
    };
    Status status = Status::CannotOpen;
    std::string reason;
    int32_t lines = 0;   // lines counted in the file
};

// Reads the file at `path`. On Read: sCSVfile (the name without folder), sCSVbase (without its
// last four characters), nRows (lines - 1), the kind, nCols and ColTitle (parse1st), RawVal
// re-created as [0..nCols][0..nRows] and filled (a short line or a field that is not a number
// leaves 0), nRowsRead and dCSVdate (the file's modification time, local). The analysis tables are left to DoResultsHeader.
//
// The header is read and classified before the lines are counted: a file of no recognised kind
// costs one block of reading. A file whose analysis tables would take more than `memoryLimit` bytes is TooLarge (the
// reason names its fields, rows and the memory it would need) before anything is allocated.
MonitoredFileRead readMonitoredFile(model::DataSet &data, const std::string &path,
                                    uint64_t memoryLimit = analysisMemoryLimit());

} // namespace korvane::csv
