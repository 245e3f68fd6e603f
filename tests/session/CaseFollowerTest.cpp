// Data sets over restart folders and continuation files, missing values filled from the rows
// before, what a path names, and following a case tick by tick.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "session/CaseFollower.h"
#include "foam/FoamDataSet.h"
#include "foam/FoamFixtures.h"
#include "session/MonitoringSession.h"
#include "model/ResultsHeader.h"

using namespace korvane::foam;
using namespace korvane::session;
using korvane::model::ReadFile;
using korvane::test::TempDir;
using korvane::test::appendText;
using korvane::test::writeText;
using testing::ElementsAre;

namespace fs = std::filesystem;

namespace {

// Column titles are 1-based: index 0 is skipped and only the first title row of each column
// (`[0]`) is collected, so the result starts with the time column.
std::vector<std::string> titles(const ReadFile &f)
{
    std::vector<std::string> t;
    for (int32_t c = 1; c <= f.nCols; ++c)
        t.push_back(f.ColTitle[static_cast<std::size_t>(c)][0]);
    return t;
}

// Copies one column for rows 1 to nRows through `RawVal.at(c, r)`, where column 1 is time; an
// empty data set gives an empty vector.
std::vector<double> column(const ReadFile &f, int32_t c)
{
    std::vector<double> v;
    for (int32_t r = 1; r <= f.nRows; ++r)
        v.push_back(f.RawVal.at(c, r));
    return v;
}

// A follower sees nothing until its first tick, so one tick is run before the lookup. A missing
// name only fails the expectation, and `readFile` is still called.
ReadFile dataSet(const fs::path &path, const std::string &name)
{
    CaseFollower follower(path);
    follower.tick();
    EXPECT_TRUE(follower.contains(name)) << name;
    return follower.readFile(name);
}

} // namespace

// Worked case: folder 0 holds times 1 to 4. Folder 3's first counted row is time 3, because the
// all-N/A row at 2.5 is skipped, so rows 3 and 4 from folder 0 are dropped. That gives 1, 2, 3, 5.
// Folder 10 starts after time 5 and replaces nothing, giving 1, 2, 3, 5, 10, with Cd 1, 2, 33, 55,
// 100.
TEST(FoamDataSet, RestartsReplaceTheRowsFromTheirFirstTimeOn)
{
    TempDir dir;
    const fs::path fo = dir.path() / "postProcessing" / "forceCoeffs";
    writeText(fo / "0" / "coefficient.dat", "# Time Cd Cl\n1 1 10\n2 2 20\n3 3 30\n4 4 40\n");
    // A restart from 3 (its first row all N/A does not count), and a later one after a gap.
    writeText(fo / "3" / "coefficient.dat", "# Time Cd Cl\n2.5 N/A N/A\n3 33 330\n5 55 550\n");
    writeText(fo / "10" / "coefficient.dat", "# Time Cd Cl\n10 100 1000\n");
    const ReadFile f = dataSet(dir.path(), "forceCoeffs/coefficient.dat");
    EXPECT_EQ(f.sCSVbase, "forceCoeffs/coefficient.dat");
    EXPECT_EQ(f.sCSVkind, "resid");
    EXPECT_EQ(f.origin, ReadFile::Origin::OpenFoamFile);
    EXPECT_THAT(titles(f), ElementsAre("Time", "Cd", "Cl"));
    EXPECT_THAT(column(f, 1), ElementsAre(1, 2, 3, 5, 10));
    EXPECT_THAT(column(f, 2), ElementsAre(1, 2, 33, 55, 100));
    EXPECT_EQ(f.nRows, 5);
    // No row is discarded on reading here, so nRows and nRowsRead agree at 5.
    EXPECT_EQ(f.nRowsRead, 5);
}

