/*
 * Writes the results table as comma-separated text: a header row, then one row per column from
 * tableColumns in that order. Each row holds the title and, for each of the seven cells, three
 * fields: the iteration, the moving-average value there and RelRange as a percentage. A cell is
 * left as three empty fields when the column lies outside the analysis tables, its cell text has
 * no "_", or its iteration is outside the rows.
 */
#include "monitor/ResultsCsv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "monitor/ResultsTable.h"

namespace korvane::monitor {
namespace {

constexpr int kCells = 7;

std::string number(double v)
{
    // NaN and infinities become empty fields; the float overload has no such check.
    if (!std::isfinite(v))
        return {};
    std::array<char, 32> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), r.ptr);
}

std::string number(float v)
{
    std::array<char, 32> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), r.ptr);
}

// A field quoted when it holds a comma, a quote or a line break.
std::string field(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        // An embedded quote is doubled: a"b becomes "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// The name of cell k in the header: "L", "1st 10%" .. "1st 1%" (the largest range first), "last".
std::string cellName(const DataSet &data, int k)
{
    if (k == 0)
        return "L";
    if (k == kCells - 1)
        return "last";
    // k = 1 gives band 4, the largest percentage; k = 5 gives band 0.
    const auto band = static_cast<std::size_t>(kRanges - k);
    return "1st " + number(data.PctApplied[band]) + "%";
}

// The iteration cell k records.
int32_t cellIteration(const DataSet &data, int32_t c, int k)
{
    // Cell 0 records the percentage window length, as possibly shortened by DoResultsHeader.
    if (k == 0)
        return data.nPEits;
    if (k == kCells - 1)
        return data.nRows;
    return data.FirstInBand.at(c, kRanges - k);
}

} // namespace

std::string resultsTableCsv(const DataSet &data)
{
    std::string out = "title";
    for (int k = 0; k < kCells; ++k) {
        const std::string name = cellName(data, k);
        out += "," + field(name + " iteration") + "," + field(name + " value") + "," +
               field(name + " % stable");
    }
    out += '\n';

    for (const int32_t c : tableColumns(data)) {
        out += field(data.ColTitle[static_cast<std::size_t>(c)][0]);
        const auto &cells = data.CellText[static_cast<std::size_t>(c)];
        // Guards the at calls below against columns the analysis tables do not cover.
        const bool analysed = c <= data.MAval.cols() && c <= data.RelRange.cols();
        for (int k = 0; k < kCells; ++k) {
            const int32_t it = cellIteration(data, c, k);
            const bool shown = analysed && cells[static_cast<std::size_t>(k)].find('_') != std::string::npos &&
                               it >= 0 && it <= data.nRows && it <= data.MAval.rows();
            if (!shown) {
                out += ",,,";
                continue;
            }
            // RelRange is a fraction, so 0.025 is written as 2.5.
            out += "," + std::to_string(it) + "," + number(data.MAval.at(c, it)) + "," +
                   number(data.RelRange.at(c, it) * 100);
        }
        out += '\n';
    }
    return out;
}

} // namespace korvane::monitor
