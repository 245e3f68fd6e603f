#pragma once
// The step that prepares every new set of results: fresh analysis tables, the parameters from the
// boxes, shorter windows for short files, and the three header lines of the results text.
#include <cstdint>
#include <optional>
#include <string>

#include "common/LocalDate.h"
#include "model/MonParms.h"
#include "model/DataSet.h"

namespace korvane::model {

// "There are only <rowsRead> iterations of data in the file and we are looking for <window>
// iteration stable results so I skipped this file"
std::string tooFewLinesMessage(int32_t rowsRead, int32_t window);

// The message that refuses a data set of nRows data lines (nRowsRead read) and nCols columns for
// the parameters in the boxes, or nullopt when it can be analysed: the rule of DoResultsHeader,
// asked before anything of the shown results is replaced.
std::optional<std::string> lengthRefusal(int32_t nRows, int32_t nRowsRead, int32_t nCols,
                                         const MonParmValues &parms);

// The line that names the columns a file's kind leaves out of the results table ("coeff": all
// but its first two data columns; "force": its first six data columns and 11..13, 17..19), or
// empty when every data column has a line.
std::string leftOutNote(const ReadFile &file);

// The header as the results window shows it: the three header lines, then the note line when
// there is one (nHeaderLen counts both).
std::string resultsHeaderText(const StabilityResult &result);

struct ResultsHeaderOutcome {
    enum class Status {
        Ok,        // analyse and show the results
        TooShort,  // show `message`; the file is too short to analyse
    };
    Status status = Status::Ok;
    std::string message;
};

// Re-creates the analysis tables for nCols and nRows; takes nMAits and nPEits from the checked
// parameters and records them and the ranges as the applied values; when R = nRows / 2 (half to even) is below
// nPEits it shortens the windows to nPEits = R and nMAits = nRows - R; writes sResultsHeader,
// sLeftOutNote and nHeaderLen (characters of resultsHeaderText). A file so short that the shortened moving average
// is below 2, or shorter than the stability window, is TooShort with the folder watch's
// message (naming the stability window as typed). With no file read yet (nCols 0) there is
// nothing to refuse: the header reports 0 iterations and the table stays empty.
ResultsHeaderOutcome DoResultsHeader(DataSet &data, const MonParmValues &parms,
                                     const DateTextFn &dateText = generalDateText);
// DoResultsHeader for a data set whose length is known to pass (lengthRefusal gave nullopt):
// the same tables and texts, without checking the length again.
void writeResultsHeader(DataSet &data, const MonParmValues &parms,
                        const DateTextFn &dateText = generalDateText);

} // namespace korvane::model
