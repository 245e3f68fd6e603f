/*
 * Splits whole lines of a y+ csv block into (y+, area) pairs and finds the y+ and area columns in
 * a header line. parseFaces first tries one from_chars sweep per line for the two-column layout,
 * then falls back to parseDataLine. parseDataLine picks out the fields for any FaceColumns and has
 * readFace check them through fieldNumber. fieldNumber and readField call readNumber only when
 * from_chars does not read the whole field.
 */
#include "yplus/FaceParser.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "common/NumberRead.h"
#include "yplus/YPlusHistogram.h"

namespace korvane::yplus {

namespace {

// from_chars also reads "inf" and "nan", which the data-file rules read as 0, and it reports
// out-of-range values; neither counts as a plain read.
inline bool plainRead(const char *first, const char *last, double &value, const char *&stop)
{
    // stop is set even when the read fails. from_chars takes no leading blank or '+', so fields
    // like " 2" or "+2" fail the plain read and go to readNumber.
    auto [ptr, ec] = std::from_chars(first, last, value);
    stop = ptr;
    return ec == std::errc() && std::isfinite(value);
}

inline bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

inline const char *findLineEnd(const char *p, const char *end)
{
    while (p < end && !isLineEnd(*p))
        ++p;
    return p;
}

// A CR LF pair is stepped over as one line end, and so is a lone CR or LF; at the end of the range
// p comes back unchanged.
inline const char *skipLineEnd(const char *p, const char *end)
{
    if (p < end) {
        if (*p == '\r' && p + 1 < end && p[1] == '\n')
            return p + 2;
        return p + 1;
    }
    return p;
}

} // namespace

double readField(std::string_view field)
{
    const char *first = field.data();
    const char *last = first + field.size();
    double value;
    const char *stop;
    if (plainRead(first, last, value, stop) && stop == last)
        return value;
    return readNumber(field);
}

std::optional<double> fieldNumber(std::string_view field)
{
    const char *first = field.data();
    const char *last = first + field.size();
    double value;
    const char *stop;
    if (plainRead(first, last, value, stop) && stop == last)
        return value;
    // The data-file rules read a leading number; a field without one ("abc", "nan", "inf",
    // empty) is no number at all, and neither is one too large for a double.
    std::string_view t = field;
    // Blanks and quotes are skipped only to see whether a number starts; readNumber still gets the
    // whole field.
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '"'))
        t.remove_prefix(1);
    if (!t.empty() && (t.front() == '+' || t.front() == '-'))
        t.remove_prefix(1);
    if (t.empty() || !((t.front() >= '0' && t.front() <= '9') || t.front() == '.'))
        return std::nullopt;
    // A point must be followed by a digit, so "." and ".e5" are no number.
    if (t.front() == '.' && (t.size() < 2 || t[1] < '0' || t[1] > '9'))
        return std::nullopt;
    // The checks after this refuse a non-finite value and a 0 from a text with nonzero digits. For
    // "1e999" the first nonzero digit is at 0 and the 'e' at 1, so a 0 is refused; "0e5" has its
    // nonzero digit at 2, after the 'e', and keeps its 0.
    value = readNumber(field);
    if (!std::isfinite(value))
        return std::nullopt;
    // readNumber gives 0 for a value out of range: only a text of zeros may read 0.
    if (value == 0 && t.find_first_of("123456789") < t.find_first_not_of("0123456789."))
        return std::nullopt;
    return value;
}

bool isBlankLine(std::string_view line)
{
    for (char c : line)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

namespace {

// The y+ and the area of a face, both finite numbers and the area not negative.
BadLine readFace(std::string_view yField, std::string_view areaField, double &y, double &area)
{
    const std::optional<double> yv = fieldNumber(yField), av = fieldNumber(areaField);
    if (!yv || !av)
        return BadLine::NotANumber;
    // Both fields are tested for a number before the area's sign, so a line with both faults
    // reports NotANumber. y and area are written only for a good face.
    if (*av < 0)
        return BadLine::NegativeArea;
    y = *yv;
    area = *av;
    return BadLine::None;
}

} // namespace

BadLine parseDataLine(std::string_view line, double &y, double &area, const FaceColumns &columns)
{
    if (columns.y == 0 && columns.area == 1) {
        const auto comma = line.find(',');
        if (comma == std::string_view::npos)
            return BadLine::NoComma;
        // The area field is everything after the first comma, any further commas included.
        return readFace(line.substr(0, comma), line.substr(comma + 1), y, area);
    }
    // Other arrays beside the two: take the fields at their positions.
    std::optional<std::string_view> yField, areaField;
    std::size_t index = 0, start = 0;
    for (;;) {
        const auto comma = line.find(',', start);
        const std::string_view field =
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (index == columns.y)
            yField = field;
        if (index == columns.area)
            areaField = field;
        if ((yField && areaField) || comma == std::string_view::npos)
            break;
        start = comma + 1;
        ++index;
    }
    // A line without a comma never moves index, so index 0 marks NoComma. For example, y at 2 and
    // area at 0 on "5,7" stops at index 1 and gives TooFewColumns.
    if (!yField || !areaField)
        return index == 0 ? BadLine::NoComma : BadLine::TooFewColumns;
    return readFace(*yField, *areaField, y, area);
}

std::optional<FaceColumns> headerColumns(std::string_view line)
{
    if (line == "yPlus,Area" || line == "yPlus [-],Area")
        return FaceColumns{};
    std::optional<std::size_t> y, area;
    std::size_t index = 0, start = 0;
    for (;;) {
        const auto comma = line.find(',', start);
        std::string_view name =
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        // The first column with each name wins, and the else keeps one field from serving as both.
        if (!y && (name == "yPlus" || name == "yPlus [-]"))
            y = index;
        else if (!area && name == "Area")
            area = index;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
        ++index;
    }
    if (!y || !area)
        return std::nullopt;
    return FaceColumns{*y, *area};
}

ParsedFaces parseFaces(const char *p, const char *end, double *ys, double *areas,
                       const FaceColumns &columns)
{
    ParsedFaces parsed;
    const bool twoColumns = columns.y == 0 && columns.area == 1;
    while (p < end) {
        // Common case "y,area" followed by the line end, read in one sweep.
        double y, a;
        const char *stop;
        if (twoColumns && plainRead(p, end, y, stop) && stop < end && *stop == ',' &&
            plainRead(stop + 1, end, a, stop) && (stop == end || isLineEnd(*stop)) && a >= 0) {
            ys[parsed.faces] = y;
            areas[parsed.faces] = a;
            ++parsed.faces;
            ++parsed.lines;
            p = skipLineEnd(stop, end);
            continue;
        }
        // The sweep cannot take a line with blanks, quotes, a third column, a negative area or
        // other columns. Such a line is read again from its start here, and this path reports the
        // reason.
        const char *lineEnd = findLineEnd(p, end);
        std::string_view line(p, static_cast<std::size_t>(lineEnd - p));
        if (!isBlankLine(line)) {
            const BadLine bad = parseDataLine(line, ys[parsed.faces], areas[parsed.faces], columns);
            if (bad != BadLine::None) {
                parsed.bad = bad;
                parsed.badText = line;
                return parsed;
            }
            ++parsed.faces;
        }
        // Blank lines count in lines but not in faces, and a bad line counts in neither. So lines
        // is the number of lines before the bad one.
        ++parsed.lines;
        p = skipLineEnd(lineEnd, end);
    }
    return parsed;
}

} // namespace korvane::yplus
