/*
 * Tests the user-facing texts of the y+ tool. poiValue reads a POI box text in the current decimal
 * separator, and the order and not-a-number messages explain refused POIs. Refusal messages name
 * the file and the offending line, while labelTexts, reportText and reportFileName format a
 * finished run under either separator setting. pictureFileName and withPngEnding derive picture
 * file names. Most results depend on the separators that ScopedSeparators sets for its scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Locale.h"
#include "support/TempDir.h"
#include "yplus/YPlusHistogram.h"
#include "yplus/YPlusTexts.h"

using namespace korvane::yplus;
using korvane::ScopedSeparators;

namespace {

// Runs the wall.csv fixture from the test data folder with the built-in POIs.
YPlusRun runWallFixture()
{
    return computeYPlus(KORVANE_TEST_DATA "/yplus/wall.csv", PoiSet{0.1f, 1, 8, 20, 30, 300});
}

} // namespace

TEST(YPlusTexts, PoiValues)
{
    // The whole trimmed text must be one unsigned number that fits a float, written with the
    // current decimal separator.
    struct Case { const char *decimal; const char *text; std::optional<float> value; };
    const Case cases[] = {
        {".", ".01", 0.01f},
        {".", "0.1", 0.1f},
        {".", "300", 300.0f},
        {".", "", std::nullopt},      // an empty box is no number (not 0)
        {".", "  ", std::nullopt},
        {".", " 30 ", 30.0f},
        {".", "1,000", std::nullopt}, // no thousands separators: the whole text is one number
        {".", "0,5", std::nullopt},   // never 5
        {".", "1e2", 100.0f},
        {".", "abc", std::nullopt},
        {".", "-1", std::nullopt},    // no sign
        {".", "+1", std::nullopt},
        {".", "1e50", std::nullopt},  // no 32-bit value
        {",", ",01", 0.01f},
        {",", "0,1", 0.1f},
        {",", "0.5", std::nullopt},
    };
    for (const auto &c : cases) {
        // The thousands separator is always the other of "." and ",".
        ScopedSeparators seps(c.decimal, std::string(c.decimal) == "." ? "," : ".");
        EXPECT_EQ(poiValue(c.text), c.value) << c.decimal << " '" << c.text << "'";
    }
}

TEST(YPlusTexts, PoiMessages)
{
    // Equal neighbours pass; only a value below the previous one is refused.
    EXPECT_EQ(poiOrderMessage({1, 1, 1, 1, 1, 1}), std::nullopt);
    EXPECT_EQ(poiOrderMessage({0.1f, 1, 8, 20, 30, 300}), std::nullopt);
    const PoiSet badOrder{0.01f, 1, 0.5f, 11, 30, 300};
    {
        ScopedSeparators us(".", ",");
        // The values are shown with the current decimal separator and joined by ", ".
        EXPECT_EQ(poiOrderMessage(badOrder),
                  "I see your 5 POI values as 0.01, 1, 0.5, 11, 30, 300.\r\nThere can be no POIs "
                  "that are less than the previous POI, please fix and try again...");
    }
    {
        ScopedSeparators de(",", ".");
        EXPECT_EQ(poiOrderMessage({0.1f, 1, 8, 20, 30, 2.5f}),
                  "I see your 5 POI values as 0,1, 1, 8, 20, 30, 2,5.\r\nThere can be no POIs "
                  "that are less than the previous POI, please fix and try again...");
    }
    const std::string notANumber = poiNotANumberMessage(2, "abc");
    // Index 2 is shown as POI 3.
    EXPECT_NE(notANumber.find("POI 3"), std::string::npos);
    EXPECT_NE(notANumber.find("'abc'"), std::string::npos);
}

TEST(YPlusTexts, RefusalMessages)
{
    EXPECT_EQ(wrongFirstLineMessage("yplus,area"),
              "The first line of the file must be 'yPlus,Area' or 'yPlus [-],Area' and this "
              "files' first line is 'yplus,area'.");
    // A first line that is a whole binary file is not shown in full.
    EXPECT_LT(wrongFirstLineMessage(std::string(100000, 'x')).size(), 400u);
    // A line of names (ParaView's export of other arrays) is told the name it lacks; the old text
    // stays for the two-column line it describes and for data in line 1.
    const std::string howTo = ": export the yPlus and Area arrays (Cell Size filter) with ParaView's \"Save Data\"; ";
    const struct {
        const char *line;
        std::string message;
    } lines[] = {
        {"\"yPlus\",\"p\"", "no Area column" + howTo + "this file's first line is '\"yPlus\",\"p\"'."},
        {"\"Points:0\",\"Area\",\"Normals:0\"", "no yPlus column" + howTo + "this file's first line is '\"Points:0\",\"Area\",\"Normals:0\"'."},
        {"p,U:0,U:1", "no yPlus and no Area column" + howTo + "this file's first line is 'p,U:0,U:1'."},
        {"\"p\"", "no yPlus and no Area column" + howTo + "this file's first line is '\"p\"'."},
        {"\"yPlus [-]\"", "no Area column" + howTo + "this file's first line is '\"yPlus [-]\"'."},
        {"Yplus,Area", wrongFirstLineMessage("yplus,area").replace(99, 10, "Yplus,Area")},
        {"yplus,area", wrongFirstLineMessage("yplus,area")},
        {"1,2,3", "The first line of the file must be 'yPlus,Area' or 'yPlus [-],Area' and this files' first line is '1,2,3'."},
    };
    for (const auto &l : lines)
        EXPECT_EQ(wrongFirstLineMessage(l.line), l.message) << l.line;

    YPlusRun run;
    run.outcome = YPlusRun::Outcome::NoDataLines;
    // Only the base name of the path appears in most messages.
    EXPECT_EQ(outcomeMessage(run, "/data/wall.csv"), noDataLinesMessage("wall.csv"));
    run.outcome = YPlusRun::Outcome::ZeroArea;
    EXPECT_NE(outcomeMessage(run, "/data/wall.csv").find("'wall.csv'"), std::string::npos);
    run.outcome = YPlusRun::Outcome::CannotOpen;
    run.reason = "No such file or directory";
    // For an unopenable file the full path is shown, followed by the reason.
    EXPECT_EQ(outcomeMessage(run, "/data/wall.csv"),
              "Can not open the file '/data/wall.csv': No such file or directory");
    run.outcome = YPlusRun::Outcome::Ok;
    // A successful run has no message.
    EXPECT_EQ(outcomeMessage(run, "/data/wall.csv"), "");

    // A line that is no face: its number and at most 80 characters of it.
    run.outcome = YPlusRun::Outcome::BadDataLine;
    run.badLine = BadLine::NoComma;
    run.badLineNumber = 5;
    run.badLineText = "foo";
    EXPECT_EQ(outcomeMessage(run, "/data/wall.csv"),
              "Line 5 of the file 'wall.csv' holds no comma: 'foo'\r\nA y+ file needs one line per "
              "wall face: its y+ value, a comma and its area. No histogram was made.");
    // Cutting at 80 characters counts characters, so the two-byte character at place 80 is kept
    // whole and "yz" is dropped.
    run.badLineText = std::string(79, 'x') + "\xC3\xA9" + "yz";   // the 80th is two bytes
    EXPECT_NE(outcomeMessage(run, "/data/wall.csv").find("'" + std::string(79, 'x') + "\xC3\xA9'"),
              std::string::npos);
    run.badLine = BadLine::TooFewColumns;
    run.badLineText = "4,5";
    EXPECT_NE(outcomeMessage(run, "/data/wall.csv")
                  .find("Line 5 of the file 'wall.csv' has fewer columns than its first line names: '4,5'"),
              std::string::npos);
}

// Under each setting, decimals and thousands groups follow the separators.
TEST(YPlusTexts, LabelsUnderBothSeparators)
{
    const YPlusRun run = runWallFixture();
    ASSERT_EQ(run.outcome, YPlusRun::Outcome::Ok);
    struct Case { const char *decimal, *thousands; YPlusLabels expected; };
    const Case cases[] = {
        {".", ",",
         {"10", "9.100", "85.582", "148.015", "1,234.500", "0.05000",
          {"2 (20.0%)", "1 (10.0%)", "1 (10.0%)", "2 (20.0%)", "1 (10.0%)", "2 (20.0%)",
           "1 (10.0%)", "10"},
          {"8.2%", "11.0%", "22.0%", "19.2%", "11.0%", "23.1%", "5.5%", "100.0%"}}},
        {",", ".",
         {"10", "9,100", "85,582", "148,015", "1.234,500", "0,05000",
          {"2 (20,0%)", "1 (10,0%)", "1 (10,0%)", "2 (20,0%)", "1 (10,0%)", "2 (20,0%)",
           "1 (10,0%)", "10"},
          {"8,2%", "11,0%", "22,0%", "19,2%", "11,0%", "23,1%", "5,5%", "100,0%"}}},
    };
    for (const auto &c : cases) {
        ScopedSeparators seps(c.decimal, c.thousands);
        const YPlusLabels l = labelTexts(run.stats, run.derived);
        EXPECT_EQ(l.RowsT, c.expected.RowsT);
        EXPECT_EQ(l.areaTotLab, c.expected.areaTotLab);
        EXPECT_EQ(l.ypAveLab, c.expected.ypAveLab);
        EXPECT_EQ(l.ypCellAveLab, c.expected.ypCellAveLab);
        EXPECT_EQ(l.ypMaxLab, c.expected.ypMaxLab);
        EXPECT_EQ(l.ypMinLab, c.expected.ypMinLab);
        EXPECT_EQ(l.numClab, c.expected.numClab);
        EXPECT_EQ(l.perSlab, c.expected.perSlab);
    }
}

TEST(YPlusTexts, AllFacesInOneBand)
{
    korvane::test::TempDir dir;
    const YPlusRun run = computeYPlus(dir.write("one.csv", "yPlus,Area\n2,1\n3,1\n4,2\n"),
                                      PoiSet{0.1f, 1, 8, 20, 30, 300});
    ASSERT_EQ(run.outcome, YPlusRun::Outcome::Ok);
    ScopedSeparators us(".", ",");
    const YPlusLabels l = labelTexts(run.stats, run.derived);
    // All three faces lie in band 2, so it holds all the area and all the faces.
    EXPECT_EQ(l.perSlab[2], "100.0%");
    EXPECT_EQ(l.numClab[2], "3 (100.0%)");
    EXPECT_EQ(l.perSlab[0], "0.0%");
    EXPECT_EQ(l.numClab[0], "0 (0.0%)");
    EXPECT_EQ(l.perSlab[7], "100.0%");
    EXPECT_EQ(l.numClab[7], "3");
    // Row counts are grouped by thousands with the current separator.
    EXPECT_EQ(rowsCaption(1234567), "1,234,567");
}

TEST(YPlusTexts, ReportUnderBothSeparators)
{
    const YPlusRun run = runWallFixture();
    {
        ScopedSeparators us(".", ",");
        // ".csv" is dropped and the area-average label is put in the name as given.
        EXPECT_EQ(reportFileName("wall.csv", "85.582"), "wall_yPlusAve_85.582.txt");
        // The report shows the averages with more digits than the labels, and the total area
        // without trailing zeros.
        EXPECT_EQ(reportText("wall.csv", run.stats),
                  "wall.csv\r\nCells = 10\r\nTotal Area = 9.1\r\n"
                  "yPlus area Average = 85.5824175824176\r\nyPlus cell Average = 148.015\r\n");
    }
    {
        ScopedSeparators de(",", ".");
        EXPECT_EQ(reportFileName("wall.csv", "1.234,500"), "wall_yPlusAve_1.234,500.txt");
        EXPECT_EQ(reportText("wall.csv", run.stats),
                  "wall.csv\r\nCells = 10\r\nTotal Area = 9,1\r\n"
                  "yPlus area Average = 85,5824175824176\r\nyPlus cell Average = 148,015\r\n");
    }
    // The last four characters go, whatever their bytes.
    EXPECT_EQ(reportFileName("Wand\xC3\xA4.csv", "1"), "Wand\xC3\xA4_yPlusAve_1.txt");
    // "x" followed by four two-byte characters loses all four, not the last four bytes.
    EXPECT_EQ(reportFileName("x\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "1"), "x_yPlusAve_1.txt");
}

TEST(YPlusTexts, PictureNames)
{
    const struct {
        const char *csv, *picture;
    } names[] = {
        {"wall.csv", "wall-yplus.png"},
        {"WALL.CSV", "WALL-yplus.png"},
        {"Wand\xC3\xA4.csv", "Wand\xC3\xA4-yplus.png"},
        {"wall.txt", "wall.txt-yplus.png"},  // only ".csv" is taken off
        {".csv", ".csv-yplus.png"},          // a name that is only the ending keeps it
    };
    for (const auto &n : names)
        EXPECT_EQ(pictureFileName(n.csv), n.picture) << n.csv;

    // ".png" is added unless the last path part already ends in it, in any letter case; a ".png"
    // in a folder name does not count.
    const struct {
        const char *chosen, *saved;
    } endings[] = {
        {"/cases/wall", "/cases/wall.png"},
        {"/cases/wall.png", "/cases/wall.png"},
        {"/cases/wall.PNG", "/cases/wall.PNG"},
        {"/cases/wall.jpg", "/cases/wall.jpg.png"},
        {"/cases.png/wall", "/cases.png/wall.png"},
    };
    for (const auto &e : endings)
        EXPECT_EQ(withPngEnding(e.chosen), e.saved) << e.chosen;
}
