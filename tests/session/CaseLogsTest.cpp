// The solver logs of a followed case as data sets: which files, names, restarts stitched by time.
#include <gtest/gtest.h>

#include <cmath>

#include "foam/SolverLogFixtures.h"
#include "session/CaseFollower.h"
#include "support/TempDir.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// The steps of a log from the one at `from` on, with the residuals of p scaled, as a second run
// restarted there would write them (banner and all).
std::string restartedFrom(const std::string &log, const std::string &from)
{
    const std::size_t banner = log.find("Starting time loop");
    const std::size_t at = log.find("\nTime = " + from + "\n");
    std::string text = log.substr(0, banner) + log.substr(at + 1);
    for (std::size_t p = 0; (p = text.find("Solving for p, Initial residual = ", p)) != std::string::npos;)
        text.insert(p += 34, "9");   // 0.5 -> 90.5: plainly the second run's
    return text;
}

void setAge(const fs::path &file, int secondsAgo)
{
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

} // namespace

TEST(CaseLogs, LogsOfACaseAreDataSetsStitchedByTime)
{
    test::TempDir dir;
    fs::create_directories(dir.path() / "system");
    const std::string log = test::solverLogText("v1912-simpleFoam-pitzDaily-40it.log");
    dir.write("log.simpleFoam", log);
    dir.write("log.simpleFoam.restart1", restartedFrom(log, "31"));
    dir.write("log.blockMesh", "Exec   : blockMesh\nCreating block mesh\nEnd\n");   // no steps: left out
    dir.write("log.checkMesh", "Exec   : checkMesh\nTime = 0\n\nMesh stats\nEnd\n");
    setAge(dir.path() / "log.simpleFoam", 100);
    setAge(dir.path() / "log.simpleFoam.restart1", 10);

    session::CaseFollower follower(dir.path());
    const std::vector<std::string> changed = follower.tick();
    const std::vector<std::string> names = {"log.simpleFoam: bounding", "log.simpleFoam: continuity",
                                            "log.simpleFoam: residuals", "log.simpleFoam: run time"};
    EXPECT_EQ(changed, names);
    EXPECT_EQ(follower.dataSetNames(), names);
    EXPECT_TRUE(follower.tick().empty());

    const model::ReadFile f = follower.readFile("log.simpleFoam: residuals");
    ASSERT_EQ(f.nRows, 40);
    EXPECT_EQ(f.ColTitle[1][0], "Time");
    EXPECT_EQ(f.ColTitle[2][0], "Ux_initial");
    EXPECT_EQ(f.nCols, 16);
    int32_t p = 0;
    for (int32_t c = 1; c <= f.nCols; ++c)
        if (f.ColTitle[static_cast<std::size_t>(c)][0] == "p_initial")
            p = c;
    ASSERT_GT(p, 0);
    EXPECT_LT(f.RawVal.at(p, 30), 1);    // the first run up to time 30
    EXPECT_GT(f.RawVal.at(p, 31), 90);   // the restart from time 31 on
    EXPECT_EQ(f.RawVal.at(1, 40), 40);
    EXPECT_EQ(follower.dataSetFiles("log.simpleFoam: residuals").size(), 2u);

    // Events come once each, in the order met.
    std::vector<std::string> said;
    for (const session::LogEventNote &n : follower.logs().takeEvents())
        said.push_back(n.text());
    EXPECT_EQ(said, (std::vector<std::string>{"log.simpleFoam: Time = 40: End",
                                              "log.simpleFoam.restart1: Time = 40: End"}));
    EXPECT_TRUE(follower.logs().takeEvents().empty());
}

// A region's data sets, and a value missing in a step: the step before's, never 0.
TEST(CaseLogs, RegionsApartAndMissingValuesCarried)
{
    test::TempDir dir;
    const std::string path = dir.write("log.chtMultiRegionFoam",
                                       test::solverLogText("v1912-chtMultiRegionFoam-multiRegionHeater.log"));
    session::CaseFollower follower(path);
    follower.tick();
    const model::ReadFile water = follower.readFile("log.chtMultiRegionFoam: bottomWater residuals");
    ASSERT_EQ(water.nRows, 3);
    EXPECT_EQ(water.ColTitle[2][0], "Ux_initial");
    EXPECT_EQ(water.RawVal.at(2, 2), 0.36159385);
    EXPECT_EQ(follower.readFile("log.chtMultiRegionFoam: topAir residuals").RawVal.at(2, 2), 0.60493814);

    test::TempDir other;
    const std::string log = other.write("run.log", "Time = 1\nGAMG:  Solving for p, Initial residual = 0.5, Final residual = 0.1, No Iterations 3\n"
                                                   "Time = 2\nsmoothSolver:  Solving for k, Initial residual = 0.2, Final residual = 0.01, No Iterations 1\n"
                                                   "Time = 3\nGAMG:  Solving for p, Initial residual = 0.25, Final residual = 0.1, No Iterations 3\n"
                                                   "Time = 4\n");
    session::CaseFollower one(log);
    one.tick();
    // Time 4 has only begun: it waits until it is whole.
    const model::ReadFile f = one.readFile("run.log: residuals");
    ASSERT_EQ(f.nRows, 3);
    EXPECT_EQ(f.ColTitle[2][0], "p_initial");
    EXPECT_EQ(f.RawVal.at(2, 2), 0.5);    // p not solved at time 2
    EXPECT_EQ(f.ColTitle[5][0], "k_initial");
    EXPECT_EQ(f.RawVal.at(5, 1), 0.2);    // before k's first value: that value
}
