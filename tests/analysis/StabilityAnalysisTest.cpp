#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/Locale.h"
#include "model/AnalysisTables.h"
#include "analysis/StabilityAnalysis.h"

using namespace korvane;
using namespace korvane::model;
using namespace korvane::analysis;

namespace {

const RangePercents kDefaults{1, 1.8, 3.2, 5.7, 10};

// A data set as the reading leaves it: columns[c - 1] holds rows 1..n of column c.
DataSet dataSet(const std::string &kind, const std::vector<std::vector<double>> &columns,
                    int16_t N, int16_t L)
{
    DataSet d;
    d.sCSVkind = kind;
    d.nCols = static_cast<int32_t>(columns.size());
    d.nRows = columns.empty() ? 0 : static_cast<int32_t>(columns[0].size());
    d.nRowsRead = d.nRows;
    d.nMAits = N;
    d.nPEits = L;
    d.RawVal.recreate(d.nCols, d.nRows);
    for (int32_t c = 1; c <= d.nCols; ++c)
        for (int32_t r = 1; r <= d.nRows; ++r)
            d.RawVal.at(c, r) = columns[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r - 1)];
    recreateAnalysisTables(d);
    return d;
}

std::vector<double> column(const Table2D<double> &t, int32_t c)
{
    const auto s = t.column(c);
    return {s.begin(), s.end()};
}

template <typename T>
std::vector<T> column(const Table2D<T> &t, int32_t c)
{
    const auto s = t.column(c);
    return {s.begin(), s.end()};
}

// Doubles compared bit for bit, so that "no relative range" (not a number) equals itself.
std::vector<uint64_t> bits(const std::vector<double> &v)
{
    std::vector<uint64_t> out;
    for (double x : v)
        out.push_back(std::bit_cast<uint64_t>(x));
    return out;
}

std::vector<int32_t> firstInBand(const DataSet &d, int32_t c)
{
    std::vector<int32_t> v;
    for (int b = 0; b < kRanges; ++b)
        v.push_back(d.FirstInBand.at(c, b));
    return v;
}

} // namespace

