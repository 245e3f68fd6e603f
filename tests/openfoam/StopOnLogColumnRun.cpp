// The real solver stopped on a column of its own log: OpenFOAM's airFoil2D tutorial with endTime
// 5000, no residualControl and no function objects (so the log is all there is to read), followed
// by korvane-cli, which stops it once the initial residual of p is below 1e-4.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <regex>

#include "openfoam/OpenFoamCase.h"
#include "session/CaseLogs.h"
#include "support/CliRunner.h"

namespace fs = std::filesystem;
using namespace korvane;
using test::quoted;

namespace {

// fvSolution without its residualControl block, so that only endTime would end the run.
void dropResidualControl(const fs::path &fvSolution)
{
    std::string text = test::readText(fvSolution);
    const std::size_t key = text.find("residualControl");
    ASSERT_NE(key, std::string::npos);
    text.erase(key, text.find('}', key) + 1 - key);
    std::ofstream(fvSolution, std::ios::binary) << text;
}

} // namespace

TEST(StopOnLogColumnRun, AirFoil2DStopsOnceThePressureResidualIsBelowTheValue)
{
    if (!fs::exists("/usr/share/openfoam/etc/bashrc"))
        GTEST_SKIP() << "OpenFOAM is not installed (./test installs it)";
    test::TempDir dir;
    const fs::path caseDir = dir.path() / "airFoil2D";
    test::makeCase("incompressible/simpleFoam/airFoil2D", caseDir,
                   {"--prepare-only", "--no-functions", "--end-time", "5000"});
    dropResidualControl(caseDir / "system" / "fvSolution");
    const std::string original = test::readText(caseDir / "system" / "controlDict");
    ASSERT_NE(original.find("stopAt          endTime;"), std::string::npos);

    const auto solver = test::startSolver(caseDir);
    ASSERT_TRUE(solver->started());
    const test::CliResult r =
        test::runCli("stability " + quoted(caseDir.string()) +
                     " --follow --stop-when-stable --rounds 1200 --watch 'log.simpleFoam: residuals:p_initial<1e-4'");
    const int solverExit = solver->wait(std::chrono::seconds(120));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(solverExit, 0) << "the solver did not end on its own: "
                             << test::readText(dir.path() / "airFoil2D.solver.log");

    EXPECT_NE(r.out.find("Korvane stops the run when p_initial below 1e-04.\n"), std::string::npos) << r.out;
    std::smatch m;
    const std::regex report("Stop requested at iteration ([0-9]+) \\(p_initial below 1e-04\\); the solver "
                            "stopped at iteration ([0-9]+) and wrote time ([0-9]+)\\.\nEvidence: "
                            "log.simpleFoam ends with \"End\"\\.\n");
    ASSERT_TRUE(std::regex_search(r.out, m, report)) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    const int requested = std::stoi(m[1]), stopped = std::stoi(m[2]);

    // The finished log: the residual was below the value at the row of the request, which came
    // after the first such row; the solver stopped a few steps later and wrote that time.
    session::CaseLogs logs(caseDir, false);
    logs.tick();
    const model::ReadFile residuals = logs.readFile("log.simpleFoam: residuals");
    int32_t pInitial = 0;
    for (int32_t c = 2; c <= residuals.nCols; ++c)
        if (residuals.ColTitle[static_cast<std::size_t>(c)][0] == "p_initial")
            pInitial = c;
    ASSERT_GT(pInitial, 0);
    const std::vector<double> p = test::column(residuals, pInitial);
    const auto first = std::find_if(p.begin(), p.end(), [](double v) { return v < 1e-4; });
    ASSERT_NE(first, p.end());
    const int firstBelow = static_cast<int>(first - p.begin()) + 1;
    std::cout << "[ measured ] p_initial first below 1e-4 at iteration " << firstBelow << ", stop requested at "
              << requested << ", solver stopped at " << stopped << " (endTime 5000)\n";
    ASSERT_LE(requested, static_cast<int>(p.size()));
    EXPECT_LT(p[static_cast<std::size_t>(requested - 1)], 1e-4);
    EXPECT_GE(requested, firstBelow);
    // Korvane judges the latest whole step once per tick, and p_initial wanders about 1e-4 for a
    // while: the request comes at the first tick that finds it below (12 to over 1000 steps after
    // the first such step here, with the machine's load), always well before endTime.
    EXPECT_LT(requested, 5000);
    EXPECT_GE(stopped, requested);
    EXPECT_LE(stopped - requested, 50);
    EXPECT_EQ(static_cast<int>(p.size()), stopped);
    EXPECT_EQ(m[3], std::to_string(stopped));
    EXPECT_TRUE(fs::exists(caseDir / m[3].str() / "p"));

    // controlDict differs from the tutorial's only in stopAt.
    std::string expected = original;
    expected.replace(expected.find("stopAt          endTime;"), 24, "stopAt          writeNow;");
    EXPECT_EQ(test::readText(caseDir / "system" / "controlDict"), expected);
    EXPECT_EQ(test::readText(caseDir / "system" / "controlDict.korvane-orig"), original);
}
