// Peak memory of the monitored data set of a "force" file of 30 columns x 100 000 iterations
// after the analysis, against the raw values alone (30 x 100 000 x 8 bytes).
#include <sys/resource.h>

#include <cstdio>

#include "model/NumberTexts.h"
#include "analysis/StabilityAnalysis.h"
#include "stability_data.h"

namespace {
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

int main()
{
    const long before = peakKilobytes();
    korvane::model::DataSet d;
    bench::fillForceDataSet(d);
    korvane::analysis::AnalyseStability(d, korvane::model::BandLimits({1, 1.8, 3.2, 5.7, 10}));
    // A second analysis as APPLY runs it: the tables are re-created first.
    korvane::model::recreateAnalysisTables(d);
    korvane::analysis::AnalyseStability(d, korvane::model::BandLimits({1, 1.8, 3.2, 5.7, 10}));
    const long after = peakKilobytes();

    const double raw = 30.0 * 100000 * 8;
    const double grown = (after - before) * 1024.0;
    std::printf("raw values (30 x 100000 x 8 bytes): %.1f MB\n", raw / 1e6);
    std::printf("peak resident growth with the data set: %.1f MB (%.2f x raw)\n", grown / 1e6, grown / raw);
    std::printf("peak resident size of the process: %.1f MB\n", after * 1024.0 / 1e6);
    std::printf("cells of column 30: %s | %s\n", d.CellText[30][0].c_str(), d.CellText[30][6].c_str());
    return 0;
}
