/*
 * Turns a data set as read into csv text, and its name into a file name for that text. dataCsv
 * writes the header row from ColTitle, then one row per data line of RawVal, through the two
 * helpers: appendField quotes titles that need it and appendNumber writes numbers. The column
 * count is the smallest of nCols, the titles held and RawVal's columns, so no index passes any of
 * them. dataCsvFileName keeps letters, digits, '.', '-' and '_' and turns every other run into one
 * '_'.
 */
#include "model/DataCsv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace korvane::model {
namespace {

void appendNumber(std::string &out, double v)
{
    // NaN marks a value the row lacks, so it becomes an empty field.
    if (std::isnan(v))
        return;
    std::array<char, 32> buf{};
    // to_chars without a format gives the shortest text that reads back to the same double, always
    // with "."; 32 bytes hold any double.
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    out.append(buf.data(), r.ptr);
}

// A field quoted when it holds a comma, a quote or a line break.
void appendField(std::string &out, const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

std::string dataCsv(const ReadFile &file)
{
    std::string out;
    // ColTitle.size() - 1 because index 0 of ColTitle is unused.
    const int32_t cols = std::min({file.nCols, static_cast<int32_t>(file.ColTitle.size()) - 1, file.RawVal.cols()});
    // An empty first title, or no column at all, gives the header "Time".
    appendField(out, cols >= 1 && !file.ColTitle[1][0].empty() ? file.ColTitle[1][0] : std::string("Time"));
    for (int32_t c = 2; c <= cols; ++c) {
        out += ',';
        appendField(out, file.ColTitle[static_cast<std::size_t>(c)][0]);
    }
    out += '\n';
    const int32_t rows = std::min(file.nRows, file.RawVal.rows());
    for (int32_t r = 1; r <= rows; ++r) {
        for (int32_t c = 1; c <= cols; ++c) {
            if (c > 1)
                out += ',';
            appendNumber(out, file.RawVal.at(c, r));
        }
        out += '\n';
    }
    return out;
}

std::string dataCsvFileName(const std::string &dataSetName)
{
    constexpr std::size_t kLongest = 200;
    std::string out;
    for (const char c : dataSetName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-' || c == '_';
        if (plain)
            out += c;
        else if (out.empty() || out.back() != '_')
            out += '_';
        if (out.size() == kLongest)
            break;
    }
    if (out.empty())
        out = "_";
    else if (out[0] == '.')
        out[0] = '_';
    return out + ".csv";
}

} // namespace korvane::model
