/*
 * Checks the CSV readers of the model. csvKindOf names a file kind from its header, and parse1st
 * fills a DataSet's kind, column count and titles from the first line. datpos and dataFieldValue
 * read single fields, while readDataLine reads a whole data row into RawVal in one pass. The
 * helpers below read a row both ways, so a randomised test can demand equal values from the two
 * paths under several decimal separators. Columns are numbered from 1, and slot 0 of a read row
 * holds 0.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/Locale.h"
#include "model/CsvKinds.h"

using namespace korvane;
using namespace korvane::model;

namespace {

// ColTitle is indexed from 1. Element [0] of each entry is the title text, and [1] holds the
// column number as text.
std::vector<std::string> titlesOf(const DataSet &d)
{
    std::vector<std::string> titles;
    for (int32_t c = 1; c <= d.nCols; ++c)
        titles.push_back(d.ColTitle[c][0]);
    return titles;
}

// Row 1 of RawVal as the folder watch fills it field by field through datpos.
std::vector<double> readThroughDatpos(std::string line, int32_t nCols)
{
    // Sized nCols + 1 so that index c matches column c; slot 0 stays 0, as in RawVal.
    std::vector<double> row(static_cast<std::size_t>(nCols) + 1, 0.0);
    for (int32_t c = 1; c <= nCols; ++c) {
        // datpos appends a comma to the line it is given, so line is taken by value.
        const std::string t = datpos(line, c);
        // Reading stops at the first kNotThere and leaves the later columns at 0.
        if (t == kNotThere)
            break;
        row[c] = datposFieldValue(t);
    }
    return row;
}

std::vector<double> readInOnePass(const std::string &line, int32_t nCols)
{
    DataSet d;
    d.nCols = nCols;
    // RawVal must be sized for nCols columns and one row before readDataLine writes row 1.
    d.RawVal.recreate(nCols, 1);
    readDataLine(line, 1, d);
    std::vector<double> row;
    for (int32_t c = 0; c <= nCols; ++c)
        row.push_back(d.RawVal.at(c, 1));
    return row;
}

} // namespace

TEST(CsvKinds, KindByTheFirstCharactersOfTheHeader)
{
    // The header must begin exactly with 'Time (s),', capitals included. A following POINT_X gives
    // force and FORCE_COEFFICIENT gives coeff, while any other text, even none, gives resid.
    const struct {
        const char *header, *kind;
    } cases[] = {
        {"Time (s),POINT_X,POINT_Y", "force"},
        {"Time (s),FORCE_COEFFICIENT_CD,FORCE_COEFFICIENT_CL", "coeff"},
        {"Time (s),Ux,Uy,Uz,p", "resid"},
        // PRESSURE begins with PR, not PO: a residual file.
        {"Time (s),PRESSURE_FORCE_X,PRESSURE_FORCE_Y", "resid"},
        {"Time (s),", "resid"},
        {"time (s),Ux", ""},
        {"Iteration,Ux", ""},
        {"Time (s)", ""},
        {"yPlus,Area", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(csvKindOf(c.header), c.kind) << c.header;
}

TEST(CsvKinds, HeaderGivesKindColumnsAndTitles)
{
    // With or without a trailing comma the header gives the same five columns, and the caller's
    // line ends with one comma afterwards.
    for (const char *header : {"Time (s),Ux,Uy,Uz,p", "Time (s),Ux,Uy,Uz,p,"}) {
        DataSet d;
        std::string line = header;
        ASSERT_TRUE(parse1st(d, line));
        EXPECT_EQ(d.sCSVkind, "resid");
        EXPECT_EQ(d.nCols, 5);
        EXPECT_EQ(titlesOf(d), (std::vector<std::string>{"Time (s)", "Ux", "Uy", "Uz", "p"}));
        EXPECT_EQ(d.ColTitle[4][1], "4");
        EXPECT_EQ(line, "Time (s),Ux,Uy,Uz,p,");   // the caller's line gets its comma
    }
}

TEST(CsvKinds, HeaderTitlesGetTheLocaleSeparatorAndStopAtNotThere)
{
    ScopedSeparators comma(",", ".");
    DataSet d;
    // Under a comma decimal the first point of each title becomes a comma. The 'not there' field
    // ends the title list, which leaves two columns.
    std::string line = "Time (s),p.1.a,not there,k";
    ASSERT_TRUE(parse1st(d, line));
    EXPECT_EQ(titlesOf(d), (std::vector<std::string>{"Time (s)", "p,1.a"}));
}

TEST(CsvKinds, WideHeadersHaveNoColumnLimit)
{
    // The column count follows the header however many fields it has, up to 400 here.
    for (int fields : {30, 31, 400}) {
        std::string header = "Time (s)";
        for (int c = 2; c <= fields; ++c)
            header += ",c" + std::to_string(c);
        DataSet d;
        ASSERT_TRUE(parse1st(d, header));
        EXPECT_EQ(d.nCols, fields);
        EXPECT_EQ(d.ColTitle.size(), static_cast<std::size_t>(fields) + 1);
        EXPECT_EQ(d.ColTitle[fields][0], "c" + std::to_string(fields));
    }
}

// A header of no known kind returns false and keeps the earlier parse's kind, count and titles.
TEST(CsvKinds, UnrecognisedHeaderLeavesTheDataSetAlone)
{
    DataSet d;
    std::string first = "Time (s),Ux,p";
    ASSERT_TRUE(parse1st(d, first));
    std::string other = "yPlus,Area,Other";
    EXPECT_FALSE(parse1st(d, other));
    EXPECT_EQ(d.sCSVkind, "resid");
    EXPECT_EQ(d.nCols, 3);
    EXPECT_EQ(titlesOf(d), (std::vector<std::string>{"Time (s)", "Ux", "p"}));
}

TEST(CsvKinds, DatposFieldsUnderPointAndComma)
{
    // datpos returns field n with its first point turned into the locale's decimal. It gives an
    // empty string for an empty field, and kNotThere past the last field or for index 0.
    for (const char *sep : {".", ","}) {
        ScopedSeparators locale(sep, std::string(sep) == "." ? "," : ".");
        std::string line = "1,2.5,,7";
        EXPECT_EQ(datpos(line, 1), "1");
        EXPECT_EQ(line, "1,2.5,,7,");
        EXPECT_EQ(datpos(line, 2), std::string("2") + sep + "5");
        EXPECT_EQ(datpos(line, 3), "");
        EXPECT_EQ(datpos(line, 4), "7");
        EXPECT_EQ(datpos(line, 5), kNotThere);
        // Only the first point of a field is swapped.
        std::string two = "1.2.3";
        EXPECT_EQ(datpos(two, 1), std::string("1") + sep + "2.3");
    }
    // An empty line still has an empty field 1; only field 2 is not there.
    std::string empty;
    EXPECT_EQ(datpos(empty, 1), "");
    EXPECT_EQ(datpos(empty, 2), kNotThere);
    std::string any = "a,b";
    EXPECT_EQ(datpos(any, 0), kNotThere);
}

TEST(CsvKinds, DataFieldValues)
{
    // Surrounding blanks and one leading sign are accepted. Anything else that is not a whole
    // finite decimal number reads 0: hex, nan, inf, inner blanks, doubled signs, and values that
    // overflow or underflow, such as 1e400 and 1e-400.
    const struct {
        const char *field;
        double value;
    } cases[] = {
        {"1.5", 1.5},        {"-2.25e3", -2250},   {"1.5E-03", 0.0015}, {".5", 0.5},
        {"5.", 5},           {"-.5", -0.5},        {" 7 ", 7},          {"\t+4", 4},
        {"0", 0},            {"", 0},              {"   ", 0},          {"abc", 0},
        {"12abc", 0},        {"1.2.3", 0},         {"1e", 0},           {"1e+", 0},
        {"-", 0},            {".", 0},             {"nan", 0},          {"-inf", 0},
        {"infinity", 0},     {"0x1A", 0},          {"+-5", 0},          {"1 000", 0},
        {"1e400", 0},        {"-1e400", 0},        {"1e-400", 0},       {"1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dataFieldValue(c.field), c.value) << '"' << c.field << '"';
}

// The one-pass reader of the folder watch gives exactly what reading every field through datpos
// gives, whatever the fields hold and whatever the locale's separator.
TEST(CsvKinds, OnePassReaderMatchesDatposReading)
{
    // The pool mixes numbers, non-numbers, blanks and the 'not there' marker that ends a datpos
    // reading.
    const std::vector<std::string> pool = {
        "1.5", "-2.25e3", "", " 7 ", "abc", "1.2.3", "not there", "+4", ".5", "5.", "1e",
        "nan", "0.1", "3", "-0", "12345678901234567890", "1e-5", " ", "9.87654321e+12", "x.y"};
    // A fixed seed makes each failing line repeat from run to run.
    std::mt19937 rng(42);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::uniform_int_distribution<int> count(0, 9);
    // The three separators include one of two bytes, with an apostrophe as the thousands
    // separator.
    for (const char *sep : {".", ",", "\xD9\xAB" /* U+066B */}) {
        ScopedSeparators locale(sep, "'");
        for (int trial = 0; trial < 2000; ++trial) {
            std::string line;
            const int fields = count(rng);
            for (int f = 0; f < fields; ++f)
                line += (f ? "," : "") + pool[pick(rng)];
            // Three draws in ten give a trailing comma.
            if (count(rng) < 3)
                line += ",";
            // nCols runs from 1 to 10, so it can be more or fewer than the fields in the line.
            const int32_t nCols = count(rng) + 1;
            const std::vector<double> expected = readThroughDatpos(line, nCols);
            const std::vector<double> got = readInOnePass(line, nCols);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t c = 0; c < got.size(); ++c) {
                // A field that is no number (or is not there) is missing, where datpos reads 0.
                if (std::isnan(got[c])) {
                    ASSERT_EQ(expected[c], 0) << "line '" << line << "' column " << c;
                    continue;
                }
                // Same value and same sign of zero.
                ASSERT_EQ(got[c], expected[c]) << "line '" << line << "' column " << c;
                // ASSERT_EQ treats -0 and 0 as equal, so the sign is compared separately.
                ASSERT_EQ(std::signbit(got[c]), std::signbit(expected[c])) << line;
            }
        }
    }
}

