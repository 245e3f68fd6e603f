#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/Locale.h"
#include "common/NumberRead.h"
#include "model/NumberTexts.h"

using namespace korvane;
using namespace korvane::model;

namespace {

std::string withSeparator(std::string text, const std::string &sep)
{
    const auto dot = text.find('.');
    if (dot != std::string::npos)
        text.replace(dot, 1, sep);
    return text;
}

struct TextCase {
    double x;
    const char *sig2, *sig4, *value4;
};

// The worked table of the results' number texts, written with ".".
const TextCase kWorkedTable[] = {
    {0.0123456, "0.012", "0.01235", "0.01235"},
    {123.456, "120", "123.5", "123.5"},
    {1.2345, "1.2", "1.235", "1.235"},
    {99.7, "100", "99.7", "99.70"},
    {0.0997, "0.10", "0.0997", "0.0997"},
    {0.997, "1.0", "0.997", "0.997"},
    {9.97, "10", "9.97", "9.970"},
    {999.96, "1000", "1000", "1000"},
    {0.000012345, "0.000012", "0.00001235", "0.00001235"},
    {0.0049999, "0.0050", "0.005000", "0.005000"},
    {12, "12", "12.", "12.00"},
    {5, "5.", "5.", "5.000"},
    {0, "0.", "0.", "0.000"},
    {0.05, "0.05", "0.05", "0.050"},
    {1234567, "1200000", "1235000", "1235000"},
    {-3.14159, "-3.1", "-3.142", "-3.142"},
};

} // namespace

TEST(NumberTexts, WorkedTableUnderPointAndComma)
{
    for (const char *sep : {".", ","}) {
        ScopedSeparators locale(sep, std::string(sep) == "." ? "," : ".");
        for (const auto &c : kWorkedTable) {
            EXPECT_EQ(RoundSig2(c.x), withSeparator(c.sig2, sep)) << c.x << " sep " << sep;
            EXPECT_EQ(RoundSig4(c.x), withSeparator(c.sig4, sep)) << c.x << " sep " << sep;
            EXPECT_EQ(ValueText4(c.x), withSeparator(c.value4, sep)) << c.x << " sep " << sep;
        }
    }
}

