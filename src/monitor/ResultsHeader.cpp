/*
 * Starts the analysis of the held data set: re-creates its tables, takes the window lengths and
 * percentages from the boxes, shortens the windows when the file has too few rows, and builds the
 * three-line header text with its length in characters. The Applied fields keep the lengths as
 * asked, so the too-short message quotes the requested window rather than the shortened one.
 */
#include "monitor/ResultsHeader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/Utf8.h"
#include "monitor/AnalysisTables.h"

namespace korvane::monitor {
namespace {

int16_t toInt16(double v)
{
    // Rounds to nearest, then clamps into the int16 range, so a box value of 40000 becomes 32767.
    v = std::nearbyint(v);
    return static_cast<int16_t>(std::clamp(v, double(std::numeric_limits<int16_t>::min()),
                                           double(std::numeric_limits<int16_t>::max())));
}

} // namespace

std::string tooFewLinesMessage(int32_t rowsRead, int32_t window)
{
    return "There are only " + std::to_string(rowsRead) +
           " iterations of data in the file and we are looking for " + std::to_string(window) +
           " iteration stable results so I skipped this file";
}

ResultsHeaderOutcome DoResultsHeader(MonitorData &data, const MonParmTexts &boxes,
                                     const DateTextFn &dateText)
{
    recreateAnalysisTables(data);

    data.nMAits = toInt16(boxValue(boxes.MAits).value_or(0));
    data.nPEits = toInt16(boxValue(boxes.PEits).value_or(0));
    for (int b = 0; b < kRanges; ++b)
        data.PctApplied[static_cast<std::size_t>(b)] =
            static_cast<float>(boxValue(boxes.pct[static_cast<std::size_t>(b)]).value_or(0));
    data.nMAitsApplied = data.nMAits;
    data.nPEitsApplied = data.nPEits;

    const int32_t nRows = data.nRows;
    // Half the rows, rounded under the current rounding mode: 100 rows give 50, 3 rows give 2.
    const auto R = static_cast<int32_t>(std::nearbyint(nRows / 2.0));
    std::string line3;
    const bool reduced = R < data.nPEits;
    if (reduced) {
        line3 = "You wanted % over " + std::to_string(data.nPEits) +
                " iterations, but there is only enough data to show % over " + std::to_string(R) +
                " iterations using a moving average over " + std::to_string(nRows - R) +
                " iterations.";
        // Example: 100 rows with 80 asked gives a percentage window of 50 over a moving average of
        // 50.
        data.nPEits = static_cast<int16_t>(R);
        data.nMAits = toInt16(nRows - R);
    } else {
        line3 = "Showing % stable values over " + std::to_string(data.nPEits) +
                " iterations using a moving average over " + std::to_string(data.nMAits) +
                " iterations.";
    }

    // Without a given formatter the date is written by generalDateText.
    const std::string date = dateText ? dateText(data.dCSVdate) : generalDateText(data.dCSVdate);
    data.sResultsHeader = "Sim Run ID = unknown\r\nFrom CSV file: '" + data.sCSVbase +
                          "' dated: " + date + " containing " + std::to_string(nRows) +
                          " iterations.\r\n" + line3 + "\r\n";
    // Counted in characters, not bytes, like the positions of the results table.
    data.nHeaderLen = static_cast<int32_t>(utf8Length(data.sResultsHeader));
    data.bNewDataSet = -1;

    ResultsHeaderOutcome outcome;
    // Only a file with columns can be too short; example: 3 rows leave R = 2 and a moving average
    // of 1, below the minimum of 2.
    if (data.nCols > 0 && ((reduced && data.nMAits < 2) || nRows < data.nPEits)) {
        outcome.status = ResultsHeaderOutcome::Status::TooShort;
        outcome.message = tooFewLinesMessage(data.nRowsRead, data.nPEitsApplied);
    }
    return outcome;
}

} // namespace korvane::monitor