// Nine iterations, N = 2, L = 2, worked out by hand. Column 2 rises and falls through bands 2
// and 3 and settles into band 0, never touching bands 1 and 4; column 3 has a zero trend at
// iterations 2 to 4 and then jumps from band 5 straight to band 0; column 1 (time) is only
// averaged.
TEST(AnalyseStability, SmallDataSetCellByCell)
{
    ScopedSeparators us(".", ",");
    DataSet d = dataSet("resid",
                            {{1, 2, 3, 4, 5, 6, 7, 8, 9},
                             {100, 100, 104, 96, 100, 100.5, 100, 100.5, 100},
                             {1, -1, 1, -1, 2, 2, 2, 2, 2}},
                            2, 2);
    AnalyseStability(d, BandLimits(kDefaults));

    EXPECT_EQ(column(d.MAval, 1), (std::vector<double>{0, 1, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5}));
    EXPECT_EQ(column(d.MAval, 2),
              (std::vector<double>{0, 100, 100, 102, 100, 98, 100.25, 100.25, 100.25, 100.25}));
    EXPECT_EQ(column(d.MAval, 3), (std::vector<double>{0, 1, 0, 0, 0, 0.5, 2, 2, 2, 2}));
    EXPECT_EQ(d.MAsum, (std::vector<double>{0, 1, 100, 1}));

    // Column 1 is not analysed.
    EXPECT_EQ(column(d.WinMin, 1), std::vector<double>(10, 0));
    EXPECT_EQ(column(d.BandAt, 1), std::vector<int16_t>(10, 0));
    EXPECT_EQ(d.CellText[1][6], "");

    EXPECT_EQ(column(d.WinMin, 2), (std::vector<double>{0, 0, 100, 100, 100, 98, 98, 98, 100.25, 100.25}));
    EXPECT_EQ(column(d.WinMinIt, 2), (std::vector<int32_t>{0, 0, 1, 1, 2, 5, 5, 5, 6, 7}));
    EXPECT_EQ(column(d.WinMax, 2),
              (std::vector<double>{0, 0, 100, 102, 102, 102, 100.25, 100.25, 100.25, 100.25}));
    EXPECT_EQ(column(d.WinMaxIt, 2), (std::vector<int32_t>{0, 0, 1, 3, 3, 3, 6, 6, 6, 7}));
    EXPECT_EQ(column(d.RelRange, 2), (std::vector<double>{0, 0, 0, 2 / 102.0, 2 / 100.0, 4 / 98.0,
                                                          2.25 / 100.25, 2.25 / 100.25, 0, 0}));
    EXPECT_EQ(column(d.BandAt, 2), (std::vector<int16_t>{0, 0, 0, 2, 2, 3, 2, 2, 0, 0}));
    EXPECT_EQ(firstInBand(d, 2), (std::vector<int32_t>{8, 0, 3, 5, 0}));
    EXPECT_EQ(d.CellText[2], (std::array<std::string, 8>{"100.0_0%at2i", "", "98.00_4.1%at5i",
                                                          "102.0_2.0%at3i", "", "100.3_0%at8i",
                                                          "100.3_0%at9i", ""}));

    EXPECT_EQ(column(d.WinMin, 3), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0.5, 2, 2}));
    EXPECT_EQ(column(d.WinMinIt, 3), (std::vector<int32_t>{0, 0, 2, 2, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(column(d.WinMax, 3), (std::vector<double>{0, 0, 1, 1, 0, 0.5, 2, 2, 2, 2}));
    EXPECT_EQ(column(d.WinMaxIt, 3), (std::vector<int32_t>{0, 0, 1, 1, 2, 5, 6, 6, 6, 7}));
    // A zero trend has no relative range while its window holds other trend values (2 and 3),
    // and is stable at 0 % once the whole window is 0 (4).
    EXPECT_EQ(bits(column(d.RelRange, 3)),
              bits({0, 0, kNoRelativeRange, kNoRelativeRange, 0, 1, 1, 0.75, 0, 0}));
    EXPECT_EQ(column(d.BandAt, 3), (std::vector<int16_t>{0, 0, 9999, 9999, 0, 5, 5, 5, 0, 0}));
    EXPECT_EQ(firstInBand(d, 3), (std::vector<int32_t>{4, 0, 0, 0, 0}));
    EXPECT_EQ(d.CellText[3], (std::array<std::string, 8>{"0.000_no % (zero trend)at2i", "", "", "",
                                                          "", "0.000_0%at4i", "2.000_0%at9i", ""}));
    EXPECT_EQ(d.Cells[3][0].kind, RangeKind::NoRelativeRange);
    EXPECT_EQ(d.Cells[3][5].kind, RangeKind::AllZero);

    for (int32_t c = 0; c <= 3; ++c)
        for (int b = 0; b < kRanges; ++b)
            EXPECT_EQ(d.FirstInBand2.at(c, b), d.FirstInBand.at(c, b));

    // The same cells under a decimal comma.
    ScopedSeparators de(",", ".");
    recreateAnalysisTables(d);
    AnalyseStability(d, BandLimits(kDefaults));
    EXPECT_EQ(d.CellText[2][2], "98,00_4,1%at5i");
    EXPECT_EQ(d.CellText[2][0], "100,0_0%at2i");
}

TEST(AnalyseStability, ConstantColumnIsInBandZeroFromTheFirstIterationAfterTheWindow)
{
    DataSet d = dataSet("resid",
                            {std::vector<double>(20, 1), std::vector<double>(20, 7.5),
                             std::vector<double>(20, 0)},
                            4, 5);
    AnalyseStability(d, BandLimits(kDefaults));
    for (int32_t r = 1; r <= 20; ++r)
        EXPECT_EQ(d.MAval.at(2, r), 7.5) << r;
    for (int32_t r = 5; r <= 20; ++r) {
        EXPECT_EQ(d.RelRange.at(2, r), 0) << r;
        EXPECT_EQ(d.BandAt.at(2, r), 0) << r;
    }
    EXPECT_EQ(firstInBand(d, 2), (std::vector<int32_t>{6, 0, 0, 0, 0}));
    EXPECT_EQ(d.CellText[2][5], "7.500_0%at6i");
    // Column 3 is all zero: perfectly stable, 0 % in band 0, like any constant.
    EXPECT_EQ(d.BandAt.at(3, 9), 0);
    EXPECT_EQ(d.RelRange.at(3, 9), 0);
    EXPECT_EQ(firstInBand(d, 3), (std::vector<int32_t>{6, 0, 0, 0, 0}));
    EXPECT_EQ(d.Cells[3][6].kind, RangeKind::AllZero);
    EXPECT_EQ(d.Cells[3][6].band, 0);
    EXPECT_EQ(d.CellText[3][6], "0.000_0%at20i");
}

TEST(AnalyseStability, WindowAsLongAsTheFileWritesOnlyTheFirstAndLastCells)
{
    ScopedSeparators us(".", ",");
    DataSet d = dataSet("resid", {{1, 2, 3}, {4, 5, 6}}, 2, 3);
    AnalyseStability(d, BandLimits(kDefaults));
    // Trend 4, 4.5, 5.5; window 1..3 spans 1.5 around 5.5: 27 %.
    EXPECT_EQ(d.CellText[2][0], "5.500_27%at3i");
    EXPECT_EQ(d.CellText[2][6], d.CellText[2][0]);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(d.CellText[2][static_cast<std::size_t>(k)], "");
    EXPECT_EQ(firstInBand(d, 2), std::vector<int32_t>(5, 0));
}

// Moving-average lengths that the windows of a short file or an unchecked parameter file give.
TEST(AnalyseStability, MovingAverageLengthsAtTheEdges)
{
    const std::vector<double> values{1e16, 1, -1e16, 3, 0.1, 0.2};
    // No smoothing for 1 (and anything below): the trend is the raw value, nothing divides by 0.
    for (int16_t N : {1, 0, -3}) {
        DataSet d = dataSet("resid", {std::vector<double>(6, 0), values}, N, 2);
        AnalyseStability(d, BandLimits(kDefaults));
        EXPECT_EQ(d.MAval.at(2, 0), 0) << N;
        for (int32_t r = 1; r <= 6; ++r)
            EXPECT_EQ(d.MAval.at(2, r), values[static_cast<std::size_t>(r - 1)]) << N << " r " << r;
        EXPECT_EQ(d.MAsum[2], 0);
    }
    // Longer than the file: the mean of all values so far, up to the last row.
    for (int16_t N : {5, 6, 7, 300}) {
        DataSet d = dataSet("resid", {std::vector<double>(4, 0), {1, 2, 3, 4}}, N, 2);
        AnalyseStability(d, BandLimits(kDefaults));
        EXPECT_EQ(column(d.MAval, 2), (std::vector<double>{0, 1, 1.5, 2, 2.5})) << N;
        EXPECT_EQ(d.MAsum[2], 10) << N;
        EXPECT_EQ(d.CellText[2][6], "2.500_40%at4i") << N;  // window 2..4: 1.5 to 2.5
    }
    // One row short of the file: the growing phase ends at N - 1, then one full window.
    DataSet d = dataSet("resid", {std::vector<double>(4, 0), {1, 2, 3, 6}}, 4, 2);
    AnalyseStability(d, BandLimits(kDefaults));
    EXPECT_EQ(column(d.MAval, 2), (std::vector<double>{0, 1, 1.5, 2, 3}));
    EXPECT_EQ(d.MAsum[2], 6);
}

TEST(AnalyseStability, AnalysedColumnsFollowTheKind)
{
    std::vector<std::vector<double>> columns(9, std::vector<double>(10));
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (std::size_t r = 0; r < 10; ++r)
            columns[c][r] = static_cast<double>(c + 1 + r % 3);
    DataSet d = dataSet("force", columns, 2, 3);
    AnalyseStability(d, BandLimits(kDefaults));
    EXPECT_NE(d.MAval.at(7, 5), 0);          // every column is averaged
    EXPECT_EQ(d.WinMax.at(7, 5), 0);         // but column 7 of a force file is not analysed
    EXPECT_EQ(d.CellText[7][0], "");
    EXPECT_NE(d.WinMax.at(8, 5), 0);
    EXPECT_NE(d.CellText[9][6], "");

    // A coeff file: columns 2 and 3 only.
    DataSet coeff = dataSet("coeff", columns, 2, 3);
    AnalyseStability(coeff, BandLimits(kDefaults));
    EXPECT_EQ(coeff.CellText[1][6], "");
    EXPECT_NE(coeff.CellText[2][6], "");
    EXPECT_NE(coeff.CellText[3][6], "");
    EXPECT_EQ(coeff.CellText[4][6], "");
}

// The whole analysis with the queues and with the full scan, on a force file whose values
// repeat a lot (ties in every window), negative trends and trends crossing zero.
TEST(AnalyseStability, QueuesAndFullScanGiveTheSameDataSet)
{
    std::mt19937 random(99);
    std::uniform_int_distribution<int> level(-3, 3);
    std::vector<std::vector<double>> columns(14, std::vector<double>(1500));
    for (auto &col : columns)
        for (auto &v : col)
            v = level(random) * 0.5 + (random() % 7 == 0 ? 0 : -1);
    for (auto [N, L] : {std::pair<int16_t, int16_t>{2, 1}, {3, 40}, {50, 500}, {400, 1500}}) {
        DataSet fast = dataSet("force", columns, N, L);
        DataSet scan = fast;
        AnalyseStability(fast, BandLimits(kDefaults));
        AnalyseStability(scan, BandLimits(kDefaults), windowExtremesScan);
        for (int32_t c = 1; c <= 14; ++c) {
            EXPECT_EQ(column(fast.WinMin, c), column(scan.WinMin, c)) << c;
            EXPECT_EQ(column(fast.WinMax, c), column(scan.WinMax, c)) << c;
            EXPECT_EQ(column(fast.WinMinIt, c), column(scan.WinMinIt, c)) << c;
            EXPECT_EQ(column(fast.WinMaxIt, c), column(scan.WinMaxIt, c)) << c;
            EXPECT_EQ(bits(column(fast.RelRange, c)), bits(column(scan.RelRange, c))) << c;
            EXPECT_EQ(column(fast.BandAt, c), column(scan.BandAt, c)) << c;
            EXPECT_EQ(firstInBand(fast, c), firstInBand(scan, c)) << c;
            EXPECT_EQ(fast.CellText[static_cast<std::size_t>(c)], scan.CellText[static_cast<std::size_t>(c)]) << c;
            for (double rel : column(fast.RelRange, c))
                ASSERT_FALSE(rel < 0);
        }
    }
}

TEST(AnalysisTables, RecreatedForTheCurrentSizesAndRefitBeforeAnAnalysis)
{
    DataSet d = dataSet("resid", {{1, 2, 3, 4}, {5, 6, 7, 8}}, 2, 2);
    AnalyseStability(d, BandLimits(kDefaults));
    ASSERT_NE(d.CellText[2][6], "");
    recreateAnalysisTables(d);
    EXPECT_TRUE(analysisTablesFit(d));
    EXPECT_EQ(column(d.MAval, 2), std::vector<double>(5, 0));
    EXPECT_EQ(column(d.WinMaxIt, 2), std::vector<int32_t>(5, 0));
    EXPECT_EQ(d.FirstInBand.rows(), 4);
    EXPECT_EQ(d.CellText[2][6], "");
    EXPECT_EQ(d.RawVal.at(2, 4), 8);  // the data stay

    // Tables left from a larger file are re-created by the analysis itself.
    DataSet big = dataSet("resid", {std::vector<double>(50, 1), std::vector<double>(50, 2)}, 2, 2);
    big.nRows = 4;
    big.RawVal = d.RawVal;
    EXPECT_FALSE(analysisTablesFit(big));
    AnalyseStability(big, BandLimits(kDefaults));
    EXPECT_TRUE(analysisTablesFit(big));
    EXPECT_EQ(big.MAval.at(2, 4), 7.5);

    // A header with no data lines, and an empty file.
    DataSet none = dataSet("resid", {{}, {}}, 2, 0);
    AnalyseStability(none, BandLimits(kDefaults));
    EXPECT_EQ(none.MAval.rows(), 0);
    none.nRows = -1;
    AnalyseStability(none, BandLimits(kDefaults));
    EXPECT_TRUE(analysisTablesFit(none));
}

// Finite values whose running sums pass the largest double (or whose window range does): the
// column's row says so in words, and nothing shows Inf or NaN.
TEST(AnalyseStability, ValuesTooLargeToAverageAreSaidInWords)
{
    const std::vector<double> huge(12, -1e308);
    const std::vector<double> calm{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::vector<double> time{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    DataSet d = dataSet("resid", {time, huge, calm}, 2, 4);
    AnalyseStability(d, BandLimits(kDefaults));
    for (int32_t c : {2}) {
        EXPECT_EQ(d.CellText[static_cast<std::size_t>(c)][0], analysis::kValuesTooLarge) << c;
        EXPECT_EQ(firstInBand(d, c), (std::vector<int32_t>{0, 0, 0, 0, 0})) << c;
        for (const auto &cell : d.CellText[static_cast<std::size_t>(c)])
            EXPECT_EQ(cell.find_first_of("IN"), std::string::npos) << cell;
    }
    EXPECT_FALSE(columnFinite(d, 2));
    EXPECT_EQ(d.CellText[3][0], "1.000_0%at4i");
}

// The analysis of a const file with const parameters returns the same result by value as the
// analysis of the held data set in place.
TEST(AnalyseStability, ByValueFromAConstFileAndParameters)
{
    const std::vector<double> time{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<double> ux{1, 1.5, 1.2, 1.3, 1.25, 1.26, 1.24, 1.25, 1.25, 1.25};
    DataSet held = dataSet("resid", {time, ux}, 3, 4);
    const ReadFile &file = held;
    const AnalysisParameters &parameters = held;
    const StabilityResult result = AnalyseStability(file, parameters, BandLimits(kDefaults));
    AnalyseStability(held, BandLimits(kDefaults));
    EXPECT_EQ(column(result.MAval, 2), column(held.MAval, 2));
    EXPECT_EQ(column(result.BandAt, 2), column(held.BandAt, 2));
    EXPECT_EQ(result.CellText[2], held.CellText[2]);
    EXPECT_EQ(result.FirstInBand.at(2, 0), held.FirstInBand.at(2, 0));
}