TEST(CsvKinds, ShortLinesMissTheRestAndLongLinesWork)
{
    // Missing values (fields that are no number, or after the line's end) are kMissingValue,
    // shown here as -1.
    const auto read = [](const std::string &line, int32_t nCols) {
        // NaN never compares equal, so missing values become -1 before the vectors are compared.
        std::vector<double> row = readInOnePass(line, nCols);
        for (double &v : row)
            if (std::isnan(v))
                v = -1;
        return row;
    };
    EXPECT_EQ(read("1,2", 4), (std::vector<double>{0, 1, 2, -1, -1}));
    EXPECT_EQ(read("1,2,", 4), (std::vector<double>{0, 1, 2, -1, -1}));
    EXPECT_EQ(read("1,2,,", 4), (std::vector<double>{0, 1, 2, -1, -1}));
    // After a 'not there' field every later column is missing, while a non-number field such as
    // abc misses only its own column.
    EXPECT_EQ(read("1,not there,3", 3), (std::vector<double>{0, 1, -1, -1}));
    EXPECT_EQ(read("1,abc,3", 3), (std::vector<double>{0, 1, -1, 3}));

    // A line far beyond 32767 characters: 5000 fields of about 12 characters.
    std::string line;
    for (int c = 1; c <= 5000; ++c)
        line += (c > 1 ? "," : "") + std::to_string(c) + ".0000000001";
    // The line is checked to be long before it is read, so the test cannot pass on a short line.
    ASSERT_GT(line.size(), 40000u);
    const std::vector<double> row = readInOnePass(line, 5000);
    EXPECT_EQ(row[1], 1.0000000001);
    EXPECT_EQ(row[5000], 5000.0000000001);
    std::string copy = line;
    // datpos works on a copy, because it appends a comma to its argument.
    EXPECT_EQ(datpos(copy, 4999), "4999.0000000001");
}

