// A full redraw of the results plot (PlotColumn) of one column of 100 000 iterations, batched
// and thinned to the pixel columns against drawing every segment one by one, and the white-dot
// readout of a mouse move, and a whole picture of the plot view without a window. Runs on the
// offscreen platform at the results window's design size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <map>
#include <memory>

#include "model/Palette.h"
#include "results/PlotView.h"
#include "analysis/StabilityAnalysis.h"
#include "stability_data.h"
#include "ui/PictureArea.h"

namespace {

using korvane::results::PlotDriver;

// A plot view without a window at the results window's design size (1290 x 321 pixels).
struct BenchPlot {
    korvane::model::DataSet data;
    korvane::results::ResultsView view;
    korvane::results::PlotView plotView{data, view, [] {
        korvane::results::BandBoxes b;
        b.color = korvane::model::kBandPalette;
        b.text = {"1", "1.8", "3.2", "5.7", "10"};
        return b;
    }};
    PlotDriver *driver = &plotView.driver();
    korvane::ui::PictureArea *plot = plotView.Plot;
};

void fill(BenchPlot &w, int32_t rows)
{
    bench::fillForceDataSet(w.data, 9, rows);
    korvane::analysis::AnalyseStability(w.data, korvane::model::BandLimits({1, 1.8, 3.2, 5.7, 10}));
    w.view.sPlotColName = "pressure_x";
    w.data.ColTitle.assign(10, {});
}

BenchPlot &window(int32_t rows)
{
    static std::map<int32_t, std::unique_ptr<BenchPlot>> windows;
    auto &w = windows[rows];
    if (!w) {
        w = std::make_unique<BenchPlot>();
        fill(*w, rows);
    }
    return *w;
}

void plotRedraw(benchmark::State &state, PlotDriver::CurveDrawing how)
{
    BenchPlot &w = window(static_cast<int32_t>(state.range(0)));
    w.driver->setCurveDrawing(how);
    for (auto _ : state) {
        w.driver->plot(8, 0);
        benchmark::DoNotOptimize(w.plot->image().constBits()); // finish the painting
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlotColumnBatched(benchmark::State &state) { plotRedraw(state, PlotDriver::CurveDrawing::Batched); }
void BM_PlotColumnEverySegment(benchmark::State &state)
{
    plotRedraw(state, PlotDriver::CurveDrawing::EverySegment);
}

// Zoomed to 1000 iterations: fewer iterations than pixel columns, nothing to thin.
void BM_PlotColumnZoomedBatched(benchmark::State &state)
{
    BenchPlot &w = window(static_cast<int32_t>(state.range(0)));
    w.driver->setCurveDrawing(PlotDriver::CurveDrawing::Batched);
    for (auto _ : state) {
        w.driver->plot(8, 0, 50000, 51000);
        benchmark::DoNotOptimize(w.plot->image().constBits());
    }
}

// The worst case for batching: a band that changes at every iteration leaves runs of one
// segment each (a trend hovering exactly on a range limit for the whole file).
void BM_PlotColumnFlickering(benchmark::State &state)
{
    static BenchPlot w;
    static bool filled = false;
    if (!filled) {
        fill(w, 100000);
        for (int32_t i = w.data.nPEits; i <= w.data.nRows; ++i)
            w.data.BandAt.at(8, i) = static_cast<int16_t>(i % 2);
        filled = true;
    }
    w.driver->setCurveDrawing(state.range(0) ? PlotDriver::CurveDrawing::EverySegment
                                             : PlotDriver::CurveDrawing::Batched);
    for (auto _ : state) {
        w.driver->plot(8, 0);
        benchmark::DoNotOptimize(w.plot->image().constBits());
    }
}

// What a mouse move costs: the readout only, the curves stay.
void BM_ShowWhiteDot(benchmark::State &state)
{
    BenchPlot &w = window(static_cast<int32_t>(state.range(0)));
    w.driver->plot(8, 0);
    int32_t it = 1000;
    for (auto _ : state) {
        it = it % 99000 + 997;
        int32_t shown = it;
        w.driver->ShowWhiteDot(8, shown);
        benchmark::DoNotOptimize(shown);
    }
}

// The whole picture (curves, legend strip, readout on the last iteration) as a picture to save.
void BM_PlotPicture(benchmark::State &state)
{
    BenchPlot &w = window(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        QImage picture = w.plotView.picture(QSize(1600, 900), 8);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

} // namespace

BENCHMARK(BM_PlotColumnBatched)->Arg(3000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotColumnEverySegment)->Arg(3000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotColumnFlickering)->ArgName("everySegment")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotColumnZoomedBatched)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotPicture)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowWhiteDot)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
