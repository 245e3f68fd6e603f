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
    const auto value = readLocaleNumber(field);
    if (!value)
        return std::nullopt;
    return static_cast<float>(*value);
}

} // namespace

std::optional<LayerRow> ParseLine(std::string lin)
{
    const std::string s = NoDoubleSpaces(lin);
    std::string_view rest = s;
    std::string fields[5];
    for (int k = 0; k < 5; ++k) {
        const auto p = rest.find(' ');
        fields[k] = std::string(rest.substr(0, p));
        if (fields[k].empty())
            return std::nullopt;
        rest = p == std::string_view::npos ? std::string_view{} : rest.substr(p + 1);
        // Only the fifth field may end the line; earlier ones need a space after them.
        if (p == std::string_view::npos && k < 4)
            return std::nullopt;
    }

    LayerRow row;
    row.patch = fields[0];
    const auto faces = readLocaleNumber(fields[1]);
    const auto avg = readPointField(fields[2]);
    const auto thick = readPointField(fields[3]);
    const auto thickPct = readPointField(fields[4]);
    if (!faces || !avg || !thick || !thickPct)
        return std::nullopt;
    row.faces = static_cast<float>(*faces);
    row.avg = *avg;
    row.thick = *thick;
    row.thickPct = *thickPct;
    return row;
}

std::vector<LayerRow> ParseTable(std::string_view st)
{
    std::vector<LayerRow> rows;
    std::size_t start = 0;
    for (auto end = st.find("\r\n"); end != std::string_view::npos;
         start = end + 2, end = st.find("\r\n", start)) {
        if (auto row = ParseLine(std::string(st.substr(start, end - start))))
            rows.push_back(std::move(*row));
    }
    return rows;
}

LayerStats LayerStatistics(std::vector<LayerRow> &rows)
{
    LayerStats stats;
    for (auto &row : rows) {
        row.faceLayers = row.avg * row.faces;
        stats.sumFL += row.faceLayers;
        // A 32-bit float plus a 32-bit integer is summed in double, then rounded.
        stats.nTotalFaces = roundToInt32(static_cast<double>(row.faces) + stats.nTotalFaces);
        if (row.avg > stats.maxAvg)
            stats.maxAvg = row.avg;
    }
    if (stats.nTotalFaces != 0)
        stats.fWeightedLayers =
            static_cast<float>(static_cast<double>(stats.sumFL) / stats.nTotalFaces);
    const double whole = std::trunc(static_cast<double>(stats.maxAvg));
    const double guess = whole == stats.maxAvg ? whole : whole + 1;
    stats.nBestGuess = std::max(roundToInt32(guess), 1);
    return stats;
}

std::string_view nothingToAverageMessage(const std::vector<LayerRow> &rows, const LayerStats &stats)
{
    if (rows.empty())
        return kNoRowsMessage;
    if (stats.nTotalFaces <= 0)
        return kNoFacesMessage;
    return {};
}

} // namespace korvane::meshlog
