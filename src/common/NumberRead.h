#pragma once
// Text to number.
#include <optional>
#include <string_view>

namespace korvane {

// Locale-independent reading for data files: leading blanks skipped, optional sign, digits with
// "." as decimal point, optional exponent; stops at the first character that cannot continue the
// number; blanks inside the digits are skipped; no leading number (or an out-of-range one) reads 0.
double readNumber(std::string_view text);

// Reading of what the user typed: surrounding blanks allowed, the locale's decimal separator,
// its thousands separators ignored, optional sign and exponent. nullopt when the text is not a
// number in that sense.
std::optional<double> readLocaleNumber(std::string_view text);

// The same without thousands separators: the whole text is one number, so that "0,5" under a
// "." locale is no number rather than 5.
std::optional<double> readPlainLocaleNumber(std::string_view text);

} // namespace korvane
