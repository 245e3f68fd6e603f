#include "model/ResultsCsv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "model/ResultsTable.h"

namespace korvane::model {
namespace {


std::string number(double v)
{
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
    const auto band = static_cast<std::size_t>(kRanges - k);
    return "1st " + number(data.PctApplied[band]) + "%";
}

// A range in percent with every digit needed to read it back; one too large to multiply by 100
// in a double keeps its digits with the exponent raised by two.
std::string percentNumber(double relRange)
{
    const double percent = relRange * 100;
    if (std::isfinite(percent))
        return number(percent);
    if (!std::isfinite(relRange))
        return {};
    std::array<char, 32> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), relRange,
                                 std::chars_format::scientific);
    const std::string text(buf.data(), r.ptr);
    const std::size_t e = text.find('e');
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    return text.substr(0, e) + "e+" + std::to_string(exponent + 2);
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
        for (int k = 0; k < kCells; ++k) {
            const ResultCell cell = static_cast<std::size_t>(c) < data.Cells.size()
                                        ? data.Cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)]
                                        : ResultCell{};
            switch (cell.kind) {
            case RangeKind::None:
            case RangeKind::TooLarge:
                out += ",,,";
                break;
            case RangeKind::NoRelativeRange:   // a zero trend has no relative range to write
                out += "," + std::to_string(cell.iteration) + "," + number(cell.trend) + ",";
                break;
            case RangeKind::AllZero:
            case RangeKind::Ranged:
                out += "," + std::to_string(cell.iteration) + "," + number(cell.trend) + "," +
                       percentNumber(cell.relRange);
                break;
            }
        }
        out += '\n';
    }
    return out;
}

} // namespace korvane::model
