#pragma once
// Number to text: digit patterns ("0", "#", ".", ","), the shortest general text, and the
// five-significant-digit form. The pattern's "." prints as the locale's decimal separator and
// its "," switches on grouping with the locale's thousands separator.
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

// Rounds halves away from zero at the pattern's last decimal place. A double is taken at
// 15 significant digits, a float at 7, as the values were shown to the user.
std::string formatNumber(double x, std::string_view pattern);
std::string formatNumber(float x, std::string_view pattern);
std::string formatNumber(int64_t x, std::string_view pattern);
inline std::string formatNumber(int32_t x, std::string_view pattern)
{
    return formatNumber(static_cast<int64_t>(x), pattern);
}

// Shortest general text: at most 15 significant digits for a double, 7 for a float, all digits
// of an integer; exponent form "1E-05" below 1e-4 or from 1e15 (1e7 for a float) up.
std::string numberText(double x);
std::string numberText(float x);
std::string numberText(int64_t x);
inline std::string numberText(int32_t x) { return numberText(static_cast<int64_t>(x)); }

// About five significant digits; the empty text for 0.
std::string digits5(float x);

} // namespace korvane
