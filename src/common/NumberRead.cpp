/*
 * Both readers build a cleaned ASCII text such as "-12.5e3" and hand it to from_chars through
 * parseClean. readNumber is lenient, for data files: it stops at the first character that cannot
 * continue the number, and a failure reads 0. readTypedNumber is strict, for typed input: it maps
 * the locale's separators to plain ASCII and rejects any leftover text.
 */
#include "common/NumberRead.h"

#include <charconv>
#include <string>

#include "common/Locale.h"

namespace korvane {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Parses a cleaned number text ("-12.5e3", no blanks, no "+" before the mantissa).
std::optional<double> parseClean(const std::string &clean)
{
    double value = 0;
    const char *first = clean.data();
    const char *last = clean.data() + clean.size();
    // Leftover characters, or a value out of range (errc::result_out_of_range), give nullopt.
    auto res = std::from_chars(first, last, value, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != last)
        return std::nullopt;
    return value;
}

} // namespace

double readNumber(std::string_view text)
{
    std::string clean;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    // A '+' is dropped because from_chars does not take a leading plus.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            clean.push_back('-');
        ++i;
    }
    bool digits = false, point = false;
    // Blanks between digits are skipped, so "1 234.5" reads 1234.5; a second '.' ends the number,
    // so "1.2.3" reads 1.2.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            clean.push_back(c);
            digits = true;
        } else if (c == '.' && !point) {
            clean.push_back(c);
            point = true;
        } else if (!isBlank(c)) {
            break;
        }
    }
    // Texts such as "-", "." or "abc" read 0.
    if (!digits)
        return 0;
    // The exponent is kept only when digits follow it: "12e" and "12e+" read 12.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        while (j < text.size() && isBlank(text[j]))
            ++j;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            exponent.push_back(text[j++]);
        bool expDigits = false;
        for (; j < text.size(); ++j) {
            if (isDigit(text[j])) {
                exponent.push_back(text[j]);
                expDigits = true;
            } else if (!isBlank(text[j])) {
                break;
            }
        }
        if (expDigits) {
            // A '+' is removed for from_chars, as it is before the mantissa.
            if (exponent[1] == '+')
                exponent.erase(1, 1);
            clean += exponent;
        }
    }
    // An out-of-range text such as "1e999" reads 0.
    return parseClean(clean).value_or(0);
}

namespace {

std::optional<double> readTypedNumber(std::string_view text, bool thousands)
{
    const std::string dec = getDecimalSep();
    const std::string thou = thousands ? getThousandsSep() : std::string();
    std::size_t b = 0, e = text.size();
    // Only spaces and tabs are trimmed here; a newline makes the text fail.
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    text = text.substr(b, e - b);

    std::string clean;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            clean.push_back('-');
        ++i;
    }
    bool digits = false, point = false;
    while (i < text.size()) {
        const char c = text[i];
        if (isDigit(c)) {
            clean.push_back(c);
            digits = true;
            ++i;
        } else if (!point && !dec.empty() && text.substr(i, dec.size()) == dec) {
            clean.push_back('.');
            point = true;
            i += dec.size();
        } else if (!point && !thou.empty() && text.substr(i, thou.size()) == thou) {
            i += thou.size();
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            if (text[i] == '-')
                clean.push_back('-');
            ++i;
        }
        bool expDigits = false;
        while (i < text.size() && isDigit(text[i])) {
            clean.push_back(text[i++]);
            expDigits = true;
        }
        // An 'e' without exponent digits, as in "2e", is no number.
        if (!expDigits)
            return std::nullopt;
    }
    // Any text left over, such as a unit or a second sign, makes the whole text fail.
    if (i != text.size())
        return std::nullopt;
    return parseClean(clean);
}

} // namespace

std::optional<double> readLocaleNumber(std::string_view text) { return readTypedNumber(text, true); }

std::optional<double> readPlainLocaleNumber(std::string_view text)
{
    return readTypedNumber(text, false);
}

} // namespace korvane
