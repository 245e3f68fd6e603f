// The y+ file: the histogram's read of the whole file, then the messages, labels and report
// texts. Byte 1 chooses the locale's separators, byte 2 the read block's size (small blocks
// carry lines across blocks and refuse long ones; the program's 256 KiB blocks would only make
// every run slower, the inputs being a few KiB). The file is read on one thread and on three:
// the results must be the same to the bit.
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzInput.h"
#include "yplus/YPlusHistogram.h"
#include "yplus/YPlusTexts.h"

using namespace korvane;
using namespace korvane::yplus;

namespace {

constexpr std::array<std::size_t, 4> kBlockBytes = {8, 61, 512, 4096};

bool same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

bool sameStats(const YPlusRun &a, const YPlusRun &b)
{
    if (a.outcome != b.outcome || a.firstLine != b.firstLine || a.badLine != b.badLine ||
        a.badLineNumber != b.badLineNumber || a.badLineText != b.badLineText ||
        a.stats.n != b.stats.n || a.stats.BandCount != b.stats.BandCount)
        return false;
    if (!same(a.stats.sumY, b.stats.sumY) || !same(a.stats.sumA, b.stats.sumA) ||
        !same(a.stats.sumYA, b.stats.sumYA) || !same(a.stats.maxY, b.stats.maxY) ||
        !same(a.stats.minY, b.stats.minY))
        return false;
    for (int k = 0; k < kBands; ++k)
        if (!same(a.stats.BandArea[k], b.stats.BandArea[k]) ||
            !same(a.stats.BandYA[k], b.stats.BandYA[k]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const fuzz::FuzzSeparators separators(fuzz::takeByte(input));
    YPlusReadOptions options;
    options.blockBytes = kBlockBytes[fuzz::takeByte(input) % kBlockBytes.size()];
    const std::string &path = fuzz::inputFile(input);
    const PoiSet pois = {0.1f, 1, 8, 20, 30, 300};

    options.threads = 1;
    const YPlusRun run = computeYPlus(path, pois, {}, options);
    options.threads = 3;
    if (!sameStats(run, computeYPlus(path, pois, {}, options))) {
        std::fprintf(stderr, "the y+ sums differ between one and three threads\n");
        std::abort();
    }

    if (run.outcome != YPlusRun::Outcome::Ok) {
        outcomeMessage(run, path);
        return 0;
    }
    const YPlusLabels labels = labelTexts(run.stats, run.derived);
    reportFileName("wall.csv", labels.ypAveLab);
    reportText("wall.csv", run.stats);
    return 0;
}
