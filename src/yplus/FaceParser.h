#pragma once
// Turns whole lines of a y+ csv file into (y+, area) pairs.
#include <cstddef>
#include <string_view>

namespace korvane::yplus {

// A number field of a data line: std::from_chars when it reads the whole field, otherwise the
// full data-file reading rules (leading blanks, "+", quotes, a dangling exponent, ...). Both
// give the same value wherever both apply.
double readField(std::string_view field);

// Empty, or only spaces and tabs: not a face.
bool isBlankLine(std::string_view line);

// Parses the lines in [p, end) (line ends CR LF, LF or a lone CR; the last line may lack its
// end). Blank lines are skipped. Writes one y and one area per face and returns the count of
// faces; `ys` and `areas` must hold (end - p) / 2 + 1 values.
std::size_t parseFaces(const char *p, const char *end, double *ys, double *areas);

} // namespace korvane::yplus
