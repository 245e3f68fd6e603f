// Reads a monitored csv file, analyses it and writes the plot of one column as a PNG picture, as
// the results window draws it (whole data, white dot at the first evaluated iteration). Prints
// the time of each step to stderr. With --dump it also writes "iteration raw trend colour" lines
// for another plotting program to draw the same picture from.
//
//   plot_render FILE.csv COLUMN WIDTH HEIGHT OUT.png [--every-segment] [--dump DATA.txt]
#include <QApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/AnalysisTables.h"
#include "csv/MonitoredFile.h"
#include "model/Palette.h"
#include "results/PlotView.h"
#include "analysis/StabilityAnalysis.h"

namespace {

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s FILE.csv COLUMN WIDTH HEIGHT OUT.png [--every-segment] [--dump DATA.txt]\n",
                     argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    const int32_t col = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    bool everySegment = false;
    const char *dump = nullptr;
    for (int a = 6; a < argc; ++a) {
        if (!std::strcmp(argv[a], "--every-segment"))
            everySegment = true;
        else if (!std::strcmp(argv[a], "--dump") && a + 1 < argc)
            dump = argv[++a];
    }

    using namespace korvane;
    struct {
        model::DataSet data;
        results::ResultsView view;
        results::BandBoxes boxes{model::kBandPalette, {"1", "1.8", "3.2", "5.7", "10"}};
    } w;
    results::PlotView plotView(w.data, w.view, [&w] { return w.boxes; });
    plotView.showBands(w.boxes);
    auto t0 = std::chrono::steady_clock::now();
    const csv::MonitoredFileRead read = csv::readMonitoredFile(w.data, argv[1]);
    if (read.status != csv::MonitoredFileRead::Status::Read || col < 1 || col > w.data.nCols) {
        std::fprintf(stderr, "cannot plot column %d of %s %s\n", col, argv[1], read.reason.c_str());
        return 1;
    }
    const double readMs = msSince(t0);
    t0 = std::chrono::steady_clock::now();
    w.data.nMAits = 50;
    w.data.nPEits = 500;
    model::recreateAnalysisTables(w.data);
    analysis::AnalyseStability(w.data, model::BandLimits({1, 1.8, 3.2, 5.7, 10}));
    const double analyseMs = msSince(t0);

    t0 = std::chrono::steady_clock::now();
    if (everySegment)
        plotView.driver().setCurveDrawing(results::PlotDriver::CurveDrawing::EverySegment);
    w.view.sPlotColName = w.data.ColTitle[static_cast<std::size_t>(col)][0];
    const QImage picture = plotView.picture(QSize(width, height), col, w.data.nPEits);
    const double plotMs = msSince(t0);
    t0 = std::chrono::steady_clock::now();
    if (!picture.save(QString::fromLocal8Bit(argv[5]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[5]);
        return 1;
    }
    const double saveMs = msSince(t0);
    std::fprintf(stderr, "rows %d  read %.1f ms  analyse %.1f ms  plot %.1f ms  png %.1f ms\n",
                 w.data.nRows, readMs, analyseMs, plotMs, saveMs);

    if (dump) {
        std::FILE *f = std::fopen(dump, "w");
        if (!f)
            return 1;
        const auto &d = w.data;
        for (int32_t i = d.nPEits; i <= d.nRows; ++i) {
            const int16_t band = d.BandAt.at(col, i);
            const int32_t c = band >= 0 && band < 6 ? w.boxes.color[static_cast<std::size_t>(band)] : -1;
            // The colour as 0xRRGGBB; -1 (no colour) leaves a gap in the other program.
            const long rgb = c < 0 ? -1 : ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);
            std::fprintf(f, "%d %.17g %.17g %ld\n", i, d.RawVal.at(col, i), d.MAval.at(col, i), rgb);
        }
        std::fclose(f);
    }
    return 0;
}
