/*
 * Checks the routines that turn numbers into text and text back into numbers, each against a fixed
 * table of inputs and expected strings. Each test first installs a decimal point and a group
 * separator with a ScopedSeparators object, so results follow the separators in force and not the
 * machine; a later ScopedSeparators in the same test governs the lines after it. formatNumber
 * follows a pattern of '#', '0', ',' and '.', digits5 keeps five significant digits and numberText
 * gives the shortest general text. readNumber reads data fields loosely, while readLocaleNumber
 * reads typed text strictly and gives something that tests false when it refuses.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/Locale.h"
#include "common/NumberFormat.h"
#include "common/NumberRead.h"

using namespace korvane;

TEST(FormatNumber, PatternsWithUsSeparators)
{
    // The first argument is the decimal point and the second the group separator, as the
    // "1,234,567" and "0.123" expectations show.
    ScopedSeparators us(".", ",");
    struct Case { double x; const char *pattern; const char *expected; };
    // A '#' shows a digit only when one is needed, so zero under an all-'#' pattern prints nothing
    // and 0.5 under "##.0" loses its leading zero, while a '0' always shows its digit;
    // 1234567.8915 with three '0' places rounds to .892 and groups its integer part in threes.
    const Case cases[] = {
        {1234567, "###,###,###,###", "1,234,567"},
        {0, "###,###,###,###", ""},
        {999, "###,###,###,###", "999"},
        {0.1234, "###,###,###,##0.000", "0.123"},
        {1234567.8915, "###,###,###,##0.000", "1,234,567.892"},
        {2.954, "##.00", "2.95"},
        {0.5, "##.0", ".5"},
        {0, "##.0", ".0"},
        {0.95, "##.00", ".95"},
        {87.5, "##.0", "87.5"},
        {1234.5, "##.0", "1234.5"},           // integer digits beyond the places all print
        {12.5, "0.0", "12.5"},
        {0.05, "0.0", "0.1"},                 // halves away from zero
        {-0.05, "0.0", "-0.1"},
        {-0.04, "0.0", "0.0"},                // a value that rounds to zero has no sign
        {2.675, "0.00", "2.68"},              // rounding on the shown digits, not the binary
        {9.9996, "0.000", "10.000"},
        {0.00001, "###,###,###,##0.00000", "0.00001"},
        {1e11, "###,###,###,##0.00000", "100,000,000,000.00000"},
        {-1234.5678, "###,###,###,##0.000", "-1,234.568"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatNumber(c.x, c.pattern), c.expected) << c.x << " " << c.pattern;

    // The integer overloads take the same patterns; 3000000000 is past the int32 range, so it
    // needs the 64-bit type.
    EXPECT_EQ(formatNumber(int64_t{3000000000}, "###,###,##0"), "3,000,000,000");
    EXPECT_EQ(formatNumber(int32_t{0}, "###,###,##0"), "0");
    EXPECT_EQ(formatNumber(12.45f, "0.0"), "12.5");  // a float is taken at 7 digits
}

TEST(FormatNumber, UsesTheLocaleSeparators)
{
    // The pattern's ',' and '.' mark positions, not characters: under the comma-decimal separators
    // the same pattern prints '.' between groups and ',' before the fraction.
    ScopedSeparators de(",", ".");
    EXPECT_EQ(formatNumber(1234567.125, "###,###,###,##0.000"), "1.234.567,125");
    EXPECT_EQ(formatNumber(0.5, "##.0"), ",5");
    // A group separator may be several bytes long; it goes in whole between each group of three
    // digits.
    ScopedSeparators fr(",", "\xE2\x80\xAF");
    EXPECT_EQ(formatNumber(int64_t{1234567}, "###,###,###,###"), "1\xE2\x80\xAF" "234\xE2\x80\xAF" "567");
}

TEST(Digits5, FiveSignificantDigits)
{
    // Five significant digits, with one decimal kept for integers of one or two digits (1 gives
    // "1.0", 12.345 gives "12.35"), no fraction from four digits on (1234.5 gives "1235"), and an
    // integer part longer than five digits printed whole (123456.7 gives "123457").
    ScopedSeparators us(".", ",");
    struct Case { float x; const char *expected; };
    const Case cases[] = {
        {0.f, ""}, {0.5f, ".5"}, {1.f, "1.0"}, {2.5f, "2.5"}, {10.f, "10.0"}, {12.345f, "12.35"},
        {123.456f, "123.5"}, {1234.5f, "1235"}, {10000.f, "10000"}, {123456.7f, "123457"},
        {-0.25f, "-.25"}, {0.00012f, ".0001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(digits5(c.x), c.expected) << c.x;
}

TEST(NumberText, ShortestGeneralText)
{
    ScopedSeparators us(".", ",");
    // A double keeps up to fifteen significant digits and a float seven; 0.00001 and 1e15 switch
    // to exponent form with a sign and two digits, while 0.0001 and 123456789012345 still fit
    // plain.
    EXPECT_EQ(numberText(0.00001), "1E-05");
    EXPECT_EQ(numberText(0.0001), "0.0001");
    EXPECT_EQ(numberText(34.567), "34.567");
    EXPECT_EQ(numberText(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(numberText(123456789012345.0), "123456789012345");
    EXPECT_EQ(numberText(1e15), "1E+15");
    EXPECT_EQ(numberText(-2.5), "-2.5");
    EXPECT_EQ(numberText(0.0), "0");
    EXPECT_EQ(numberText(-0.0), "0");
    EXPECT_EQ(numberText(0.01f), "0.01");
    EXPECT_EQ(numberText(1.0f / 3.0f), "0.3333333");
    EXPECT_EQ(numberText(12345678.0f), "1.234568E+07");
    EXPECT_EQ(numberText(int64_t{10000000}), "10000000");
    ScopedSeparators de(",", ".");
    EXPECT_EQ(numberText(2.5), "2,5");
    EXPECT_EQ(numberText(123456.5), "123456,5");  // no grouping
}

TEST(ReadNumber, DataFieldRules)
{
    // readNumber keeps the number it can read from the start and gives 0 when there is none:
    // leading spaces are skipped, spaces between digits are dropped ("1 2 3" gives 123), an
    // exponent without digits is ignored ("1e+" gives 1), a second point ends the number ("1.2.3"
    // gives 1.2), and "1e999" and a quoted number give 0.
    struct Case { const char *text; double expected; };
    const Case cases[] = {
        {"3.2", 3.2}, {"  1.0e-4", 1.0e-4}, {"1.5E+05", 1.5e5}, {"-2", -2}, {"+7", 7},
        {".5", 0.5}, {"12abc", 12}, {"1 2 3", 123}, {"1e", 1}, {"1e+", 1}, {"abc", 0}, {"", 0},
        {"\"3.2\"", 0}, {"1.2.3", 1.2}, {"-", 0}, {"1e999", 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(readNumber(c.text), c.expected) << c.text;
    // EXPECT_EQ rather than EXPECT_DOUBLE_EQ: the result must be exactly the double nearest to
    // 0.1.
    EXPECT_EQ(readNumber("0.1"), 0.1);  // correctly rounded
}

TEST(ReadLocaleNumber, TypedTextUnderBothLocales)
{
    {
        // Typed text must be one number from end to end, surrounding spaces aside: a trailing
        // point ("5.") is allowed, a ',' is read as a group separator ("1,000" gives 1000), but a
        // lone point or sign, a dangling exponent, trailing letters or a second point refuse the
        // text.
        ScopedSeparators us(".", ",");
        EXPECT_EQ(readLocaleNumber(" 2.5 "), 2.5);
        EXPECT_EQ(readLocaleNumber("0.01"), 0.01);
        EXPECT_EQ(readLocaleNumber("0.5"), 0.5);
        EXPECT_EQ(readLocaleNumber("1,000"), 1000);
        EXPECT_EQ(readLocaleNumber("-3e2"), -300);
        EXPECT_EQ(readLocaleNumber("5."), 5);
        for (const char *bad : {"", "  ", "-", "abc", "0-5", "1e", "2.5x", ".", "1.2.3"})
            EXPECT_FALSE(readLocaleNumber(bad)) << bad;
    }
    // Under the comma-decimal separators the roles swap, so "1.000,5" reads as 1000.5.
    ScopedSeparators de(",", ".");
    EXPECT_EQ(readLocaleNumber("2,5"), 2.5);
    EXPECT_EQ(readLocaleNumber("0,1"), 0.1);
    EXPECT_EQ(readLocaleNumber("1.000,5"), 1000.5);
}