TEST(CsvKinds, AnalysedAndLeftOutColumns)
{
    // coeff analyses columns 2 to 3, force 8 to the end, and the others 2 to the end. The last
    // column is clamped to nCols, so force with 6 columns gives first 8 past last 6, an empty
    // range.
    const struct {
        const char *kind;
        int32_t nCols, first, last;
    } cases[] = {
        {"coeff", 5, 2, 3}, {"coeff", 2, 2, 2}, {"force", 25, 8, 25},
        {"force", 6, 8, 6}, {"resid", 5, 2, 5}, {"", 4, 2, 4},
    };
    for (const auto &c : cases) {
        const ColumnRange r = analysedColumns(c.kind, c.nCols);
        EXPECT_EQ(r.first, c.first) << c.kind << ' ' << c.nCols;
        EXPECT_EQ(r.last, c.last) << c.kind << ' ' << c.nCols;
    }
    std::vector<int32_t> leftOut;
    for (int32_t c = 1; c <= 30; ++c)
        if (leftOutOfTable("force", c))
            leftOut.push_back(c);
    // Force leaves columns 11 to 13 and 17 to 19 out of the table; resid leaves none.
    EXPECT_EQ(leftOut, (std::vector<int32_t>{11, 12, 13, 17, 18, 19}));
    EXPECT_FALSE(leftOutOfTable("resid", 12));
}

