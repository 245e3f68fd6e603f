#include "model/CsvKinds.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "common/Locale.h"
#include "common/TextRoutines.h"

namespace korvane::model {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

void appendCommaIfMissing(std::string &line)
{
    if (line.empty() || line.back() != ',')
        line += ',';
}

// The whole text must be a number that from_chars reads within the double range.
// The common short decimal ("0.4212345", "-1.5e-05") read exactly without from_chars: at most
// 19 digits (leading zeros included) whose value fits 53 bits, scaled by a power of ten of at
// most 22. Both operands are exact doubles, so the one multiplication or division rounds
// correctly and gives the very double from_chars gives. Anything else (and anything this does
// not read whole) is left to from_chars.
std::optional<double> shortDecimal(std::string_view text)
{
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char *p = text.data(), *const end = p + text.size();
    const bool negative = p != end && *p == '-';
    p += negative;
    uint64_t m = 0;
    const char *const first = p;
    for (unsigned d; p != end && (d = static_cast<unsigned>(*p - '0')) < 10; ++p)
        m = m * 10 + d;
    int digits = static_cast<int>(p - first), scale = 0;
    if (p != end && *p == '.') {
        const char *const fraction = ++p;
        for (unsigned d; p != end && (d = static_cast<unsigned>(*p - '0')) < 10; ++p)
            m = m * 10 + d;
        scale = -static_cast<int>(p - fraction);
        digits -= scale;
    }
    if (digits == 0 || digits > 19)
        return std::nullopt;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool minus = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+'))
            ++p;
        const char *const exponent = p;
        int e = 0;
        for (unsigned d; p != end && (d = static_cast<unsigned>(*p - '0')) < 10 && p - exponent < 4; ++p)
            e = e * 10 + static_cast<int>(d);
        if (p == exponent)
            return std::nullopt;
        scale += minus ? -e : e;
    }
    if (p != end || m > (uint64_t{1} << 53))
        return std::nullopt;
    double value = static_cast<double>(m);
    if (m != 0) {
        if (scale < -22 || scale > 22)
            return std::nullopt;
        value = scale < 0 ? value / kPow10[-scale] : value * kPow10[scale];
    }
    return negative ? -value : value;
}

std::optional<double> wholeNumber(std::string_view text)
{
    if (const std::optional<double> quick = shortDecimal(text))
        return quick;
    double value = 0;
    const char *end = text.data() + text.size();
    const auto res = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != end)
        return std::nullopt;
    return value;
}

// The general reading: blanks around the number, a "+" sign. from_chars alone would also take
// "inf" and "nan", so the body must begin with a digit or the point.
std::optional<double> slowFieldValue(std::string_view field)
{
    while (!field.empty() && isBlank(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && isBlank(field.back()))
        field.remove_suffix(1);
    bool negative = false;
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    if (field.empty() || !(isDigit(field.front()) || field.front() == '.'))
        return std::nullopt;
    const std::optional<double> value = wholeNumber(field);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

} // namespace

std::string_view csvKindOf(std::string_view headerLine)
{
    if (headerLine.starts_with("Time (s),PO"))
        return kForceKind;
    if (headerLine.starts_with("Time (s),FO"))
        return kCoeffKind;
    if (headerLine.starts_with("Time (s),"))
        return kResidKind;
    return {};
}

std::string datpos(std::string &line, int32_t n)
{
    appendCommaIfMissing(line);
    if (n < 1)
        return std::string(kNotThere);
    std::size_t start = 0;
    for (int32_t v = 1; v < n; ++v) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string::npos)
            return std::string(kNotThere);
        start = comma + 1;
    }
    const std::size_t end = line.find(',', start);
    if (end == std::string::npos)
        return std::string(kNotThere);
    std::string field = line.substr(start, end - start);
    replaceFirstChar(field, ".", getDecimalSep());
    return field;
}