TEST(FoamDataSet, ContinuationFilesInAnyStartFolder)
{
    TempDir dir;
    const fs::path fo = dir.path() / "forces";
    // force_0.dat rewrites the run from its start in the same folder: it replaces force.dat.
    writeText(fo / "0" / "force.dat", "# Time total_x\n1 1\n2 2\n3 3\n");
    // force_0.dat replaces force.dat from time 1, giving 10, 20, 30, 40. force_1.dat in folder 4
    // starts at time 4, so it replaces the 40 and appends 500. The data set keeps the base name
    // force.dat.
    writeText(fo / "0" / "force_0.dat", "# Time total_x\n1 10\n2 20\n3 30\n4 40\n");
    writeText(fo / "4" / "force_1.dat", "# Time total_x\n4 400\n5 500\n");
    writeText(fo / "0" / "moment.dat", "# Time total_x\n1 7\n");
    CaseFollower follower(fo);
    // Even when the function object folder is followed directly, names still carry its folder name
    // as a prefix. The names come back sorted, with moment.dat as a data set of its own.
    EXPECT_EQ(follower.kind(), FollowedPath::FunctionObjectFolder);
    follower.tick();
    EXPECT_THAT(follower.dataSetNames(), ElementsAre("forces/force.dat", "forces/moment.dat"));
    EXPECT_THAT(column(follower.readFile("forces/force.dat"), 2), ElementsAre(10, 20, 30, 400, 500));
}

// The all-N/A row at time 0 is dropped, leaving times 1 to 4. k has no earlier value at time 1, so
// it reads 0 and then carries 0.125 into time 4. p keeps 0.5 across the restart. omega is 0 until
// it first appears and then holds 9, including in the short row at time 4.
TEST(FoamDataSet, MissingValuesTakeThePreviousValueOverRestarts)
{
    TempDir dir;
    const fs::path fo = dir.path() / "residuals";
    writeText(fo / "0" / "residuals.dat",
              "# Time k nut p\n0 N/A N/A N/A\n1 N/A N/A 0.5\n2 0.25 N/A N/A\n");
    // After the restart a new column appears and p has no value in its first row.
    writeText(fo / "2" / "residuals.dat",
              "# Time k nut p omega\n3 0.125 N/A N/A 9\n4 N/A N/A 0.0625\n");
    const ReadFile f = dataSet(fo, "residuals/residuals.dat");
    // A column with no value in any row, from any folder, is left out entirely rather than filled
    // with zeros.
    EXPECT_THAT(titles(f), ElementsAre("Time", "k", "p", "omega"));   // nut has no value anywhere
    EXPECT_THAT(column(f, 2), ElementsAre(0, 0.25, 0.125, 0.125));
    EXPECT_THAT(column(f, 3), ElementsAre(0.5, 0.5, 0.5, 0.0625));
    EXPECT_THAT(column(f, 4), ElementsAre(0, 0, 9, 9));
}

// U's single row of -1.79769e+307 components and p's header-only file both give data sets without
// values. They are still listed as data sets, but the session refuses them.
TEST(FoamDataSet, ADataSetWithoutValues)
{
    TempDir dir;
    writeText(dir.path() / "probes" / "0" / "U",
              "# Probe 0 (14 15 1)\n# Time 0\n0 (-1.79769e+307 -1.79769e+307 -1.79769e+307)\n");
    writeText(dir.path() / "probes" / "0" / "p", "# Probe 0 (14 15 1)\n# Time 0\n");
    CaseFollower follower(dir.path());
    follower.tick();
    EXPECT_THAT(follower.dataSetNames(), ElementsAre("probes/U", "probes/p"));
    // The session is built on the temporary folder. Each empty data set is refused with the same
    // "no values" message instead of being analysed.
    korvane::session::MonitoringSession session(dir.str());
    for (const std::string &name : follower.dataSetNames()) {
        const ReadFile f = follower.readFile(name);
        EXPECT_FALSE(hasValues(f)) << name;
        const auto o = session.analyseReadFile(f, korvane::model::MonParmValues{});
        EXPECT_EQ(o.kind, korvane::session::TickOutcome::Kind::Refused);
        EXPECT_EQ(o.message, "no values");
    }
}

