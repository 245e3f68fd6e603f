#pragma once
// The tokens of a line of an OpenFOAM function-object file. Tokens are separated by blanks or
// tabs outside parentheses, so that "forces(pressure viscous)" and "(0.1 0.2 0.3)" are one token
// each. Numbers always use "." as decimal point, whatever the user's locale.
#include <string_view>
#include <vector>

namespace korvane::foam {

// The tokens of `line` (without its line end) into `out` (cleared first).
void splitTokens(std::string_view line, std::vector<std::string_view> &out);

// The whole text as a number ("1", "-2.5e-07", "1e+300"), read with "." as decimal point; false
// for anything else, also for text that only begins with a number.
bool readNumber(std::string_view text, double &value);

// What a value token holds: a number, one vector "(a b c)", several vectors "((a b c) (d e f))",
// a missing value ("N/A" or a malformed vector), or text (a solver name, "true", a patch name).
struct TokenShape {
    enum class Kind { Number, Vectors, Missing, Text };
    Kind kind = Kind::Missing;
    int vectors = 0;      // Vectors: how many; 1 for a plain vector "(a b c)"
    bool nested = false;  // Vectors: written "((...) ...)"
    int components = 0;   // Vectors: values in each of them
    bool operator==(const TokenShape &) const = default;
};

// Reads a value token; its numbers (1, or vectors x components) are appended to `values`.
TokenShape readToken(std::string_view token, std::vector<double> &values);

} // namespace korvane::foam
