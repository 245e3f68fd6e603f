/*
 * Turns a value into a Decimal (its digits and the place of the first one), rounds it at the
 * pattern's decimal places, and lays the digits out by the pattern's integer and fraction parts.
 * Floating values come from to_chars in scientific form at 15 or 7 significant digits, integers
 * from their exact digits. The separators are asked of Locale at each call. numberText uses
 * to_chars' general form with the separator swapped in, and digits5 picks a pattern by magnitude.
 */
#include "common/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/Locale.h"

namespace korvane {
namespace {

// |value| as decimal digits: digits[0] stands at the place 10^exp.
struct Decimal {
    std::string digits;
    int exp = 0;
};

template <typename F>
Decimal toDecimal(F value, int significant)
{
    Decimal d;
    // NaN and infinities print like zero.
    if (value == 0 || !std::isfinite(value)) {
        d.digits = "0";
        return d;
    }
    char buf[64];
    // With 15 digits, 1234.5 becomes "1.23450000000000e+03", giving digits "123450000000000" and
    // exp 3.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                             significant - 1);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const auto e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits.push_back(c);
    d.exp = std::atoi(std::string(text.substr(e + 1)).c_str());
    return d;
}

Decimal toDecimal(int64_t value)
{
    Decimal d;
    // Through unsigned so that the most negative value keeps its digits.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    d.digits = std::to_string(magnitude);
    // 1234 has exp 3, its first digit standing at 10^3.
    d.exp = static_cast<int>(d.digits.size()) - 1;
    return d;
}

// Rounds half away from zero so that no digit below 10^-places remains.
void roundAt(Decimal &d, int places)
{
    // The number of digits to keep. For 0.0996 at 2 places (digits "996", exp -2), keep = 1; '9'
    // rounds up and the carry yields digits "10", exp -1, that is 0.10.
    const long keep = static_cast<long>(d.exp) + places + 1;
    if (keep >= static_cast<long>(d.digits.size()))
        return;
    // The first digit lies at least two places below the last kept one, so the value rounds to
    // zero: 0.06 at 0 places has keep = -1.
    if (keep < 0) {
        d.digits = "0";
        d.exp = 0;
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = static_cast<int>(keep) - 1;
        for (; i >= 0; --i) {
            if (d.digits[i] == '9') {
                d.digits[i] = '0';
            } else {
                ++d.digits[i];
                break;
            }
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        }
    }
    // Keeping nothing and not rounding up, as 0.4 at 0 places, leaves no digits; that becomes "0".
    if (d.digits.empty() || d.digits.find_first_not_of('0') == std::string::npos) {
        d.digits = "0";
        d.exp = 0;
    }
}

char digitAt(const Decimal &d, int place)
{
    // Places outside the stored digits read '0': digits "12" with exp 3 stand for 1200.
    const long i = static_cast<long>(d.exp) - place;
    return i >= 0 && i < static_cast<long>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)]
                                                            : '0';
}

std::string applyPattern(Decimal d, bool negative, std::string_view pattern)
{
    // In the integer part, each '0' is one minimum digit and any ',' turns on grouping. In the
    // fraction part, '0' counts toward the minimum and both '0' and '#' toward the maximum. No
    // other pattern character is printed.
    const auto point = pattern.find('.');
    const std::string_view intPart = pattern.substr(0, point);
    const std::string_view fracPart =
        point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
    int intZeros = 0;
    bool grouping = false;
    for (char c : intPart) {
        intZeros += c == '0';
        grouping |= c == ',';
    }
    int fracZeros = 0, fracPlaces = 0;
    for (char c : fracPart) {
        fracZeros += c == '0';
        fracPlaces += c == '0' || c == '#';
    }

    roundAt(d, fracPlaces);
    // Tested after rounding, so -0.004 with "0.00" prints "0.00" without a minus sign.
    const bool zero = d.digits == "0";

    std::string intDigits;
    // For values below 1 this loop does not run; with no '0' before the point, 0.5 prints as ".5".
    for (int place = d.exp; place >= 0; --place)
        intDigits.push_back(digitAt(d, place));
    const auto firstSignificant = intDigits.find_first_not_of('0');
    intDigits.erase(0, firstSignificant == std::string::npos ? intDigits.size() : firstSignificant);
    if (static_cast<int>(intDigits.size()) < intZeros)
        intDigits.insert(0, static_cast<std::size_t>(intZeros) - intDigits.size(), '0');

    std::string out = negative && !zero ? "-" : "";
    if (grouping && intDigits.size() > 3) {
        const std::string sep = getThousandsSep();
        // Size of the first group: 1234567 has 7 digits, lead 1, giving "1,234,567".
        const std::size_t lead = intDigits.size() % 3 == 0 ? 3 : intDigits.size() % 3;
        out += intDigits.substr(0, lead);
        for (std::size_t i = lead; i < intDigits.size(); i += 3)
            out += sep + intDigits.substr(i, 3);
    } else {
        out += intDigits;
    }

    if (point != std::string_view::npos) {
        std::string frac;
        for (int place = -1; place >= -fracPlaces; --place)
            frac.push_back(digitAt(d, place));
        // Trailing zeros are trimmed down to the count of '0's: 2.5 with "#.0##" prints "2.5".
        while (static_cast<int>(frac.size()) > fracZeros && frac.back() == '0')
            frac.pop_back();
        // Printed whenever the pattern has a point, even with no fraction digits left: 3 with
        // "0.#" gives "3.".
        out += getDecimalSep() + frac;
    }
    return out;
}

template <typename F>
std::string generalText(F x, int precision)
{
    // Handled before to_chars, so -0 also gives "0".
    if (x == 0)
        return "0";
    char buf[64];
    // A small value comes out as "1e-05" and is rewritten below as "1E-05".
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, precision);
    std::string text(buf, res.ptr);
    std::string out;
    for (char c : text) {
        if (c == '.')
            out += getDecimalSep();
        else if (c == 'e')
            out += 'E';
        else
            out += c;
    }
    return out;
}

} // namespace

std::string formatNumber(double x, std::string_view pattern)
{
    return applyPattern(toDecimal(x, 15), x < 0, pattern);
}

std::string formatNumber(float x, std::string_view pattern)
{
    return applyPattern(toDecimal(x, 7), x < 0, pattern);
}

std::string formatNumber(int64_t x, std::string_view pattern)
{
    return applyPattern(toDecimal(x), x < 0, pattern);
}

std::string numberText(double x) { return generalText(x, 15); }
std::string numberText(float x) { return generalText(x, 7); }
std::string numberText(int64_t x) { return std::to_string(x); }

std::string digits5(float x)
{
    const float a = std::fabs(x);
    if (a == 0)
        return {};
    // The bounds are inclusive: 10 takes "#.0##" and prints "10.0"; 123.456 takes "###.0" and
    // prints "123.5".
    const char *pattern = a <= 1      ? ".0###"
                          : a <= 10    ? "#.0##"
                          : a <= 100   ? "##.0#"
                          : a <= 1000  ? "###.0"
                          : a <= 10000 ? "####"
                                       : "#####";
    return formatNumber(x, pattern);
}

} // namespace korvane
