/*
 * Tests DoResultsHeader, which records the typed moving average and window, shortens them when the
 * file is short, rebuilds the analysis tables and writes a three-line header, plus the date
 * helpers. Each test builds its data with fileOf and passes fixedDate, so the header text does not
 * depend on a clock or a file. The outcome is Ok or TooShort, and only TooShort carries a message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/Locale.h"
#include "model/AnalysisTables.h"
#include "model/ResultsHeader.h"

using namespace korvane;
using namespace korvane::model;

namespace {

using Status = ResultsHeaderOutcome::Status;

// The day number is ignored, so every header shows the same date text.
std::string fixedDate(double) { return "13.12.2026 09:30:00"; }

DataSet fileOf(int32_t nRows, int32_t nCols = 3, const std::string &base = "forces")
{
    DataSet d;
    d.sCSVfile = base + ".csv";
    d.sCSVbase = base;
    d.sCSVkind = "resid";
    d.nCols = nCols;
    d.nRows = nRows;
    d.nRowsRead = nRows;
    // Only the raw values are sized; the analysis tables are left to DoResultsHeader.
    d.RawVal.recreate(nCols, nRows);
    return d;
}

MonParmValues parms(const char *ma, const char *pe)
{
    MonParmValues v;
    // Only the two lengths are set; the ranges keep their defaults.
    v.MAits = static_cast<int16_t>(std::stoi(ma));
    v.PEits = static_cast<int16_t>(std::stoi(pe));
    return v;
}

} // namespace

TEST(ResultsHeader, WindowsShortenedForShortFiles)
{
    const struct {
        int32_t nRows;
        const char *ma, *pe;
        int16_t nMAits, nPEits;
        Status status;
    } cases[] = {
        {2000, "50", "500", 50, 500, Status::Ok},
        {1000, "50", "500", 50, 500, Status::Ok},    // R = 500 is not below 500
        {999, "50", "500", 50, 500, Status::Ok},     // 499.5 rounds to the even 500
        {997, "50", "500", 499, 498, Status::Ok},
        {600, "50", "500", 300, 300, Status::Ok},
        {5, "50", "500", 3, 2, Status::Ok},          // 2.5 rounds to 2
        {4, "50", "500", 2, 2, Status::Ok},
        {3, "50", "500", 1, 2, Status::TooShort},    // a moving average of 1 is refused
        {1, "50", "500", 1, 0, Status::TooShort},
        {0, "50", "500", 0, 0, Status::TooShort},
        {1, "50", "0", 50, 0, Status::Ok},           // window 0: no shortening, nothing refused
        {3, "1", "1", 1, 1, Status::Ok},             // a typed length of 1 is not a shortening
    };
    for (const auto &c : cases) {
        DataSet d = fileOf(c.nRows);
        const ResultsHeaderOutcome out = DoResultsHeader(d, parms(c.ma, c.pe), fixedDate);
        EXPECT_EQ(d.nMAits, c.nMAits) << c.nRows;
        EXPECT_EQ(d.nPEits, c.nPEits) << c.nRows;
        EXPECT_EQ(out.status, c.status) << c.nRows;
        // The values in effect are the typed ones, before any shortening.
        EXPECT_EQ(d.nMAitsApplied, std::stoi(c.ma)) << c.nRows;
        EXPECT_EQ(d.nPEitsApplied, std::stoi(c.pe)) << c.nRows;
        if (c.status == Status::TooShort) {
            // The message names the typed window, 500, not the shortened one.
            EXPECT_EQ(out.message, "There are only " + std::to_string(c.nRows) +
                                       " iterations of data in the file and we are looking for "
                                       "500 iteration stable results so I skipped this file");
        }
    }
}

TEST(ResultsHeader, HeaderTexts)
{
    DataSet d = fileOf(2000);
    ASSERT_EQ(DoResultsHeader(d, parms("50", "500"), fixedDate).status, Status::Ok);
    EXPECT_EQ(d.sResultsHeader,
              "Sim Run ID = unknown\r\n"
              "From CSV file: 'forces' dated: 13.12.2026 09:30:00 containing 2000 iterations.\r\n"
              "Showing % stable values over 500 iterations using a moving average over 50 "
              "iterations.\r\n");
    // For an ASCII name the header length equals its byte count.
    EXPECT_EQ(d.nHeaderLen, static_cast<int32_t>(d.sResultsHeader.size()));

    DataSet shortFile = fileOf(600);
    DoResultsHeader(shortFile, parms("50", "500"), fixedDate);
    // 13 is the length of "iterations.\r\n", so this keeps what follows the second line.
    EXPECT_EQ(shortFile.sResultsHeader.substr(shortFile.sResultsHeader.find("iterations.\r\n") + 13),
              "You wanted % over 500 iterations, but there is only enough data to show % over 300 "
              "iterations using a moving average over 300 iterations.\r\n");

    // A file name beyond ASCII: the length counts characters.
    DataSet named = fileOf(2000, 3, "Kr\xC3\xA4" "fte");
    DoResultsHeader(named, parms("50", "500"), fixedDate);
    // The two bytes after "Kr" count as one character, so the length is one below the byte count.
    EXPECT_EQ(named.nHeaderLen, static_cast<int32_t>(named.sResultsHeader.size()) - 1);
}

TEST(ResultsHeader, ReRunBeforeAnyFile)
{
    DataSet d;   // nothing read yet
    // With no rows the window shortens to 0 and the moving average to 0, yet the status is Ok.
    const ResultsHeaderOutcome out = DoResultsHeader(d, parms("50", "500"), fixedDate);
    EXPECT_EQ(out.status, Status::Ok);   // nothing to analyse, nothing to refuse
    EXPECT_EQ(d.sResultsHeader,
              "Sim Run ID = unknown\r\n"
              "From CSV file: '' dated: 13.12.2026 09:30:00 containing 0 iterations.\r\n"
              "You wanted % over 500 iterations, but there is only enough data to show % over 0 "
              "iterations using a moving average over 0 iterations.\r\n");
    // The tables are sized to the empty data set, even with no file.
    EXPECT_TRUE(analysisTablesFit(d));
}

TEST(ResultsHeader, ReRunRebuildsTablesAndKeepsTheRawValues)
{
    ScopedSeparators comma(",", ".");
    DataSet d = fileOf(10, 2);
    // A raw value set before the first run must survive the second.
    d.RawVal.at(2, 7) = 3.5;
    DoResultsHeader(d, parms("4", "5"), fixedDate);
    // Results planted after the first run must be wiped when the second run rebuilds the tables.
    d.MAval.at(2, 7) = 1;
    d.CellText[2][0] = "x";
    MonParmValues boxes = parms("2", "3");
    boxes.pct = {0.5, 1, 2, 4, 8.5};
    DoResultsHeader(d, boxes, fixedDate);
    EXPECT_EQ(d.MAval.at(2, 7), 0);
    EXPECT_EQ(d.CellText[2][0], "");
    EXPECT_EQ(d.RawVal.at(2, 7), 3.5);
    EXPECT_EQ(d.nMAits, 2);
    EXPECT_EQ(d.nPEits, 3);
    // The ranges are kept as floats, so 8.5 is compared as 8.5f.
    EXPECT_EQ(d.PctApplied, (std::array<float, 5>{0.5f, 1, 2, 4, 8.5f}));
    EXPECT_NE(d.sResultsHeader.find("containing 10 iterations."), std::string::npos);
}

TEST(ResultsHeader, DatesRoundTripThroughTheirParts)
{
    const DateParts p{2026, 12, 13, 9, 30, 5};
    // The whole part counts days and the fraction is the time of day.
    const double days = daysFromParts(p);
    EXPECT_DOUBLE_EQ(std::floor(days), 46369);   // days since 1899-12-30
    EXPECT_EQ(generalDateText(days), "2026-12-13 09:30:05");
    EXPECT_EQ(generalDateText(0), "1899-12-30 00:00:00");
    // A fraction of .5 is half a day, which shows as 12:00:00.
    EXPECT_EQ(generalDateText(60.5), "1900-02-28 12:00:00");
}