// Each path is classified by what it points at. Files without a "# Time" style header, such as the
// .xy and .svg files, are not data sets. A headed file outside any start folder, like notes.txt,
// is one. A file outside postProcessing is named by its file name alone.
TEST(FoamFollower, WhatAPathNames)
{
    TempDir dir;
    const fs::path pp = dir.path() / "case" / "postProcessing";
    writeText(pp / "forceCoeffs" / "0" / "coefficient.dat", "# Time Cd\n1 1\n");
    writeText(pp / "yPlus" / "0" / "yPlus.dat", "# Time patch min\n1 wall 1\n1 inlet 2\n");
    writeText(pp / "probes" / "0" / "p", "# Probe 0 (0 0 0)\n# Time 0\n1 2\n");
    // Graphs and other files without a header are no data sets; a file without a start folder
    // is one.
    writeText(pp / "sample" / "100" / "line_U.xy", "0 1 2 3\n0.1 1 2 3\n");
    writeText(pp / "forceCoeffs" / "0" / "plot.svg", "<svg>\n");
    writeText(pp / "forceCoeffs" / "notes.txt", "# Time a\n1 2\n");
    writeText(dir.path() / "elsewhere" / "notes.txt", "# Time a\n1 2\n");
    // A file with a patch column is split into one data set per patch, named "file patch". All
    // names are sorted, so inlet comes before wall.
    const std::vector<std::string> all = {"forceCoeffs/coefficient.dat", "forceCoeffs/notes.txt", "probes/p",
                                          "yPlus/yPlus.dat inlet", "yPlus/yPlus.dat wall"};
    const struct {
        fs::path path;
        FollowedPath kind;
        std::vector<std::string> names;
    } cases[] = {
        {dir.path() / "case", FollowedPath::CaseFolder, all},
        {pp, FollowedPath::PostProcessingFolder, all},
        {pp / "yPlus", FollowedPath::FunctionObjectFolder, {"yPlus/yPlus.dat inlet", "yPlus/yPlus.dat wall"}},
        {pp / "probes" / "0" / "p", FollowedPath::DataFile, {"probes/p"}},
        {pp / "forceCoeffs" / "notes.txt", FollowedPath::DataFile, {"forceCoeffs/notes.txt"}},
        {dir.path() / "elsewhere" / "notes.txt", FollowedPath::DataFile, {"notes.txt"}},
    };
    // Every path gets a fresh follower, so no state carries over from the previous case.
    for (const auto &c : cases) {
        CaseFollower follower(c.path);
        EXPECT_EQ(follower.kind(), c.kind) << c.path;
        follower.tick();
        EXPECT_EQ(follower.dataSetNames(), c.names) << c.path;
    }
}

