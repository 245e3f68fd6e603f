#pragma once
// A monitored data set: the file as read, the parameters of its analysis and what the analysis
// gives. Three value types, and the data set that composes them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "monitor/Table2D.h"

namespace korvane::monitor {

// Band numbers: 0..4 the range boxes from the smallest percentage up, 5 outside every range.
constexpr int kRanges = 5;
constexpr int kOutsideBands = 5;
constexpr int16_t kZeroTrendBand = 9999;   // BandAt where the trend value is exactly 0
constexpr double kZeroTrendRange = 999999; // RelRange where the trend value is exactly 0

// A monitored file as read: its identity, its columns and its values.
struct ReadFile {
    // Where the rows come from: a monitored csv file, or a data set of an OpenFOAM case (named
    // "<fo>/<file>" in sCSVfile and sCSVbase).
    enum class Origin { CsvFile, OpenFoamFile };
    Origin origin = Origin::CsvFile;

    // File identity and reading state.
    std::string sCSVfile;         // name without folder; empty when none was found
    std::string sCSVbase;         // sCSVfile without ".csv"
    double dCSVdate = 0;          // modification time of the file (days since 1899-12-30)
    std::string sCSVkind;         // "force", "coeff", "resid", or empty
    int32_t nRows = 0;            // lines of the file minus one (data lines); -1 for an empty file
    int32_t nRowsRead = 0;

    // Columns: ColTitle[c][0] the header field as read, [c][1] c as text; index 0 unused.
    int32_t nCols = 0;            // any number of fields
    std::vector<std::array<std::string, 2>> ColTitle;

    // RawVal[c][r]: the value of column c in data line r (row 0 and column 0 unused).
    Table2D<double> RawVal;
};

// The parameters an analysis ran with: the lengths used (shortened for short files) and the
// values as applied from the boxes.
struct AnalysisParameters {
    int16_t nMAits = 0;
    int16_t nPEits = 0;
    int16_t nMAitsApplied = 0;
    int16_t nPEitsApplied = 0;
    std::array<float, kRanges> PctApplied{};
};

// What the analysis of a file with its parameters gives: trend lines, window extremes, bands,
// first iterations in each band, the result cells, and the header of the results text.
struct StabilityResult {
    // Per-iteration tables [c][r].
    Table2D<double> MAval;
    std::vector<double> MAsum;    // per column: the sum of the first nMAits - 1 values
    Table2D<double> WinMin, WinMax;
    Table2D<int32_t> WinMinIt, WinMaxIt;  // iterations (whole numbers)
    Table2D<double> RelRange;
    Table2D<int16_t> BandAt;

    // Per-band tables [c][b] and the result cells [c][k], k = 0..7.
    Table2D<int32_t> FirstInBand;
    Table2D<int32_t> FirstInBand2; // the same values; captions and text clicks read this one
    std::vector<std::array<std::string, 8>> CellText;

    // The header of the results text.
    std::string sResultsHeader;
    int32_t nHeaderLen = 0;
};

// The held data set: a file, the parameters of its analysis and its result. The monitoring
// session owns the one the windows show; everything else reads it.
struct DataSet : ReadFile, AnalysisParameters, StabilityResult {};

} // namespace korvane::monitor
