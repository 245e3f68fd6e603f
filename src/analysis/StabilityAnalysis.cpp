#include "analysis/StabilityAnalysis.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "model/AnalysisTables.h"
#include "model/CsvKinds.h"
#include "model/ResultCellText.h"
#include "analysis/WindowMeans.h"

namespace korvane::analysis {

using model::DataSet;

namespace {

// RawVal of column c for rows 0..nRows; rows or columns it lacks read 0.
std::span<const double> rawColumn(const model::ReadFile &d, int32_t c, std::vector<double> &padded)
{
    const auto rows = static_cast<std::size_t>(d.nRows) + 1;
    if (c <= d.RawVal.cols() && d.RawVal.rows() >= d.nRows)
        return d.RawVal.column(c).first(rows);
    padded.assign(rows, 0.0);
    if (c <= d.RawVal.cols() && d.RawVal.rows() >= 0) {
        const auto have = d.RawVal.column(c);
        std::copy(have.begin(), have.end(), padded.begin());
    }
    return padded;
}

// A column whose sums or ranges pass the largest double has no trend to show: its row says so in
// words instead of showing Inf or NaN, and no band, first iteration or colour is given to it.
void markTooLarge(model::StabilityResult &d, int32_t c)
{
    auto &cells = d.Cells[static_cast<std::size_t>(c)];
    cells.fill(model::ResultCell{});
    cells[0].kind = model::RangeKind::TooLarge;
    for (int b = 0; b < model::kRanges; ++b)
        d.FirstInBand.at(c, b) = d.FirstInBand2.at(c, b) = 0;
    const auto band = d.BandAt.column(c);
    std::fill(band.begin(), band.end(), static_cast<int16_t>(model::kOutsideBands));
}

model::ResultCell cellAt(const model::StabilityResult &d, int32_t c, int32_t j)
{
    model::ResultCell cell;
    cell.iteration = j;
    cell.trend = d.MAval.at(c, j);
    cell.band = d.BandAt.at(c, j);
    if (cell.band == model::kZeroTrendBand) {
        cell.kind = model::RangeKind::NoRelativeRange;
        cell.band = model::kOutsideBands;
    } else {
        cell.kind = cell.trend == 0 ? model::RangeKind::AllZero : model::RangeKind::Ranged;
        cell.relRange = d.RelRange.at(c, j);
    }
    return cell;
}

// The numbers of one analysed column: window extremes, ranges, bands, first iterations in each
// band and the seven result cells. A zero trend in a window of zeros is stable with range 0; in
// any other window it has no relative range (band 5, never recorded).
void analyseColumn(const model::ReadFile &f, const model::AnalysisParameters &p,
                   model::StabilityResult &d, int32_t c, const model::BandLimits &limits,
                   WindowExtremesFn extremes, int16_t zeroRangeBand)
{
    const int32_t L = p.nPEits, nRows = f.nRows;
    const auto ma = d.MAval.column(c);
    if (!columnFinite(d, c)) {
        markTooLarge(d, c);
        return;
    }
    const auto min = d.WinMin.column(c), max = d.WinMax.column(c);
    extremes(ma, L, {min, max, d.WinMinIt.column(c), d.WinMaxIt.column(c)});

    const auto rel = d.RelRange.column(c);
    const auto band = d.BandAt.column(c);
    auto &cells = d.Cells[static_cast<std::size_t>(c)];
    bool recorded[model::kRanges] = {};
    for (int32_t j = L; j <= nRows; ++j) {
        const auto at = static_cast<std::size_t>(j);
        const double spread = std::fabs(max[at] - min[at]);
        int16_t b;
        if (ma[at] != 0) {
            rel[at] = spread / std::fabs(ma[at]);
            b = band[at] = limits.band(rel[at]);
        } else if (spread == 0) {
            rel[at] = 0;
            b = band[at] = zeroRangeBand;
        } else {
            rel[at] = model::kNoRelativeRange;
            band[at] = model::kZeroTrendBand;
            b = model::kOutsideBands;
        }
        if (j == L) {
            cells[0] = cellAt(d, c, j);
        } else if (b < model::kRanges && !recorded[b]) {
            recorded[b] = true;
            d.FirstInBand.at(c, b) = j;
            d.FirstInBand2.at(c, b) = j;
            cells[static_cast<std::size_t>(model::kRanges - b)] = cellAt(d, c, j);
        }
    }
    cells[6] = cellAt(d, c, nRows);
    // A range that passes the largest number (a spread of extreme values) has nothing to show.
    if (!std::all_of(rel.begin() + L, rel.begin() + nRows + 1,
                     [](double v) { return !(std::fabs(v) > std::numeric_limits<double>::max()); }))
        markTooLarge(d, c);
}

// Runs work(c, scratch) for the columns 1..nCols. A large data set is shared out among the
// cores, a column at a time, each thread with a scratch vector of its own; the columns write
// only their own parts of the tables.
template <typename Work>
void forEachColumn(int32_t nCols, int32_t nRows, Work work)
{
    const int64_t values = static_cast<int64_t>(nCols) * std::max<int32_t>(nRows, 0);
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const unsigned threads = values < 400000 ? 1u : std::min<unsigned>(cores, static_cast<unsigned>(nCols));
    if (threads <= 1) {
        std::vector<double> scratch;
        for (int32_t c = 1; c <= nCols; ++c)
            work(c, scratch);
        return;
    }
    std::atomic<int32_t> next{1};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        std::vector<double> scratch;
        try {
            for (int32_t c = next++; c <= nCols; c = next++)
                work(c, scratch);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            failure = std::current_exception();
            next = nCols + 1;
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back(run);
    run();
    for (std::thread &h : helpers)
        h.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

bool columnFinite(const model::StabilityResult &d, int32_t c)
{
    if (c < 1 || c > d.MAval.cols())
        return true;
    const auto ma = d.MAval.column(c);
    return std::all_of(ma.begin(), ma.end(), [](double v) { return std::isfinite(v); });
}

void AnalyseStability(DataSet &d, const model::BandLimits &limits)
{
    AnalyseStability(d, limits, windowExtremes);
}

void AnalyseStability(DataSet &d, const model::BandLimits &limits, WindowExtremesFn extremes)
{
    analyseInto(d, d, d, limits, extremes);
}

model::StabilityResult AnalyseStability(const model::ReadFile &file,
                                          const model::AnalysisParameters &parameters,
                                          const model::BandLimits &limits)
{
    model::StabilityResult result;
    analyseInto(file, parameters, result, limits, windowExtremes);
    return result;
}

void analyseInto(const model::ReadFile &f, const model::AnalysisParameters &p,
                 model::StabilityResult &d, const model::BandLimits &limits,
                 WindowExtremesFn extremes)
{
    if (!model::analysisTablesFit(d, f.nCols, f.nRows))
        model::recreateAnalysisTables(d, f.nCols, f.nRows);
    if (f.nRows < 0 || f.nCols < 1)
        return;

    const bool evaluated = p.nPEits >= 0 && p.nPEits <= f.nRows;
    const int16_t zeroRangeBand = limits.band(0);
    const model::ColumnRange columns = model::analysedColumns(f.sCSVkind, f.nCols);
    // Every column on its own: its trend, then (when analysed) its window, bands and cells.
    forEachColumn(f.nCols, f.nRows, [&](int32_t c, std::vector<double> &padded) {
        d.MAsum[static_cast<std::size_t>(c)] =
            windowMeans(rawColumn(f, c, padded), p.nMAits, d.MAval.column(c));
        if (evaluated && c >= columns.first && c <= columns.last)
            analyseColumn(f, p, d, c, limits, extremes, zeroRangeBand);
    });
    // The texts, once the numbers are all there.
    model::writeCellTexts(d);
}

} // namespace korvane::analysis
