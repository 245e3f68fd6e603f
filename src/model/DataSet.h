#pragma once
// A monitored data set: the file as read, the parameters of its analysis and what the analysis
// gives. Three value types, and the data set that composes them.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/Table2D.h"

namespace korvane::model {

// Band numbers: 0..4 the range boxes from the smallest percentage up, 5 outside every range.
constexpr int kRanges = 5;
constexpr int kOutsideBands = 5;
// A trend of exactly 0 in a window whose trend values are not all 0 has no relative range: BandAt
// holds kZeroTrendBand there and RelRange kNoRelativeRange (not a number, never shown: the texts
// say so in words). A window whose trend values are all 0 is perfectly stable: range 0, the band
// of 0 %.
constexpr int16_t kZeroTrendBand = 9999;
constexpr double kNoRelativeRange = std::numeric_limits<double>::quiet_NaN();
inline bool hasRelativeRange(double relRange) { return relRange == relRange; }

// What a result cell holds at its iteration.
enum class RangeKind : uint8_t {
    None,             // no cell (a range never reached, a column not analysed)
    Ranged,           // relRange is the range of the trend over the window, a fraction
    AllZero,          // every trend value of the window is 0: stable, range 0
    NoRelativeRange,  // the trend is 0 but the window is not: no relative range
    TooLarge,         // the column's sums pass the largest number: no trend at all
};

// One result cell of a column, as numbers: its iteration, the trend there and the range.
struct ResultCell {
    RangeKind kind = RangeKind::None;
    int32_t iteration = 0;
    double trend = 0;
    double relRange = 0;   // 0 unless kind is Ranged
    int16_t band = kOutsideBands;  // the band of the range (kOutsideBands without one)
};
constexpr int kCells = 7;  // iteration L, first in bands 4..0, the last iteration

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

    // Per-band tables [c][b] and the result cells [c][k], k = 0..6: as numbers (Cells, what the
    // analysis gives) and as the table shows them (CellText, made from Cells after it; k = 7 is
    // never written).
    Table2D<int32_t> FirstInBand;
    Table2D<int32_t> FirstInBand2; // the same values; captions and text clicks read this one
    std::vector<std::array<ResultCell, kCells>> Cells;
    std::vector<std::array<std::string, 8>> CellText;

    // The header of the results text, and the line naming the columns left out of the table
    // (empty when none is).
    std::string sResultsHeader;
    std::string sLeftOutNote;
    int32_t nHeaderLen = 0;
};

// The held data set: a file, the parameters of its analysis and its result. The monitoring
// session owns the one the windows show; everything else reads it.
struct DataSet : ReadFile, AnalysisParameters, StabilityResult {};

} // namespace korvane::model