TEST(CsvKinds, ColumnNameFoundFirstInTableOrder)
{
    // Names are tried in a fixed table order and matched as substrings. So FORCE_COEFFICIENT_CLF
    // has to be found before FORCE_COEFFICIENT_CL, and 'p' matches inside p_rgh and Temperature.
    EXPECT_EQ(firstColumnNameIn("  FORCE_COEFFICIENT_CLF  1.0_2%at3i"), "FORCE_COEFFICIENT_CLF");
    EXPECT_EQ(firstColumnNameIn("  FORCE_COEFFICIENT_CL 1"), "FORCE_COEFFICIENT_CL");
    EXPECT_EQ(firstColumnNameIn("  p_rgh  1"), "p");
    EXPECT_EQ(firstColumnNameIn("  Temperature 1"), "p");   // "p" occurs inside the word
    EXPECT_EQ(firstColumnNameIn("  ALPHA 1_2%at3i"), std::nullopt);
}

// The data reader's quick path for short decimals gives the very double from_chars gives, for
// the numbers solvers and spreadsheets write and for the odd forms around them.
TEST(CsvKinds, DataFieldsReadExactlyAsFromChars)
{
    // The reference value is from_chars over the whole text, with 0 for an error or leftover
    // characters, the same rule dataFieldValue keeps.
    const auto fromChars = [](const std::string &text) {
        double v = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        return r.ec == std::errc() && r.ptr == text.data() + text.size() ? v : 0.0;
    };
    std::vector<std::string> texts = {"0",          "-0",         "1.",        ".5",       "-.5",
                                      "0.1",        "0.3",        "1e22",      "1e23",     "9007199254740993",
                                      "9007199254740992", "123456789012345678", "1234567890123456789012",
                                      "4.35e-05",   "1E+3",       "2.5e-22",   "2.5e-23",  "0.000000000000000000000000012",
                                      "1.7976931348623157e308", "4.9e-324", "1e",       "1e+",      "-",
                                      ".",          "1.5.2",      "0x10",      "1,5",      "1e99999",
                                      "00012.5000", "1.50000000000000000000001"};
    std::mt19937_64 random(5);
    char buf[64];
    for (int i = 0; i < 20000; ++i) {
        // A random 53-bit integer scaled by 2 to a power from -100 to -21, so the printed forms
        // cover small and mid-sized magnitudes.
        const double v = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 100);
        const char *format[] = {"%.9g", "%.17g", "%g", "%.6f", "%.12e"};
        // The sign alternates with i, and the five formats take turns.
        std::snprintf(buf, sizeof buf, format[i % 5], (i % 2 ? -v : v));
        texts.emplace_back(buf);
    }
    for (const std::string &t : texts) {
        const double got = dataFieldValue(t), want = fromChars(t);
        // memcmp compares the bit patterns, so a wrong sign of zero fails where == would pass.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << t << ": " << got << " vs " << want;
    }
}