bool parse1st(DataSet &data, std::string &line)
{
    appendCommaIfMissing(line);
    const std::string_view kind = csvKindOf(line);
    if (kind.empty())
        return false;
    // One pass over the commas: the same titles as datpos(line, 1), datpos(line, 2), ... give.
    const std::string sep = getDecimalSep();
    std::vector<std::array<std::string, 2>> titles(1);
    for (std::size_t start = 0, comma; (comma = line.find(',', start)) != std::string::npos;
         start = comma + 1) {
        std::string title = line.substr(start, comma - start);
        replaceFirstChar(title, ".", sep);
        if (title == kNotThere)
            break;
        titles.push_back({std::move(title), std::to_string(titles.size())});
    }
    data.sCSVkind = std::string(kind);
    data.nCols = static_cast<int32_t>(titles.size()) - 1;
    data.ColTitle = std::move(titles);
    return true;
}

std::optional<double> dataFieldNumber(std::string_view field)
{
    // Almost every field is a plain number: read it straight away.
    if (!field.empty()) {
        const char c0 = field.front();
        const bool plain = isDigit(c0) || c0 == '.' ||
                           (c0 == '-' && field.size() > 1 && (isDigit(field[1]) || field[1] == '.'));
        if (plain)
            if (const std::optional<double> value = wholeNumber(field))
                return *value;
    }
    return slowFieldValue(field);
}

double dataFieldValue(std::string_view field) { return dataFieldNumber(field).value_or(0); }

double datposFieldValue(std::string_view swappedField)
{
    std::string field(swappedField);
    const std::string sep = getDecimalSep();
    if (sep != ".")
        replaceFirstChar(field, sep, ".");
    return dataFieldValue(field);
}

void readDataLine(std::string_view line, int32_t r, DataSet &data)
{
    // The fields are the pieces between the commas of the line with "," appended unless it ends
    // with one; `usable` is where that appended comma would stand.
    const std::size_t len = line.size();
    const std::size_t usable = (len > 0 && line.back() == ',') ? len : len + 1;
    std::size_t start = 0;
    int32_t last = 0;   // the last column the line has a field for
    for (int32_t c = 1; c <= data.nCols && start < usable; ++c) {
        std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos)
            comma = len;
        const std::string_view field = line.substr(start, comma - start);
        if (field == kNotThere)
            break;
        data.RawVal.at(c, r) = dataFieldNumber(field).value_or(kMissingValue);
        start = comma + 1;
        last = c;
    }
    for (int32_t c = last + 1; c <= data.nCols; ++c)
        data.RawVal.at(c, r) = kMissingValue;
}

void carryMissingValues(Table2D<double> &values, int32_t rows)
{
    rows = std::min(rows, values.rows());
    for (int32_t c = 1; c <= values.cols(); ++c) {
        const auto v = values.column(c);
        int32_t first = 1;
        while (first <= rows && v[static_cast<std::size_t>(first)] != v[static_cast<std::size_t>(first)])
            ++first;
        const double start = first <= rows ? v[static_cast<std::size_t>(first)] : 0;
        for (int32_t r = 1; r < first; ++r)
            v[static_cast<std::size_t>(r)] = start;
        for (int32_t r = first + 1; r <= rows; ++r)
            if (v[static_cast<std::size_t>(r)] != v[static_cast<std::size_t>(r)])
                v[static_cast<std::size_t>(r)] = v[static_cast<std::size_t>(r - 1)];
    }
}

ColumnRange analysedColumns(std::string_view kind, int32_t nCols)
{
    ColumnRange range{2, nCols};
    if (kind == kCoeffKind)
        range.last = std::min<int32_t>(3, nCols);
    else if (kind == kForceKind)
        range.first = 8;
    return range;
}

bool leftOutOfTable(std::string_view kind, int32_t c)
{
    return kind == kForceKind && ((c >= 11 && c <= 13) || (c >= 17 && c <= 19));
}

std::optional<std::string_view> firstColumnNameIn(std::string_view text)
{
    for (std::string_view name : kColumnNames)
        if (text.find(name) != std::string_view::npos)
            return name;
    return std::nullopt;
}

} // namespace korvane::model
