// pimpleFoam on the pitzDaily tutorial with three outer loops a step (and two pressure correctors
// in each), a short run: its log and the solverInfo.dat of the same run agree on every value
// both hold, the first solve of each step, while the log's own columns of the repeated solves
// tell the last solve and the step's sums.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>

#include "openfoam/OpenFoamCase.h"
#include "openfoam/SolverInfoCompare.h"
#include "session/CaseFollower.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace korvane;
using namespace korvane::test;

TEST(PimpleLogRun, TheLogsFirstSolvesAreThoseOfSolverInfo)
{
    TempDir dir;
    const fs::path caseDir = dir.path() / "pitzDaily";
    makeCase("incompressible/pimpleFoam/RAS/pitzDaily", caseDir, {"--mesh-only", "--end-time", "0.003"});
    const fs::path fvSolution = caseDir / "system" / "fvSolution";
    std::string solution = readText(fvSolution);
    solution = std::regex_replace(solution, std::regex("PIMPLE\\s*\\{"), "PIMPLE\n{\n    nOuterCorrectors 3;");
    std::ofstream(fvSolution, std::ios::binary) << solution;
    const auto solver = startSolver(caseDir);
    ASSERT_EQ(solver->wait(std::chrono::seconds(600)), 0) << readText(dir.path() / "pitzDaily.solver.log");
    ASSERT_NE(readText(caseDir / "log.pimpleFoam").find("PIMPLE: iteration 3"), std::string::npos);

    const SolverInfoAgreement a =
        compareWithSolverInfo(caseDir, "log.pimpleFoam: residuals", caseDir / "postProcessing" / "solverInfo1" / "0" / "solverInfo.dat");
    EXPECT_TRUE(a.logOnly.empty() && a.infoOnly.empty()) << a.logOnly.size() << " times only in the log, "
                                                         << a.infoOnly.size() << " only in solverInfo.dat";
    EXPECT_GE(a.rows, 5u);
    EXPECT_EQ(a.columns, (std::set<std::string>{"Ux_initial", "Ux_final", "Ux_iters", "Uy_initial", "Uy_final",
                                                "Uy_iters", "p_initial", "p_final", "p_iters"}));
    EXPECT_EQ(a.values, a.rows * 9);
    EXPECT_TRUE(a.differences.empty()) << a.differences.size() << " differ, the first: " << a.differences.front();

    // p is solved six times a step: its last final residual is another column than the first's.
    session::CaseFollower follower(caseDir);
    follower.tick();
    const model::ReadFile log = follower.readFileAsRead("log.pimpleFoam: residuals");
    std::map<std::string, int32_t> column;
    for (int32_t c = 2; c <= log.nCols; ++c)
        column[log.ColTitle[static_cast<std::size_t>(c)][0]] = c;
    ASSERT_TRUE(column.count("p_solves") && column.count("p_lastFinal") && column.count("p_totalIters"));
    int lastDiffers = 0;
    for (int32_t r = 1; r <= log.nRows; ++r) {
        EXPECT_EQ(log.RawVal.at(column["p_solves"], r), 6) << r;
        EXPECT_GT(log.RawVal.at(column["p_totalIters"], r), log.RawVal.at(column["p_iters"], r)) << r;
        lastDiffers += log.RawVal.at(column["p_lastFinal"], r) != log.RawVal.at(column["p_final"], r);
    }
    EXPECT_EQ(lastDiffers, log.nRows);
}
