/*
 * Sizes the per-column result tables of a stability analysis to the given columns and rows, and
 * checks whether they already have those sizes. analysisTablesFit tests exactly the shapes
 * recreateAnalysisTables gives: tables of cols by rows, band tables of cols by kRanges - 1, and
 * vectors of cols + 1 entries. The DataSet overloads take nCols and nRows from the data set
 * itself.
 */
#include "model/AnalysisTables.h"

#include <algorithm>

namespace korvane::model {
namespace {

// Frees the old table before allocating the new one, so that the peak holds one copy only.
template <typename T>
void recreate(Table2D<T> &table, int32_t cols, int32_t rows)
{
    // Assigning an empty table first releases the old storage before the new one is allocated.
    table = Table2D<T>{};
    table.recreate(cols, rows);
}

template <typename T>
bool fits(const Table2D<T> &table, int32_t cols, int32_t rows)
{
    return table.cols() == cols && table.rows() == rows;
}

} // namespace

void recreateAnalysisTables(DataSet &d) { recreateAnalysisTables(d, d.nCols, d.nRows); }

void recreateAnalysisTables(StabilityResult &d, int32_t nCols, int32_t nRows)
{
    // A negative column count is treated as 0, so the vectors below still get one entry.
    const int32_t cols = std::max(nCols, 0);
    const int32_t rows = nRows;
    recreate(d.MAval, cols, rows);
    recreate(d.RelRange, cols, rows);
    recreate(d.WinMin, cols, rows);
    recreate(d.WinMax, cols, rows);
    recreate(d.WinMinIt, cols, rows);
    recreate(d.WinMaxIt, cols, rows);
    // MAsum is reset to zeros, not just resized.
    d.MAsum = std::vector<double>(static_cast<std::size_t>(cols) + 1, 0.0);
    // Band tables have kRanges - 1 rows whatever nRows is.
    recreate(d.FirstInBand2, cols, kRanges - 1);
    d.CellText = std::vector<std::array<std::string, 8>>(static_cast<std::size_t>(cols) + 1);
    d.Cells = std::vector<std::array<ResultCell, kCells>>(static_cast<std::size_t>(cols) + 1);
    recreate(d.BandAt, cols, rows);
    recreate(d.FirstInBand, cols, kRanges - 1);
}

bool analysisTablesFit(const DataSet &d) { return analysisTablesFit(d, d.nCols, d.nRows); }

bool analysisTablesFit(const StabilityResult &d, int32_t nCols, int32_t nRows)
{
    const int32_t cols = std::max(nCols, 0);
    // Any negative row count is compared as -1.
    const int32_t rows = nRows < 0 ? -1 : nRows;
    // A single table or vector of another size gives false.
    return fits(d.MAval, cols, rows) && fits(d.RelRange, cols, rows) && fits(d.WinMin, cols, rows) &&
           fits(d.WinMax, cols, rows) && fits(d.WinMinIt, cols, rows) &&
           fits(d.WinMaxIt, cols, rows) && fits(d.BandAt, cols, rows) &&
           fits(d.FirstInBand, cols, kRanges - 1) && fits(d.FirstInBand2, cols, kRanges - 1) &&
           d.MAsum.size() == static_cast<std::size_t>(cols) + 1 &&
           d.CellText.size() == static_cast<std::size_t>(cols) + 1 &&
           d.Cells.size() == static_cast<std::size_t>(cols) + 1;
}

} // namespace korvane::model
