/*
 * Turns the cut table text into rows and figures. ParseTable splits the text at CR LF and hands
 * each line to ParseLine, stopping at the first line that is not a row. LayerStatistics then fills
 * each row's faceLayers and sums the rows into LayerStats. The two message functions check the
 * rows for impossible numbers and for nothing to average; AnalyseLayerLog calls them in that
 * order.
 */
#include "meshlog/LayerTable.h"

#include <algorithm>
#include <cmath>

#include "common/Locale.h"
#include "common/NumberRead.h"
#include "common/TextRoutines.h"
#include "meshlog/Rounding.h"

namespace korvane::meshlog {
namespace {

// Fields 3 to 5 carry the mesher's "."; the first one becomes the locale's separator.
std::optional<float> readPointField(std::string field)
{
    replaceFirstChar(field, ".", getDecimalSep());
    // A field that does not read as a number leaves an empty optional; for fields 3 to 5 that
    // rejects the whole line in ParseLine.
    const auto value = readLocaleNumber(field);
    if (!value)
        return std::nullopt;
    return static_cast<float>(*value);
}

} // namespace

std::optional<LayerRow> ParseLine(std::string lin)
{
    // Runs of spaces collapse first, so splitting on single blanks yields the fields; a leading
    // blank gives an empty first field, which stops the split at count 0 and rejects the line.
    const std::string s = NoDoubleSpaces(lin);
    std::string_view rest = s;
    std::string fields[6];
    int count = 0;
    // At most six fields are taken, so text after the sixth is never read.
    for (; count < 6 && !rest.empty(); ++count) {
        const auto p = rest.find(' ');
        fields[count] = std::string(rest.substr(0, p));
        if (fields[count].empty())
            break;
        rest = p == std::string_view::npos ? std::string_view{} : rest.substr(p + 1);
    }
    // Fewer than five fields (blank lines, timing lines) means the line is not a row.
    if (count < 5)
        return std::nullopt;

    LayerRow row;
    row.patch = fields[0];
    row.line = lin;
    const auto faces = readLocaleNumber(fields[1]);
    if (!faces)
        return std::nullopt;
    row.faces = static_cast<float>(*faces);
    // A row with impossible faces is still returned; impossibleRowMessage refuses it later.
    if (*faces < 0)
        row.impossible = "a negative number of faces";
    else if (*faces != std::floor(*faces))
        row.impossible = "a number of faces that is not whole";
    else if (*faces > 9007199254740992.0)
        row.impossible = "more than 2^53 faces";
    std::optional<float> numbers[5];
    for (int k = 2; k < count; ++k)
        numbers[k - 2] = readPointField(fields[k]);
    if (!numbers[0] || !numbers[1] || !numbers[2])
        return std::nullopt;
    // For "wall 1200 3 2.7 0.01 80": target 3, avg 2.7, thick 0.01, thickPct 80. A sixth field
    // that does not read as a number leaves a five-field row.
    if (count == 6 && numbers[3]) {
        row.target = *numbers[0];
        row.avg = *numbers[1];
        row.thick = *numbers[2];
        row.thickPct = *numbers[3];
    } else {
        row.avg = *numbers[0];
        row.thick = *numbers[1];
        row.thickPct = *numbers[2];
    }
    // A faces fault already recorded is kept in preference to a layers fault.
    if (row.impossible.empty() && (row.avg < 0 || (row.target && *row.target < 0)))
        row.impossible = "a negative number of layers";
    return row;
}

std::vector<LayerRow> ParseTable(std::string_view st)
{
    std::vector<LayerRow> rows;
    std::size_t start = 0;
    // Text after the last CR LF is never parsed.
    for (auto end = st.find("\r\n"); end != std::string_view::npos;
         start = end + 2, end = st.find("\r\n", start)) {
        auto row = ParseLine(std::string(st.substr(start, end - start)));
        if (!row)
            break;
        rows.push_back(std::move(*row));
    }
    return rows;
}

LayerStats LayerStatistics(std::vector<LayerRow> &rows, std::optional<float> requested)
{
    LayerStats stats;
    for (auto &row : rows) {
        // Example: avg 2.5 over 1200 faces gives faceLayers 3000.
        row.faceLayers = row.avg * row.faces;
        stats.sumFL += row.faceLayers;
        // A 32-bit float plus the integer count is summed in double, then rounded.
        stats.nTotalFaces = roundToInt64(static_cast<double>(row.faces) +
                                         static_cast<double>(stats.nTotalFaces));
        // maxAvg starts at 0, so negative averages never raise it.
        if (row.avg > stats.maxAvg)
            stats.maxAvg = row.avg;
    }
    std::optional<float> largestTarget;
    for (const auto &row : rows)
        if (row.target && (!largestTarget || *row.target > *largestTarget))
            largestTarget = row.target;
    // The largest six-field target wins over the request table's value.
    if (largestTarget)
        requested = largestTarget;
    // Without faces fWeightedLayers stays 0 instead of dividing by zero.
    if (stats.nTotalFaces != 0)
        stats.fWeightedLayers =
            static_cast<float>(static_cast<double>(stats.sumFL) /
                               static_cast<double>(stats.nTotalFaces));
    // With maxAvg 2.7 the guess is 3; with requested 5 it becomes 5. If every row has 0 layers, it
    // is raised to 1.
    int32_t guess = roundToInt32(std::ceil(static_cast<double>(stats.maxAvg)));
    if (requested)
        guess = std::max(guess, roundToInt32(std::ceil(static_cast<double>(*requested))));
    stats.nBestGuess = std::max(guess, 1);
    return stats;
}

std::string impossibleRowMessage(const std::vector<LayerRow> &rows)
{
    // Only the first impossible row is named.
    for (const LayerRow &row : rows)
        if (!row.impossible.empty())
            return "The layer table row '" + row.line + "' has " + row.impossible +
                   ", which cannot be right, so nothing was analyzed and nothing was saved.";
    return {};
}

std::string_view nothingToAverageMessage(const std::vector<LayerRow> &rows, const LayerStats &stats)
{
    // An empty table is reported before a table that only sums to zero faces.
    if (rows.empty())
        return kNoRowsMessage;
    if (stats.nTotalFaces <= 0)
        return kNoFacesMessage;
    return {};
}

} // namespace korvane::meshlog
