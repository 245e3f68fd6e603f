// Trends that equal the exact mean of their window, and the columns at the edges: constant, all
// zero, a zero trend in a window that is not all zero, a huge value leaving the window. No text
// of a result ever shows Inf, NaN or an internal marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Locale.h"
#include "session/CaseFollower.h"
#include "foam/FoamFixtures.h"
#include "model/AnalysisTables.h"
#include "model/ResultsCsv.h"
#include "analysis/StabilityAnalysis.h"

using namespace korvane;
using namespace korvane::model;
using namespace korvane::session;
using namespace korvane::analysis;
namespace fs = std::filesystem;

namespace {

const RangePercents kDefaults{1, 1.8, 3.2, 5.7, 10};

DataSet analysed(const std::vector<double> &values, int16_t N, int16_t L)
{
    DataSet d;
    d.sCSVkind = "resid";
    d.nCols = 2;
    d.nRows = static_cast<int32_t>(values.size());
    d.nRowsRead = d.nRows;
    d.nMAits = N;
    d.nPEits = L;
    d.ColTitle = {{"", "0"}, {"Time", "1"}, {"x", "2"}};
    d.RawVal.recreate(2, d.nRows);
    for (int32_t r = 1; r <= d.nRows; ++r) {
        d.RawVal.at(1, r) = r;
        d.RawVal.at(2, r) = values[static_cast<std::size_t>(r - 1)];
    }
    recreateAnalysisTables(d);
    AnalyseStability(d, BandLimits(kDefaults));
    return d;
}

// The mean of rows r - N + 1 .. r (of all rows so far below N), summed in extended precision
// after sorting by size: within a unit in the last place of the exact mean.
double exactMean(const Table2D<double> &raw, int32_t c, int32_t r, int32_t N)
{
    const int32_t from = std::max(1, r - N + 1);
    std::vector<long double> v;
    for (int32_t i = from; i <= r; ++i)
        v.push_back(raw.at(c, i));
    std::sort(v.begin(), v.end(), [](long double a, long double b) { return std::fabs(a) < std::fabs(b); });
    long double s = 0;
    for (long double x : v)
        s += x;
    return static_cast<double>(s / static_cast<long double>(r - from + 1));
}

// Units in the last place between a and b.
double ulps(double a, double b)
{
    if (a == b)
        return 0;
    return std::fabs(a - b) / (std::nextafter(std::fabs(b), INFINITY) - std::fabs(b));
}

void expectNoMarkerText(const DataSet &d)
{
    for (const auto &cells : d.CellText)
        for (const std::string &cell : cells)
            for (const char *bad : {"Inf", "NaN", "nan", "inf", "999999", "0.%"})
                EXPECT_EQ(cell.find(bad), std::string::npos) << cell;
    const std::string csv = resultsTableCsv(d);
    for (const char *bad : {"inf", "nan", ",99999900,", ",99999900\n"})
        EXPECT_EQ(csv.find(bad), std::string::npos) << csv;
}

} // namespace

TEST(ExactTrend, ColumnsAtTheEdges)
{
    ScopedSeparators us(".", ",");
    // A decay over 13 decades: every trend is the mean of its own values.
    std::vector<double> decay;
    for (int i = 0; i < 4000; ++i)
        decay.push_back(5.5e-2 * std::pow(10.0, -13.0 * i / 3999.0) * (1 + 0.01 * std::sin(i)));
    const DataSet d = analysed(decay, 50, 500);
    for (int32_t r = 1; r <= d.nRows; ++r)
        ASSERT_LE(ulps(d.MAval.at(2, r), exactMean(d.RawVal, 2, r, 50)), 2) << r;

    const struct {
        const char *what;
        std::vector<double> values;
        int16_t N, L;
        double lastTrend;
        RangeKind lastKind;
        const char *lastCell;
        int32_t firstInBand0;
    } cases[] = {
        {"constant", std::vector<double>(60, 293.15), 7, 20, 293.15, RangeKind::Ranged, "293.2_0%at60i", 21},
        {"constant beyond 1e10", std::vector<double>(60, 3e10), 7, 20, 3e10, RangeKind::Ranged,
         "30000000000_0%at60i", 21},
        {"all zero", std::vector<double>(60, 0), 7, 20, 0, RangeKind::AllZero, "0.000_0%at60i", 21},
        {"zero trend, window not all zero", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, -5, 5}, 2, 4, 0,
         RangeKind::NoRelativeRange, "0.000_no % (zero trend)at12i", 5},
        // Trends 4e306, 2e306, 0.5, then 1: the window of 9 is the first without them.
        {"huge value leaving the window", {4e306, 0, 1, 1, 1, 1, 1, 1, 1, 1}, 2, 5, 1,
         RangeKind::Ranged, "1.000_0%at10i", 9},
    };
    for (const auto &c : cases) {
        const DataSet e = analysed(c.values, c.N, c.L);
        const ResultCell &last = e.Cells[2][6];
        EXPECT_EQ(last.trend, c.lastTrend) << c.what;
        EXPECT_EQ(last.kind, c.lastKind) << c.what;
        EXPECT_EQ(e.CellText[2][6], c.lastCell) << c.what;
        expectNoMarkerText(e);
        if (c.lastKind != RangeKind::NoRelativeRange) {
            EXPECT_EQ(last.relRange, 0) << c.what;
            EXPECT_EQ(last.band, 0) << c.what;
        } else {
            EXPECT_EQ(last.band, kOutsideBands) << c.what;
            EXPECT_EQ(e.BandAt.at(2, 12), kZeroTrendBand) << c.what;
        }
        EXPECT_EQ(e.FirstInBand.at(2, 0), c.firstInBand0) << c.what;
    }
}