TEST(NumberTexts, RoundingAndCutting)
{
    ScopedSeparators us(".", ",");
    struct Case { double x; int n; const char *expected; };
    const Case cases[] = {
        {0.01249, 2, "0.012"},   // only the next digit decides
        {0.0125, 2, "0.013"},
        {950, 4, "950."},        // fewer significant digits than kept: the separator stays
        {950, 2, "950"},
        {-950, 2, "-950"},
        {0.12499999999999999, 2, "0.13"},  // seen at 15 digits: 0.125
        {1.00000000000000044, 4, "1."},    // 15 digits: 1
        {999999 * 100.0, 2, "100000000"},  // a very large range in percent
        {-0.0, 2, "0."},
        {1e-20, 2, "0.00000000000000000001"},
        {1.5e-20, 2, "0.000000000000000000015"},
        {123456789012345.0, 2, "120000000000000"},
        {1e20, 2, "100000000000000000000"},  // beyond the general text's plain range: still plain
        {std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
        {-std::numeric_limits<double>::infinity(), 4, "-Inf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.n == 2 ? RoundSig2(c.x) : RoundSig4(c.x), c.expected) << c.x << " n " << c.n;

    EXPECT_EQ(ValueText4(0.5), "0.500");  // leading zeros count as digits
    EXPECT_EQ(ValueText4(-0.5), "-0.500");
    EXPECT_EQ(ValueText4(0.0997), "0.0997");
    EXPECT_EQ(ValueText4(std::numeric_limits<double>::infinity()), "Inf");

    ScopedSeparators wide("\xC2\xB7", " ");  // a separator of two bytes is not counted as digits
    EXPECT_EQ(ValueText4(0.5), "0\xC2\xB7" "500");
}

namespace {

const RangePercents kDefaults{1, 1.8, 3.2, 5.7, 10};

// The band as the rule states it on texts: read back the RoundSig2 text with the locale's
// separator and compare it with each limit written at 15 significant digits.
int16_t bandByTexts(double rel, const RangePercents &percents)
{
    if (std::isnan(rel))
        return 5;
    const auto b = readLocaleNumber(RoundSig2(rel));
    if (!b)
        return -1;
    for (int i = 4; i >= 0; --i) {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, percents[static_cast<std::size_t>(i)] / 100,
                                 std::chars_format::general, 15);
        *res.ptr = 0;
        if (std::strtod(buf, nullptr) < *b)
            return static_cast<int16_t>(i + 1);
    }
    return 0;
}

} // namespace

TEST(StableBand, ExamplesWithTheDefaultRanges)
{
    ScopedSeparators us(".", ",");
    const BandLimits limits(kDefaults);
    struct Case { double rel; int16_t band; };
    const Case cases[] = {
        {0.0104, 0},   // 0.010 is not above 1 %
        {0.0105, 1},   // 0.011
        {0.0999, 4},   // 0.10 equals the 10 % limit
        {0.105, 5},    // 0.11
        {999999, 5},   // a very large range
        {0.018, 1},    // 0.018 equals 1.8 / 100 as decimals
        {0.0181, 1},
        {0.0185, 2},   // 0.019
        {0.057, 3},    // 5.7 / 100 is not exactly 0.057 in binary, but as decimals it is
        {0, 0},
        {-0.5, 0},
        {std::numeric_limits<double>::quiet_NaN(), 5},
        {std::numeric_limits<double>::infinity(), 5},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StableBand(c.rel, kDefaults), c.band) << c.rel;
        EXPECT_EQ(StableBand(c.rel, limits), c.band) << c.rel;
    }
}

TEST(StableBand, LargestLimitBelowWinsWhenLimitsDoNotIncrease)
{
    const RangePercents jumbled{10, 1, 5, 2, 3};  // as an unchecked parameter file may hold
    const BandLimits limits(jumbled);
    EXPECT_EQ(StableBand(0.025, jumbled), 4);  // 3 % is not below, 2 % is
    EXPECT_EQ(StableBand(0.025, limits), 4);
    EXPECT_EQ(StableBand(0.04, limits), 5);   // the last limit (3 %) is below
    EXPECT_EQ(StableBand(0.015, limits), 2);
    EXPECT_EQ(StableBand(0.005, limits), 0);
}

// The prepared thresholds against the text-based rule, on random ranges, on short decimals that
// meet the limits exactly, and on the neighbours of every threshold.
TEST(StableBand, PreparedLimitsAgreeWithTheRuleOnTexts)
{
    std::mt19937_64 random(20240611);
    std::vector<RangePercents> limitSets = {
        kDefaults, {1, 2, 4, 8, 16}, {10, 18, 32, 57, 100}, {0.1, 0.18, 0.32, 0.57, 1},
        {0.123456789012345, 0.3333333333333, 2.05, 7.77777, 99.95}, {0, 0, 0.001, 1e6, 1e9},
        {10, 1, 5, 2, 3}, {-1, 0.5, 1.25, 1.3, 1.35}};
    std::uniform_real_distribution<double> exponent(-3, 2), unit(0, 1);
    for (int i = 0; i < 4; ++i) {
        RangePercents p{};
        double v = std::pow(10, exponent(random));
        for (auto &x : p) {
            x = std::round(v * 1000) / 1000;
            v *= 1 + 3 * unit(random);
        }
        limitSets.push_back(p);
    }

    for (const char *sep : {".", ","}) {
        ScopedSeparators locale(sep, std::string(sep) == "." ? "," : ".");
        for (const auto &p : limitSets) {
            const BandLimits limits(p);
            std::vector<double> values;
            for (int i = 0; i < 3000; ++i)
                values.push_back(std::pow(10, -9 + 13 * unit(random)));
            for (int m = 1; m < 1000; m += 7)
                for (int e = -5; e <= 1; ++e)
                    values.push_back(m * std::pow(10.0, e));
            for (int i = 0; i < 5; ++i) {
                double t = limits.threshold(i);
                if (!std::isfinite(t))
                    continue;
                double down = t, up = t;
                for (int k = 0; k < 4; ++k) {
                    values.push_back(down);
                    values.push_back(up);
                    down = std::nextafter(down, -1e300);
                    up = std::nextafter(up, 1e300);
                }
            }
            for (double rel : values) {
                const int16_t expected = bandByTexts(rel, p);
                ASSERT_EQ(limits.band(rel), expected) << rel << " sep " << sep;
                ASSERT_EQ(StableBand(rel, p), expected) << rel << " sep " << sep;
                ASSERT_EQ(limits.band(-rel), bandByTexts(-rel, p)) << -rel;
            }
        }
    }
}
