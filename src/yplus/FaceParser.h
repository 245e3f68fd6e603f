#pragma once
// Turns whole lines of a y+ csv file into (y+, area) pairs.
#include <cstddef>
#include <optional>
#include <string_view>

#include "yplus/YPlusHistogram.h"

namespace korvane::yplus {

// A number field of a data line: std::from_chars when it reads the whole field, otherwise the
// full data-file reading rules (leading blanks, "+", quotes, a dangling exponent, ...). Both
// give the same value wherever both apply.
double readField(std::string_view field);

// A number field as readField reads it, or nullopt when the field holds no number (no leading
// number under the data-file rules: "abc", "nan", "inf", empty) or one beyond the double range.
std::optional<double> fieldNumber(std::string_view field);

// Empty, or only spaces and tabs: not a face.
bool isBlankLine(std::string_view line);

struct ParsedFaces {
    std::size_t faces = 0;
    std::size_t lines = 0;          // lines parsed, blank ones included, up to a bad line
    BadLine bad = BadLine::None;    // parsing stopped at a line that is no face
    std::string_view badText;       // that line, inside the parsed text
};

// Parses the lines in [p, end) (line ends CR LF, LF or a lone CR; the last line may lack its
// end). Blank lines are skipped; a line that is no face ends the parsing. Writes one y and one
// area per face; `ys` and `areas` must hold (end - p) / 2 + 1 values.
ParsedFaces parseFaces(const char *p, const char *end, double *ys, double *areas,
                       const FaceColumns &columns = {});

} // namespace korvane::yplus