// A range whose percentage passes the largest double keeps its digits, in the table and the csv.
TEST(ExactTrend, RangeTooLargeForAPercentageIsNoInf)
{
    ScopedSeparators us(".", ",");
    const DataSet d = analysed({4e306, 0, 1, 1, 1, 1, 1, 1, 1, 1}, 2, 5);
    // Window 0..5 spans 4e306 over a trend of 1.
    EXPECT_EQ(d.CellText[2][0], "1.000_4" + std::string(308, '0') + "%at5i");
    EXPECT_NE(resultsTableCsv(d).find(",5,1,4e+308,"), std::string::npos) << resultsTableCsv(d);
    expectNoMarkerText(d);
}

// Real files: a volume integral falling over 13 decades, and the all-zero porous forces and the
// zero z forces of a 2-D case.
TEST(ExactTrend, RealFiles)
{
    test::TempDir dir;
    const fs::path data = fs::path(KORVANE_TEST_DATA) / "stability";
    const fs::path integr = dir.path() / "bomb" / "postProcessing" / "integr" / "0";
    fs::create_directories(integr);
    ASSERT_EQ(std::system(("gzip -dc '" + (data / "org-v9_integr_0_volFieldValue.dat.gz").string() +
                           "' > '" + (integr / "volFieldValue.dat").string() + "'").c_str()),
              0);
    const fs::path forces = dir.path() / "porous" / "postProcessing" / "forces" / "0";
    fs::create_directories(forces);
    fs::copy_file(data / "org-v4.1_forces_0_forces.dat", forces / "forces.dat");

    session::CaseFollower bomb(dir.path() / "bomb");
    bomb.tick();
    DataSet d;
    static_cast<ReadFile &>(d) = bomb.readFile("integr/volFieldValue.dat");
    ASSERT_EQ(d.ColTitle[4][0], "volIntegrate(rhoCH4)");
    d.nMAits = 50;
    d.nPEits = 500;
    recreateAnalysisTables(d);
    AnalyseStability(d, BandLimits(kDefaults));
    for (int32_t r = 1; r <= d.nRows; ++r)
        ASSERT_LE(ulps(d.MAval.at(4, r), exactMean(d.RawVal, 4, r, 50)), 2) << r;
    EXPECT_LT(d.MAval.at(4, d.nRows), 1e-17);
    expectNoMarkerText(d);

    session::CaseFollower porous(dir.path() / "porous");
    porous.tick();
    DataSet f;
    static_cast<ReadFile &>(f) = porous.readFile("forces/forces.dat");
    f.nMAits = 10;
    f.nPEits = 50;
    recreateAnalysisTables(f);
    AnalyseStability(f, BandLimits(kDefaults));
    int allZero = 0;
    for (int32_t c = 2; c <= f.nCols; ++c) {
        const auto v = f.RawVal.column(c);
        if (std::all_of(v.begin() + 1, v.end(), [](double x) { return x == 0; })) {
            ++allZero;
            EXPECT_EQ(f.Cells[static_cast<std::size_t>(c)][6].kind, RangeKind::AllZero) << c;
            EXPECT_EQ(f.CellText[static_cast<std::size_t>(c)][6], "0.000_0%at" + std::to_string(f.nRows) + "i");
        }
    }
    EXPECT_GE(allZero, 6);   // the porous forces and moments
    expectNoMarkerText(f);
}
