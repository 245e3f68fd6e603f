// Speed of the column statistics (transient cut, mean and interval, drift, period) of a data
// set of 30 columns x 100 000 rows: columns that settle with noise, oscillate about a mean or
// about zero, drift, or carry strongly correlated noise, the kinds a solver writes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "analysis/ColumnStatistics.h"

namespace {

using namespace korvane::analysis;

constexpr int kColumns = 30;
constexpr std::size_t kRows = 100000;

const std::vector<std::vector<double>> &columns()
{
    static const std::vector<std::vector<double>> c = [] {
        std::vector<std::vector<double>> cols(kColumns, std::vector<double>(kRows));
        std::mt19937 random(23);
        std::normal_distribution<double> normal(0, 1);
        for (int c = 0; c < kColumns; ++c) {
            const double level = 0.1 * (c % 7 + 1);
            const double phi = 0.5 + 0.45 * (c % 4) / 3.0;
            double e = 0;
            for (std::size_t r = 0; r < kRows; ++r) {
                e = phi * e + 0.01 * level * std::sqrt(1 - phi * phi) * normal(random);
                const double t = static_cast<double>(r);
                double v = level + e;
                switch (c % 5) {
                case 0: v += level * std::exp(-t / 3000); break;                    // settles
                case 1: v += 0.05 * level * std::sin(2 * std::numbers::pi * t / 37.3); break;
                case 2: v = e + 0.05 * std::sin(2 * std::numbers::pi * t / 311.0); break;  // zero mean
                case 3: v += 0.02 * level * t / kRows; break;                          // drifts
                default: break;                                                        // noise
                }
                cols[c][r] = v;
            }
        }
        return cols;
    }();
    return c;
}

void BM_ColumnStatistics_30x100000(benchmark::State &state)
{
    const auto &cols = columns();
    for (auto _ : state)
        for (const auto &col : cols) {
            const ColumnStatistics s = columnStatistics(col, {});
            benchmark::DoNotOptimize(s.mean);
        }
    state.SetItemsProcessed(state.iterations() * int64_t{kColumns} * int64_t{kRows});
}
BENCHMARK(BM_ColumnStatistics_30x100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// One column of each kind, to see where the time goes.
void BM_ColumnStatistics_OneColumn(benchmark::State &state)
{
    const auto &col = columns()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        const ColumnStatistics s = columnStatistics(col, {});
        benchmark::DoNotOptimize(s.mean);
    }
}
BENCHMARK(BM_ColumnStatistics_OneColumn)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
