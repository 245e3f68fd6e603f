#include "yplus/FaceParser.h"

#include <charconv>
#include <cmath>

#include "common/NumberRead.h"
#include "yplus/YPlusHistogram.h"

namespace korvane::yplus {

namespace {

// from_chars also reads "inf" and "nan", which the data-file rules read as 0, and it reports
// out-of-range values; neither counts as a plain read.
inline bool plainRead(const char *first, const char *last, double &value, const char *&stop)
{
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

bool isBlankLine(std::string_view line)
{
    for (char c : line)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

void parseDataLine(std::string_view line, double &y, double &area)
{
    auto comma = line.find(',');
    if (comma == std::string_view::npos) {
        y = readField(line);
        area = 0;
        return;
    }
    y = readField(line.substr(0, comma));
    area = readField(line.substr(comma + 1));
}

std::size_t parseFaces(const char *p, const char *end, double *ys, double *areas)
{
    std::size_t faces = 0;
    while (p < end) {
        // Common case "y,area" followed by the line end, read in one sweep.
        double y, a;
        const char *stop;
        if (plainRead(p, end, y, stop) && stop < end && *stop == ',' &&
            plainRead(stop + 1, end, a, stop) && (stop == end || isLineEnd(*stop))) {
            ys[faces] = y;
            areas[faces] = a;
            ++faces;
            p = skipLineEnd(stop, end);
            continue;
        }
        const char *lineEnd = findLineEnd(p, end);
        std::string_view line(p, static_cast<std::size_t>(lineEnd - p));
        if (!isBlankLine(line)) {
            parseDataLine(line, ys[faces], areas[faces]);
            ++faces;
        }
        p = skipLineEnd(lineEnd, end);
    }
    return faces;
}

} // namespace korvane::yplus