TEST(FoamFollower, EachTickReportsTheDataSetsThatAreNewOrGrew)
{
    TempDir dir;
    const fs::path caseDir = dir.path() / "case";
    // A case folder is recognised from its system folder alone, before any postProcessing output
    // exists; the tick then reports nothing.
    fs::create_directories(caseDir / "system");    // the solver has not written anything yet
    CaseFollower follower(caseDir);
    EXPECT_EQ(follower.kind(), FollowedPath::CaseFolder);
    EXPECT_THAT(follower.tick(), ElementsAre());

    const fs::path coeffs = caseDir / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat";
    const fs::path residuals = caseDir / "postProcessing" / "residuals" / "0" / "residuals.dat";
    // A file with only a header is reported as new on its first tick, although it has no values
    // yet.
    writeText(coeffs, "# Time Cd Cl\n");
    writeText(residuals, "# Time p\n1 1\n");
    EXPECT_THAT(follower.tick(), ElementsAre("forceCoeffs/coefficient.dat", "residuals/residuals.dat"));
    EXPECT_FALSE(hasValues(follower.readFile("forceCoeffs/coefficient.dat")));
    // A tick with no file change reports an empty list.
    EXPECT_THAT(follower.tick(), ElementsAre());

    // Each round first appends a row without its newline, which must not be reported. It then
    // completes the row, after which the data set is reported with i rows, for example row 3 with
    // 1.5 in column 2.
    for (int i = 1; i <= 20; ++i) {
        appendText(coeffs, std::to_string(i) + " " + std::to_string(i * 0.5));
        EXPECT_THAT(follower.tick(), ElementsAre()) << "a line without its end waits";
        appendText(coeffs, " 0.25\n");
        EXPECT_THAT(follower.tick(), ElementsAre("forceCoeffs/coefficient.dat"));
        const ReadFile f = follower.readFile("forceCoeffs/coefficient.dat");
        ASSERT_EQ(f.nRows, i);
        EXPECT_EQ(f.RawVal.at(2, i), i * 0.5);
    }
    // A restart folder appears: the data set changes.
    writeText(caseDir / "postProcessing" / "residuals" / "5" / "residuals.dat", "# Time p\n5 0.5\n");
    // A new restart folder changes the data set even though the original file is untouched. Its
    // row at time 5 follows the row at time 1.
    EXPECT_THAT(follower.tick(), ElementsAre("residuals/residuals.dat"));
    EXPECT_THAT(column(follower.readFile("residuals/residuals.dat"), 2), ElementsAre(1, 0.5));
}

TEST(FoamFollower, AnalysedLikeAResidualCsvFile)
{
    TempDir dir;
    std::string text = "# Time Cd Cl\n";
    for (int i = 1; i <= 12; ++i)
        text += std::to_string(i) + " " + std::to_string(1 + 1.0 / i) + " 2\n";
    writeText(dir.path() / "forceCoeffs" / "0" / "coefficient.dat", text);
    CaseFollower follower(dir.path() / "forceCoeffs");
    follower.tick();
    korvane::session::MonitoringSession session(dir.str());
    auto boxes = korvane::model::MonParmValues{};
    // Both window lengths are set to 2, and both 2s appear in the results header below.
    boxes.MAits = 2;
    boxes.PEits = 2;
    // A fixed date formatter makes the "dated:" part of the header predictable.
    const auto dated = [](double) { return std::string("D"); };
    const auto o = session.analyseReadFile(follower.readFile("forceCoeffs/coefficient.dat"), boxes, dated);
    ASSERT_EQ(o.kind, korvane::session::TickOutcome::Kind::Analysed) << o.message;
    EXPECT_EQ(session.data().sResultsHeader,
              "Sim Run ID = unknown\r\n"
              "From OpenFOAM file: 'forceCoeffs/coefficient.dat' dated: D containing 12 iterations.\r\n"
              "Showing % stable values over 2 iterations using a moving average over 2 iterations.\r\n");
    EXPECT_GT(session.data().FirstInBand.at(2, 0) + session.data().FirstInBand.at(2, 4), 0);

    // Too short for the window: refused with the csv file's message, the held data set stays.
    boxes.PEits = 500;
    boxes.MAits = 50;
    // Only three rows against a 500-iteration window. The refusal reuses the CSV path's
    // `tooFewLinesMessage(3, 500)`, and the session still holds the earlier 12-row data.
    writeText(dir.path() / "forceCoeffs" / "0" / "coefficient.dat", "# Time Cd\n1 1\n2 2\n3 3\n");
    follower.tick();
    const auto refused = session.analyseReadFile(follower.readFile("forceCoeffs/coefficient.dat"), boxes, dated);
    EXPECT_EQ(refused.kind, korvane::session::TickOutcome::Kind::Refused);
    EXPECT_EQ(refused.message, korvane::model::tooFewLinesMessage(3, 500));
    EXPECT_EQ(session.data().nRows, 12);
}
