/*
 * Tests the pure pieces of the y+ histogram. bandOf puts a y+ value into one of seven bands set by
 * six POI limits. parseDataLine and parseFaces read CSV lines into y and area, or name the first
 * bad line with a BadLine code. headerColumns finds the yPlus and Area columns in a first line of
 * names, and readField must agree with korvane::readNumber. addFace accumulates YPlusStats, and
 * derive turns these into averages, band fractions and count shares.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "common/NumberRead.h"
#include "yplus/FaceParser.h"
#include "yplus/YPlusHistogram.h"

using namespace korvane::yplus;

TEST(YPlusBands, BandOfValue)
{
    const PoiSet typical{0.01f, 1, 5, 11, 30, 300};
    const PoiSet equal{1, 1, 1, 1, 1, 1};
    const PoiSet builtIn{0.1f, 1, 8, 20, 30, 300};
    const PoiSet emptyFirst{0, 1, 8, 20, 30, 300};   // an empty box reads 0
    // The band is the number of POIs at or below y, compared as double, so 0 to 6.
    struct Case { const PoiSet *pois; double y; int band; };
    const Case cases[] = {
        {&typical, 5, 3},          // 5 <= y < 11
        {&typical, 300, 6},        // equal to P6 goes above
        {&typical, 299.999, 5},
        {&typical, 0.01, 1},       // the float 0.01 lies below the double 0.01
        {&typical, 0.0099, 0},
        {&typical, -3, 0},
        {&typical, 1e9, 6},
        {&builtIn, 0.1, 0},        // the float 0.1 lies above the double 0.1
        {&builtIn, 8, 3},
        {&equal, 0.999, 0},
        {&equal, 1, 6},
        {&equal, 5, 6},
        {&emptyFirst, 0, 1},
        {&emptyFirst, -0.5, 0},
    };
    // For example typical with y = 5: 0.01, 1 and 5 are at or below it, so band 3; with the POIs
    // all 1, y = 1 counts all six.
    for (const auto &c : cases)
        EXPECT_EQ(bandOf(c.y, *c.pois), c.band) << "y = " << c.y;
}

TEST(YPlusBands, DataLineFields)
{
    // Without a FaceColumns argument y is field 0 and area is field 1.
    struct Case { const char *line; double y; double area; };
    const Case cases[] = {
        {"3.2,1.0e-4,17", 3.2, 1e-4},       // a third field is ignored
        {"12.5,0.25", 12.5, 0.25},
        {"  4.5, 2", 4.5, 2},               // leading blanks
        {"+4.5,+2", 4.5, 2},
        {"1e,2e", 1, 2},                    // an exponent without digits
        {"1.5E+03,2.5e-07", 1500, 2.5e-7},
        {"2 5,1", 25, 1},                   // blanks inside the digits are skipped
        {"0,0", 0, 0},
    };
    for (const auto &c : cases) {
        // Seeding both with -1 shows whether a line wrote them; refused lines must leave area at
        // -1.
        double y = -1, area = -1;
        EXPECT_EQ(parseDataLine(c.line, y, area), BadLine::None) << c.line;
        EXPECT_EQ(y, c.y) << c.line;
        EXPECT_EQ(area, c.area) << c.line;
    }
    // A field that is no finite number, or a negative area, is no face: never counted as 0.
    struct Refused { const char *line; BadLine bad; };
    const Refused refused[] = {
        {"\"3\",\"4\"", BadLine::NotANumber},   // quoted fields
        {",5", BadLine::NotANumber},
        {"1,", BadLine::NotANumber},
        {"1,abc", BadLine::NotANumber},
        {"inf,1", BadLine::NotANumber},          // words are not numbers here
        {"1,nan", BadLine::NotANumber},
        {"1e999,1", BadLine::NotANumber},        // out of range
        {"1,-0.2", BadLine::NegativeArea},
        {"1, -5e-3", BadLine::NegativeArea},
    };
    for (const auto &c : refused) {
        double y = -1, area = -1;
        EXPECT_EQ(parseDataLine(c.line, y, area), c.bad) << c.line;
        EXPECT_EQ(area, -1) << c.line;
        double ys[4], areas[4];
        // The bad line sits between two good ones; parseFaces stops at it, so only "1,1" counts as
        // a face and "2,2" is never reached.
        const std::string text = std::string("1,1\n") + c.line + "\n2,2\n";
        // ys and areas are output buffers that must hold every face of the text.
        const ParsedFaces parsed = parseFaces(text.data(), text.data() + text.size(), ys, areas);
        EXPECT_EQ(parsed.bad, c.bad) << c.line;
        EXPECT_EQ(parsed.faces, 1u) << c.line;
    }
}

TEST(YPlusBands, DataLinesOfOtherColumnsAndLinesThatAreNoFace)
{
    // FaceColumns gives the y field index first and the area field index second.
    struct Case { const char *line; FaceColumns columns; BadLine bad; double y, area; };
    const Case cases[] = {
        {"7", {0, 1}, BadLine::NoComma, -1, -1},          // no area: no face
        {"foo", {0, 1}, BadLine::NoComma, -1, -1},
        {"9,1,2,3,4", {3, 0}, BadLine::None, 3, 9},        // Area first, yPlus fourth
        {"0.5,0.25,3,12.5", {3, 1}, BadLine::None, 12.5, 0.25},
        {"1,2,3", {3, 1}, BadLine::TooFewColumns, -1, -1},
        {"1,2,3,", {3, 1}, BadLine::NotANumber, -1, -1},   // an empty last field is no number
        {"12", {2, 0}, BadLine::NoComma, -1, -1},
    };
    for (const auto &c : cases) {
        double y = -1, area = -1;
        EXPECT_EQ(parseDataLine(c.line, y, area, c.columns), c.bad) << c.line;
        EXPECT_EQ(y, c.y) << c.line;
        EXPECT_EQ(area, c.area) << c.line;
    }
}

// headerColumns matches "yPlus" or "yPlus [-]" and "Area" exactly, quoted or not, anywhere in the
// line, and returns their field indices.
TEST(YPlusBands, FirstLinesThatNameTheColumns)
{
    struct Case { const char *line; std::optional<FaceColumns> columns; };
    const Case cases[] = {
        {"yPlus,Area", FaceColumns{0, 1}},
        {"yPlus [-],Area", FaceColumns{0, 1}},
        {"\"yPlus\",\"Area\"", FaceColumns{0, 1}},
        {"\"yPlus [-]\",\"Area\"", FaceColumns{0, 1}},
        {"\"Normals:0\",\"Normals:1\",\"yPlus\",\"Area\",\"Points:0\",\"Points:1\",\"Points:2\"",
         FaceColumns{2, 3}},
        {"\"Area\",\"U:0\",\"U:1\",\"U:2\",\"yPlus\"", FaceColumns{4, 0}},
        {"p,yPlus [-],nut,Area", FaceColumns{1, 3}},
        {"yplus,area", std::nullopt},                    // letter case counts
        {"\"yPlus\",\"p\"", std::nullopt},               // no Area
        {"\"Area\",\"Points:0\"", std::nullopt},         // no y+
        {"yPlus,Area ", std::nullopt},                   // a blank is part of the name
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto columns = headerColumns(c.line);
        ASSERT_EQ(columns.has_value(), c.columns.has_value()) << c.line;
        if (columns) {
            EXPECT_EQ(columns->y, c.columns->y) << c.line;
            EXPECT_EQ(columns->area, c.columns->area) << c.line;
        }
    }
}

// The quick reading must give exactly what the full rules give wherever both read a field.
TEST(YPlusBands, QuickAndFullReadingAgree)
{
    // These include the smallest normal, the smallest subnormal and the largest double, 2^53 + 1
    // (which needs correct rounding), and "-0".
    const char *fields[] = {"0.1", "1e-05", "123456789.123456789", "-0.000123", ".5", "5.",
                            "-.25", "2.2250738585072014e-308", "4.9e-324", "1.7976931348623157e308",
                            "0.30000000000000004", "9007199254740993", "1E5", "1e+5", "-0"};
    for (const char *field : fields) {
        double quick = readField(field);
        double full = korvane::readNumber(field);
        EXPECT_EQ(quick, full) << field;
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign is compared on its own.
        EXPECT_EQ(std::signbit(quick), std::signbit(full)) << field;
    }
}

TEST(YPlusBands, ParseFacesSkipsBlankLinesAndTakesEveryLineEnd)
{
    // Seven lines: CRLF, a lone CR and LF each end a line, the blank and whitespace-only lines
    // count as lines but not as faces, and "7,8" has no end.
    const std::string text = "1,2\r\n\r\n  \t\n3,4\r5,6\n\n7,8";
    double ys[16], areas[16];
    const ParsedFaces parsed = parseFaces(text.data(), text.data() + text.size(), ys, areas);
    ASSERT_EQ(parsed.faces, 4u);
    EXPECT_EQ(parsed.lines, 7u);
    EXPECT_EQ(parsed.bad, BadLine::None);
    EXPECT_EQ(ys[0], 1);
    EXPECT_EQ(areas[1], 4);
    EXPECT_EQ(ys[2], 5);
    EXPECT_EQ(areas[3], 8);
}

// With these POIs y = 0.5 falls in band 1 and y = 2 and 4 in band 2.
TEST(YPlusBands, DerivedValues)
{
    const PoiSet pois{0.1f, 1, 8, 20, 30, 300};
    YPlusStats stats;
    addFace(stats, 0.5, 1, pois);
    addFace(stats, 2, 3, pois);
    addFace(stats, 4, 1, pois);
    YPlusDerived d = derive(stats);
    // Area-weighted: sum of y times area over total area, (0.5 + 6 + 4) / 5 = 2.1.
    EXPECT_DOUBLE_EQ(d.areaAverage, (0.5 + 6 + 4) / 5.0);
    EXPECT_DOUBLE_EQ(d.cellAverage, 6.5 / 3);
    EXPECT_EQ(d.totalBandArea, 5);
    EXPECT_EQ(d.BandAvg[1], 0.5f);
    // Band 2 holds (2 * 3 + 4 * 1) / (3 + 1) = 2.5.
    EXPECT_EQ(d.BandAvg[2], 2.5f);
    EXPECT_EQ(d.BandAvg[0], 0.0f);             // a band without faces
    EXPECT_EQ(d.BandFrac[0], 0.0f);
    // Band 2 holds area 4 of 5.
    EXPECT_EQ(d.BandFrac[2], 0.8f);
    EXPECT_EQ(d.fracSum, 0.2f + 0.8f);
    EXPECT_EQ(d.countSum, 3);
    // Two of three faces, as a percentage.
    EXPECT_DOUBLE_EQ(d.countShare[2], 200.0 / 3);
}

TEST(YPlusBands, CountShareOfAHugeBandDoesNotOverflow)
{
    // 30000000 * 100 exceeds the 32-bit range, so the share must not be built from an integer
    // product.
    YPlusStats stats;
    stats.n = 30000000;
    stats.BandCount[6] = 30000000;
    stats.BandArea[6] = stats.sumA = 1;
    EXPECT_EQ(derive(stats).countShare[6], 100.0);
}

// minY starts at 1e11 and maxY at 0, so a single face beyond either start leaves that start value
// in place.
TEST(YPlusBands, MinAndMaxStartValues)
{
    const PoiSet pois{0.1f, 1, 8, 20, 30, 300};
    YPlusStats high, negative;
    addFace(high, 2e11, 1, pois);
    addFace(negative, -5, 1, pois);
    EXPECT_EQ(high.minY, 1e11);
    EXPECT_EQ(high.maxY, 2e11);
    EXPECT_EQ(negative.maxY, 0);
    EXPECT_EQ(negative.minY, -5);
}
