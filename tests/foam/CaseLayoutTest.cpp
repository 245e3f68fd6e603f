// Where a case's files are found (multi-region cases, files without a start folder), the order
// of its restarts, and the sampled lines that are skipped.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "session/CaseFollower.h"
#include "foam/FoamDataSet.h"
#include "foam/FoamFixtures.h"
#include "foam/SampledLine.h"
#include "session/MonitoringSession.h"

using namespace korvane::foam;
using namespace korvane::session;
using korvane::model::ReadFile;
using korvane::session::TickOutcome;
using korvane::test::TempDir;
using korvane::test::writeText;
using testing::ElementsAre;

namespace fs = std::filesystem;

namespace {

std::vector<double> column(const ReadFile &f, int32_t c)
{
    std::vector<double> v;
    for (int32_t r = 1; r <= f.nRows; ++r)
        v.push_back(f.RawVal.at(c, r));
    return v;
}

std::vector<std::string> namesOf(const fs::path &path)
{
    CaseFollower follower(path);
    follower.tick();
    return follower.dataSetNames();
}

} // namespace

TEST(FoamCaseLayout, RegionsAndFilesWithoutAStartFolder)
{
    TempDir dir;
    const fs::path pp = dir.path() / "case" / "postProcessing";
    // Single region: <fo>/<start>/<file>, and <fo>/<file> without a start folder.
    writeText(pp / "forceCoeffs" / "0" / "coefficient.dat", "# Time Cd\n1 1\n");
    writeText(pp / "fieldMinMax" / "fieldMinMax.dat", "# Time min(p)\n1 2\n");
    // <region>/<fo>/<start>/<file>: the residuals of two regions never merge.
    writeText(pp / "air" / "residuals" / "0" / "solverInfo.dat", "# Time p_rgh_initial\n1 0.5\n");
    writeText(pp / "solid" / "residuals" / "0" / "solverInfo.dat", "# Time h_initial\n1 0.25\n");
    // <fo>/<region>/<start>/<file>, as a probes object of one region writes it.
    writeText(pp / "Probes_Solid" / "solid" / "0" / "T", "# Probe 0 (0 0 0)\n# Time 0\n1 300\n");
    writeText(pp / "Probes_Solid" / "solid" / "0.5" / "T", "# Probe 0 (0 0 0)\n# Time 0\n2 301\n");
    const std::vector<std::string> all = {
        "Probes_Solid/solid/T", "air/residuals/solverInfo.dat", "fieldMinMax/fieldMinMax.dat",
        "forceCoeffs/coefficient.dat", "solid/residuals/solverInfo.dat"};
    const struct {
        fs::path path;
        std::vector<std::string> names;
    } cases[] = {
        {dir.path() / "case", all},
        {pp, all},
        // A folder inside postProcessing keeps the names of the whole case.
        {pp / "air", {"air/residuals/solverInfo.dat"}},
        {pp / "air" / "residuals", {"air/residuals/solverInfo.dat"}},
        {pp / "Probes_Solid", {"Probes_Solid/solid/T"}},
        {pp / "fieldMinMax", {"fieldMinMax/fieldMinMax.dat"}},
        {pp / "air" / "residuals" / "0" / "solverInfo.dat", {"air/residuals/solverInfo.dat"}},
        {pp / "fieldMinMax" / "fieldMinMax.dat", {"fieldMinMax/fieldMinMax.dat"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(namesOf(c.path), c.names) << c.path;

    CaseFollower follower(dir.path() / "case");
    follower.tick();
    EXPECT_THAT(column(follower.readFile("solid/residuals/solverInfo.dat"), 2), ElementsAre(0.25));
    EXPECT_THAT(column(follower.readFile("Probes_Solid/solid/T"), 2), ElementsAre(300, 301));
}

TEST(FoamCaseLayout, RealMultiRegionCase)
{
    TempDir dir;
    const fs::path caseDir = korvane::test::unpackCase("esi-v2506-multiregion", dir);
    CaseFollower follower(caseDir);
    follower.tick();
    EXPECT_THAT(follower.dataSetNames(),
                ElementsAre("Probes_Solid/solid/T",
                            "air/HeatFlux_air/wallHeatFlux.dat air_to_solid",
                            "air/T_Average_inlet/surfaceFieldValue.dat",
                            "air/T_Average_outlet/surfaceFieldValue.dat",
                            "air/air_residuals/solverInfo.dat",
                            "solid/HeatFlux_solid/wallHeatFlux.dat solid_to_air",
                            "solid/solid_residuals/solverInfo.dat"));
    const ReadFile air = follower.readFile("air/air_residuals/solverInfo.dat");
    EXPECT_EQ(air.nRows, 118);
    EXPECT_EQ(air.nCols, 7);   // Time, Ux Uy Uz h p_rgh rho initial residuals
    const ReadFile solid = follower.readFile("solid/solid_residuals/solverInfo.dat");
    EXPECT_EQ(solid.nCols, 2);
    EXPECT_EQ(solid.ColTitle[2][0], "h_initial");
    // Probes 0 and 4 are outside the solid: three columns.
    const ReadFile t = follower.readFile("Probes_Solid/solid/T");
    EXPECT_EQ(t.nCols, 4);
    EXPECT_EQ(t.ColTitle[2][0], "T1");
}

TEST(FoamCaseLayout, RestartsInTheOrderTheyWereWritten)
{
    TempDir dir;
    const fs::path fo = dir.path() / "residuals";
    // In one start folder F, F_0, F_1 were written in that order, whatever their first times;
    // start folders in the order of their times.
    writeText(fo / "0" / "r.dat", "# Time p\n1 1\n2 2\n3 3\n4 4\n");
    writeText(fo / "0" / "r_0.dat", "# Time p\n0.5 50\n1 10\n1.5 15\n2 20\n");
    writeText(fo / "0" / "r_1.dat", "# Time p\n1.5 1500\n");
    writeText(fo / "1" / "r.dat", "# Time p\n1.2 120\n1.4 140\n");
    CaseFollower follower(fo);
    follower.tick();
    const ReadFile f = follower.readFile("residuals/r.dat");
    // r_0.dat replaces all of r.dat, r_1.dat its rows from 1.5, 1/r.dat those from 1.2.
    EXPECT_THAT(column(f, 1), ElementsAre(0.5, 1, 1.2, 1.4));
    EXPECT_THAT(column(f, 2), ElementsAre(50, 10, 120, 140));
}

TEST(FoamCaseLayout, RealRestartWithASmallerTimeStep)
{
    // solverInfo.dat 1..1000, then solverInfo_0.dat 0.5..1000 (written later, with half the time
    // step), then 450/solverInfo.dat 450.5..470: 0.5..450 from solverInfo_0.dat and the last run.
    TempDir dir;
    const fs::path caseDir = korvane::test::unpackCase("esi-v1912-restart-order", dir);
    CaseFollower follower(caseDir);
    follower.tick();
    const ReadFile f = follower.readFile("residuals/solverInfo.dat");
    ASSERT_EQ(f.nRows, 940);
    EXPECT_EQ(f.RawVal.at(1, 1), 0.5);
    EXPECT_EQ(f.RawVal.at(1, 900), 450);
    EXPECT_EQ(f.RawVal.at(1, 901), 450.5);
    EXPECT_EQ(f.RawVal.at(1, 940), 470);
}

TEST(FoamCaseLayout, SampledLinesAreSkippedWithOneNote)
{
    TempDir dir;
    const fs::path pp = dir.path() / "case" / "postProcessing";
    writeText(pp / "residuals" / "0" / "residuals.dat", "# Time p\n1 1\n");
    for (const char *time : {"100", "200"}) {
        writeText(pp / "sets" / time / "line_U.xy", "0 1 2 3\n0.1 1 2 3\n");
        writeText(pp / "sets" / time / "line_p.csv", "distance,p\n0,1\n0.1,2\n");
    }
    writeText(pp / "profile" / "0.5" / "line_k.csv", "x,k\n0,1\n");
    writeText(pp / "graphs" / "100" / "plot.csv", "Time,p\n1,2\n");   // a csv of something else
    CaseFollower follower(dir.path() / "case");
    follower.tick();
    EXPECT_THAT(follower.dataSetNames(), ElementsAre("residuals/residuals.dat"));
    const std::vector<std::string> notes = follower.takeNotes();
    ASSERT_EQ(notes.size(), 2u);   // one per folder of them
    EXPECT_NE(notes[0].find("profile"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find(std::string(kSampledLineText)), std::string::npos) << notes[1];
    writeText(pp / "sets" / "300" / "line_U.xy", "0 1 2 3\n");
    follower.tick();
    EXPECT_THAT(follower.takeNotes(), ElementsAre());

    // Given alone, it is refused for what it is.
    const std::string xy = (pp / "sets" / "100" / "line_U.xy").string();
    const std::string csv = (pp / "sets" / "100" / "line_p.csv").string();
    korvane::session::MonitoringSession session(dir.str());
    const TickOutcome followed = session.followCase(xy);
    EXPECT_EQ(followed.kind, TickOutcome::Kind::Refused);
    EXPECT_EQ(followed.message, xy + ": a sampled line (values along a line at one time), not a history over iterations");
    const TickOutcome read = session.readFile(csv);
    EXPECT_EQ(read.kind, TickOutcome::Kind::Refused);
    EXPECT_EQ(read.message, sampledLineMessage(csv));
    EXPECT_FALSE(isSampledLine(pp / "graphs" / "100" / "plot.csv"));
    EXPECT_TRUE(isSampledLine(fs::path(KORVANE_TEST_DATA) / "foam" / "sampled" / "profileLine_x_2.27_k_U_wallShearStress.xy"));
}
