/*
 * Splits a line of function-object output into tokens with splitTokens and classifies each with
 * readToken, which appends the token's numbers to a shared vector and reports its shape.
 * readNumber accepts only a whole number with '.' as decimal point and refuses infinities and NaN.
 * readComponents reads the blank-separated numbers inside one pair of parentheses. A malformed
 * vector token leaves the vector as it was and counts as missing.
 */
#include "foam/FoamTokens.h"

#include <charconv>

namespace korvane::foam {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The numbers of "a b c" (the inside of one pair of parentheses); false when one is not a number.
bool readComponents(std::string_view inside, std::vector<double> &values, int &count)
{
    // count becomes the numbers read; values keeps them even when a later one fails, and
    // readToken's caller drops them again.
    count = 0;
    std::size_t i = 0;
    while (i < inside.size()) {
        while (i < inside.size() && isBlank(inside[i]))
            ++i;
        if (i == inside.size())
            break;
        std::size_t end = i;
        while (end < inside.size() && !isBlank(inside[end]))
            ++end;
        double v = 0;
        if (!readNumber(inside.substr(i, end - i), v))
            return false;
        values.push_back(v);
        ++count;
        i = end;
    }
    // Empty or blank-only parentheses give false.
    return count > 0;
}

} // namespace

void splitTokens(std::string_view line, std::vector<std::string_view> &out)
{
    out.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && isBlank(line[i]))
            ++i;
        if (i == n)
            break;
        const std::size_t start = i;
        int depth = 0;
        // Blanks inside parentheses do not split; an unmatched '(' runs the token to the end of
        // the line, and a stray ')' is kept in it.
        for (; i < n; ++i) {
            const char c = line[i];
            if (c == '(')
                ++depth;
            else if (c == ')' && depth > 0)
                --depth;
            else if (depth == 0 && isBlank(c))
                break;
        }
        out.push_back(line.substr(start, i - start));
    }
}

bool readNumber(std::string_view text, double &value)
{
    if (text.empty())
        return false;
    const char *first = text.data();
    const char *last = first + text.size();
    if (*first == '+')  // from_chars takes no plus sign
        ++first;
    // "inf" and "nan" are not values of a run that the analysis could use.
    if (first == last || !((*first >= '0' && *first <= '9') || *first == '-' || *first == '.'))
        return false;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // value - value is 0 only for finite values, so "-inf" or "-nan", which pass the
    // first-character check by their sign, are refused here.
    return ec == std::errc() && end == last && value - value == 0;
}

TokenShape readToken(std::string_view token, std::vector<double> &values)
{
    using Kind = TokenShape::Kind;
    TokenShape shape;
    double v = 0;
    if (readNumber(token, v)) {
        values.push_back(v);
        shape.kind = Kind::Number;
        return shape;
    }
    if (token == "N/A")
        return shape;
    if (token.front() != '(') {
        shape.kind = Kind::Text;
        return shape;
    }
    // A vector or several; anything malformed is a missing value (nothing is appended).
    const std::size_t mark = values.size();
    // Drops everything appended since mark, so a half-read vector leaves values as it was, and
    // returns the default Missing shape.
    auto malformed = [&] {
        values.resize(mark);
        return TokenShape{};
    };
    if (token.size() < 2 || token.back() != ')')
        return malformed();
    std::string_view inside = token.substr(1, token.size() - 2);
    std::size_t i = 0;
    while (i < inside.size() && isBlank(inside[i]))
        ++i;
    // An inside starting with a number is one vector; one starting with '(' is a list of vectors.
    if (i == inside.size() || inside[i] != '(') {
        if (!readComponents(inside, values, shape.components))
            return malformed();
        shape.kind = Kind::Vectors;
        shape.vectors = 1;
        return shape;
    }
    shape.nested = true;
    while (i < inside.size()) {
        if (isBlank(inside[i])) {
            ++i;
            continue;
        }
        if (inside[i] != '(')
            return malformed();
        // Each inner vector ends at its first ')'; one holding another '(' is refused.
        const std::size_t close = inside.find(')', i);
        if (close == std::string_view::npos)
            return malformed();
        int count = 0;
        const std::string_view part = inside.substr(i + 1, close - i - 1);
        if (part.find('(') != std::string_view::npos || !readComponents(part, values, count))
            return malformed();
        // All vectors must have the same number of components, so "((1 2 3) (4 5))" is missing.
        if (shape.vectors > 0 && count != shape.components)
            return malformed();
        shape.components = count;
        ++shape.vectors;
        i = close + 1;
    }
    if (shape.vectors == 0)
        return malformed();
    shape.kind = Kind::Vectors;
    return shape;
}

} // namespace korvane::foam
