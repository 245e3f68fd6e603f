// The meshing log: the layer analysis of a pasted text and the report texts after the
// most-layers question, answered with the best guess and with a larger number taken from the
// input. Byte 1 chooses the locale's separators.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "FuzzInput.h"
#include "meshlog/LayerReport.h"
#include "meshlog/MeshLogAnalysis.h"

using namespace korvane;
using namespace korvane::meshlog;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const fuzz::FuzzSeparators separators(fuzz::takeByte(input));

    // The answer to the question is the input's last line, as a user could type anything.
    const std::size_t lastLine = input.find_last_of("\r\n");
    readMostLayers(lastLine == std::string_view::npos ? input : input.substr(lastLine + 1));

    const LayerAnalysis a = AnalyseLayerLog(input);
    if (!a.ok())
        return 0;
    FirstDisplayText(a.cut, a.stats);
    const int32_t best = readMostLayers(mostLayersDefault(a.stats));
    FinishLayerReport(a.cut, a.stats, std::max(best, a.stats.nBestGuess));
    FinishLayerReport(a.cut, a.stats, std::max(a.stats.nBestGuess, int32_t{1000}));
    return 0;
}
