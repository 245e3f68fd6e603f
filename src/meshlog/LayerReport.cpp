/*
 * Builds the text of a layer report from a cut of a mesh log and its layer statistics, and saves
 * it as a text file. `FirstDisplayText` gives the mesh report with the weighted average only.
 * `FinishLayerReport`, given the most layers, adds the percentage of perfect layering.
 * `mostLayersDefault` supplies the best guess as text, and `mostLayersNumber` or `readMostLayers`
 * turn an answer into that count. Lines end in "\r\n".
 */
#include "meshlog/LayerReport.h"

#include <charconv>
#include <cmath>

#include <filesystem>

#include "common/NumberFormat.h"
#include "common/NumberRead.h"
#include "common/TextFile.h"
#include "meshlog/Rounding.h"

namespace korvane::meshlog {
namespace {

std::string averageLine(const LayerStats &stats)
{
    return "*** Weighted Average Layers per Face = " + formatNumber(stats.fWeightedLayers, "##.00");
}

} // namespace

std::string FirstDisplayText(const LayerTableCut &cut, const LayerStats &stats)
{
    return "\r\n" + cut.meshReport + "\r\n" + averageLine(stats) + "\r\n\r\n" + cut.clipText;
}

std::string mostLayersDefault(const LayerStats &stats) { return numberText(stats.nBestGuess); }

int32_t readMostLayers(std::string_view answer) { return roundToInt32(readNumber(answer)); }

// Accepts only a finite number after trimming spaces and tabs and one leading '+': " +12 " reads
// as 12, while "12x", "" or "1e10" give nullopt.
std::optional<int32_t> mostLayersNumber(std::string_view answer)
{
    while (!answer.empty() && (answer.front() == ' ' || answer.front() == '\t'))
        answer.remove_prefix(1);
    while (!answer.empty() && (answer.back() == ' ' || answer.back() == '\t'))
        answer.remove_suffix(1);
    if (answer.starts_with('+'))
        answer.remove_prefix(1);
    double value = 0;
    const char *end = answer.data() + answer.size();
    const auto res = std::from_chars(answer.data(), end, value, std::chars_format::general);
    // The bound keeps the value inside the int32 range before it is rounded.
    if (answer.empty() || res.ec != std::errc() || res.ptr != end || !std::isfinite(value) ||
        std::fabs(value) > 2147483647.0)
        return std::nullopt;
    return roundToInt32(value);
}

LayerReport FinishLayerReport(const LayerTableCut &cut, const LayerStats &stats,
                              int32_t nMostLayers)
{
    LayerReport r;
    r.nMostLayers = nMostLayers;
    // The percentage is kept at the one decimal it is shown with: formatted, then read back.
    const float pct100 = stats.fWeightedLayers * 100.0f;
    const std::string pctText =
        formatNumber(static_cast<double>(pct100) / nMostLayers, "##.0");
    r.fPerfectPct = static_cast<float>(readLocaleNumber(pctText).value_or(0));

    r.meshReport = cut.meshReport + "\r\n" + averageLine(stats) + " out of " +
                   numberText(nMostLayers) + " perfect layers" + " over " +
                   numberText(stats.nTotalFaces) + " faces" + "\r\n" +
                   "*** Percent of perfect layering = " + numberText(r.fPerfectPct) + "%" +
                   "\r\n\r\n";
    r.finalText = "\r\n" + r.meshReport + cut.clipText;
    r.fileName = cut.meshId + ".txt";
    // The saved file ends with one more line break than the shown text.
    r.fileText = r.finalText + "\r\n";
    return r;
}

SaveResult SaveLayerReport(const LayerReport &report, const std::string &folder)
{
    SaveResult result;
    result.path = (std::filesystem::path(folder) / report.fileName).string();
    // A returned reason means the write failed, and `saved` stays false.
    if (const auto reason = writeTextFile(result.path, report.fileText)) {
        result.message = "Could not save this Analysis and Mesh Log excerpt as " +
                         report.fileName + ": " + *reason + "\r\n\r\nIn folder: " + folder;
        return result;
    }
    result.saved = true;
    result.message = "Saved this Analysis and Mesh Log excerpt as " + report.fileName +
                     "\r\n\r\nIn folder: " + folder;
    return result;
}

} // namespace korvane::meshlog
