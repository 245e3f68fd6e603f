// Speed of the stability analysis on a "force" data set of 30 columns x 100 000 iterations with
// a moving average over 50 and a stability window of 500 iterations: the whole analysis with the
// window extremes from monotonic queues against the same analysis with the full window scan,
// the whole analysis for other lengths of the moving average and the window, and the parts on
// their own.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "model/AnalysisTables.h"
#include "model/NumberTexts.h"
#include "analysis/StabilityAnalysis.h"
#include "stability_data.h"

namespace {

using namespace korvane::model;
using namespace korvane::analysis;

const RangePercents kDefaults{1, 1.8, 3.2, 5.7, 10};

DataSet &dataSet()
{
    static DataSet d = [] {
        DataSet m;
        bench::fillForceDataSet(m);
        return m;
    }();
    return d;
}

void runAnalysis(benchmark::State &state, WindowExtremesFn extremes)
{
    DataSet &d = dataSet();
    for (auto _ : state) {
        state.PauseTiming();
        recreateAnalysisTables(d);
        state.ResumeTiming();
        AnalyseStability(d, BandLimits(kDefaults), extremes);
        benchmark::DoNotOptimize(d.CellText.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t{d.nCols} * d.nRows);
}

void BM_AnalyseStability_Queues(benchmark::State &state) { runAnalysis(state, windowExtremes); }
void BM_AnalyseStability_FullScan(benchmark::State &state) { runAnalysis(state, windowExtremesScan); }
BENCHMARK(BM_AnalyseStability_Queues)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_AnalyseStability_FullScan)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole analysis with a moving average over N = range(0) and a stability window of
// L = range(1) iterations: exact trends and window extremes cost the same whatever N and L are.
void BM_AnalyseStability_Lengths(benchmark::State &state)
{
    DataSet &d = dataSet();
    const int16_t keepN = d.nMAits, keepL = d.nPEits;
    d.nMAits = static_cast<int16_t>(state.range(0));
    d.nPEits = static_cast<int16_t>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        recreateAnalysisTables(d);
        state.ResumeTiming();
        AnalyseStability(d, BandLimits(kDefaults));
        benchmark::DoNotOptimize(d.CellText.data());
    }
    d.nMAits = keepN;
    d.nPEits = keepL;
    state.SetItemsProcessed(state.iterations() * int64_t{d.nCols} * d.nRows);
}
BENCHMARK(BM_AnalyseStability_Lengths)
    ->Args({50, 500})->Args({5000, 500})->Args({50, 50})->Args({50, 5000})
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The table re-creation that precedes every analysis.
void BM_RecreateAnalysisTables(benchmark::State &state)
{
    DataSet &d = dataSet();
    for (auto _ : state)
        recreateAnalysisTables(d);
}
BENCHMARK(BM_RecreateAnalysisTables)->Unit(benchmark::kMillisecond);

// One column's window extremes.
void BM_WindowExtremesColumn(benchmark::State &state)
{
    DataSet &d = dataSet();
    recreateAnalysisTables(d);
    AnalyseStability(d, BandLimits(kDefaults));
    const auto extremes = state.range(0) ? windowExtremes : windowExtremesScan;
    for (auto _ : state)
        extremes(d.MAval.column(8), d.nPEits,
                 {d.WinMin.column(8), d.WinMax.column(8), d.WinMinIt.column(8), d.WinMaxIt.column(8)});
    state.SetItemsProcessed(state.iterations() * d.nRows);
}
BENCHMARK(BM_WindowExtremesColumn)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The band of one relative range: prepared thresholds against the rounding on every call.
std::vector<double> ranges()
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> exponent(-4, 0);
    std::vector<double> v(4096);
    for (auto &x : v)
        x = std::pow(10, exponent(random));
    return v;
}

void BM_StableBand_Prepared(benchmark::State &state)
{
    const auto v = ranges();
    const BandLimits limits(kDefaults);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(limits.band(v[i++ & 4095]));
}
BENCHMARK(BM_StableBand_Prepared);

void BM_StableBand_Rounding(benchmark::State &state)
{
    const auto v = ranges();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(StableBand(v[i++ & 4095], kDefaults));
}
BENCHMARK(BM_StableBand_Rounding);

void BM_BandLimitsPreparation(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BandLimits(kDefaults));
}
BENCHMARK(BM_BandLimitsPreparation)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
