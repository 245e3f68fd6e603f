/*
 * Builds the header of a new result set and decides whether the data is long enough. windowsFor
 * derives the window lengths from the boxes and the row count, and lengthRefusal applies the
 * length rule to them. writeResultsHeader rebuilds the analysis tables, records the applied
 * parameters and writes the header and the left-out note. DoResultsHeader writes the header first
 * and only then checks the length, so a refused file still leaves a fresh header and rebuilt
 * tables behind.
 */
#include "model/ResultsHeader.h"
#include "common/VbConvert.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/Utf8.h"
#include "model/AnalysisTables.h"
#include "model/CsvKinds.h"

namespace korvane::model {

std::string tooFewLinesMessage(int32_t rowsRead, int32_t window)
{
    return "There are only " + std::to_string(rowsRead) +
           " iterations of data in the file and we are looking for " + std::to_string(window) +
           " iteration stable results so I skipped this file";
}

namespace {

struct Windows {
    int16_t MAits = 0, PEits = 0;  // as the boxes ask
    bool reduced = false;          // the file is too short for the stability window asked
    int16_t MAitsUsed = 0, PEitsUsed = 0;
};

// The lengths asked in the boxes and those a file of nRows data lines leaves: when R = nRows / 2
// (half to even) is below the stability window, the windows shrink to R and nRows - R.
Windows windowsFor(int32_t nRows, const MonParmValues &parms)
{
    Windows w;
    w.MAits = w.MAitsUsed = parms.MAits;
    w.PEits = w.PEitsUsed = parms.PEits;
    // In the default rounding mode nearbyint rounds halves to even: nRows 5 gives R 2, and nRows 7
    // gives R 4.
    const auto R = static_cast<int32_t>(std::nearbyint(nRows / 2.0));
    // Only the stability window is compared. For example, nRows 30 and PEits 20 give R 15 < 20, so
    // both windows become 15.
    w.reduced = R < w.PEits;
    if (w.reduced) {
        w.PEitsUsed = static_cast<int16_t>(R);
        w.MAitsUsed = roundToInt16(nRows - R);
    }
    return w;
}

} // namespace

std::string leftOutNote(const ReadFile &file)
{
    const ColumnRange analysed = analysedColumns(file.sCSVkind, file.nCols);
    std::string names;
    // Starts at column 2 and stops at nCols or at the end of ColTitle, whichever comes first.
    for (int32_t c = 2; c <= file.nCols && c < static_cast<int32_t>(file.ColTitle.size()); ++c) {
        const bool inTable = c >= analysed.first && c <= analysed.last &&
                             !leftOutOfTable(file.sCSVkind, c);
        if (!inTable)
            names += (names.empty() ? "'" : ", '") + file.ColTitle[static_cast<std::size_t>(c)][0] + "'";
    }
    if (names.empty())
        return {};
    return "Columns left out of the table (a \"" + file.sCSVkind + "\" file): " + names;
}

std::string resultsHeaderText(const StabilityResult &result)
{
    return result.sLeftOutNote.empty() ? result.sResultsHeader
                                        : result.sResultsHeader + result.sLeftOutNote + "\r\n";
}

std::optional<std::string> lengthRefusal(int32_t nRows, int32_t nRowsRead, int32_t nCols,
                                         const MonParmValues &parms)
{
    // Example: nRows 3 and PEits 20 give R 2, which is reduced, and MAitsUsed 1 < 2, so the file
    // is refused. The message names w.PEits, the window as typed, not the shortened one.
    const Windows w = windowsFor(nRows, parms);
    // With no file read yet there is nothing to refuse.
    if (nCols > 0 && ((w.reduced && w.MAitsUsed < 2) || nRows < w.PEitsUsed))
        return tooFewLinesMessage(nRowsRead, w.PEits);
    return std::nullopt;
}

ResultsHeaderOutcome DoResultsHeader(DataSet &data, const MonParmValues &parms,
                                     const DateTextFn &dateText)
{
    writeResultsHeader(data, parms, dateText);
    ResultsHeaderOutcome outcome;
    if (auto refusal = lengthRefusal(data.nRows, data.nRowsRead, data.nCols, parms)) {
        outcome.status = ResultsHeaderOutcome::Status::TooShort;
        outcome.message = std::move(*refusal);
    }
    return outcome;
}

void writeResultsHeader(DataSet &data, const MonParmValues &parms, const DateTextFn &dateText)
{
    // Runs on every DoResultsHeader call, refused or not, because the length check comes after
    // this.
    recreateAnalysisTables(data);

    const Windows w = windowsFor(data.nRows, parms);
    data.nMAits = w.MAits;
    data.nPEits = w.PEits;
    for (int b = 0; b < kRanges; ++b)
        data.PctApplied[static_cast<std::size_t>(b)] =
            static_cast<float>(parms.pct[static_cast<std::size_t>(b)]);
    // The applied windows are recorded before the reduction below, so they keep the lengths as
    // asked, not the shortened ones.
    data.nMAitsApplied = data.nMAits;
    data.nPEitsApplied = data.nPEits;

    const int32_t nRows = data.nRows;
    // Recomputed with the same rounding as windowsFor, so the message names the same shortened
    // length.
    const auto R = static_cast<int32_t>(std::nearbyint(nRows / 2.0));
    std::string line3;
    if (w.reduced) {
        line3 = "You wanted % over " + std::to_string(data.nPEits) +
                " iterations, but there is only enough data to show % over " + std::to_string(R) +
                " iterations using a moving average over " + std::to_string(nRows - R) +
                " iterations.";
        data.nPEits = w.PEitsUsed;
        data.nMAits = w.MAitsUsed;
    } else {
        line3 = "Showing % stable values over " + std::to_string(data.nPEits) +
                " iterations using a moving average over " + std::to_string(data.nMAits) +
                " iterations.";
    }

    // An empty dateText callable falls back to generalDateText.
    const std::string date = dateText ? dateText(data.dCSVdate) : generalDateText(data.dCSVdate);
    const char *source =
        data.origin == ReadFile::Origin::OpenFoamFile ? "From OpenFOAM file: '" : "From CSV file: '";
    data.sResultsHeader = "Sim Run ID = unknown\r\n" + std::string(source) + data.sCSVbase +
                          "' dated: " + date + " containing " + std::to_string(nRows) +
                          " iterations.\r\n" + line3 + "\r\n";
    data.sLeftOutNote = leftOutNote(data);
    // Counts characters, not bytes, of the header lines and the note together.
    data.nHeaderLen = static_cast<int32_t>(utf8Length(resultsHeaderText(data)));
}

} // namespace korvane::model
