// A stopped and restarted run of airFoil2D: simpleFoam stops at 130 with the fields last written
// at 100, and runs again from the latest time to 200. Its function objects start new files in
// their folders for 100, whose rows replace the first run's from 101 on; the data set is the whole
// history, also as followed while the second run writes.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "session/CaseFollower.h"
#include "openfoam/OpenFoamCase.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace korvane;
using namespace korvane::test;

namespace {

using Rows = std::vector<std::vector<double>>;

Rows take(const Rows &rows, double upTo)
{
    Rows kept;
    for (const auto &row : rows)
        if (row.at(0) <= upTo)
            kept.push_back(row);
    return kept;
}

Rows joined(Rows first, const Rows &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

TEST(AirFoil2DRestart, TheDataSetIsTheWholeHistoryAlsoWhileTheRestartRuns)
{
    TempDir dir;
    const fs::path caseDir = dir.path() / "airFoil2D";
    makeCase("incompressible/simpleFoam/airFoil2D", caseDir, {"--end-time", "130"});
    const fs::path coefficients = caseDir / "postProcessing" / "forceCoeffs1";
    const Rows first = numericRows(coefficients / "0" / "coefficient.dat");
    ASSERT_EQ(first.size(), 130u);
    ASSERT_TRUE(fs::exists(caseDir / "100"));
    ASSERT_FALSE(fs::exists(caseDir / "130"));   // the run stopped between two writes

    setControl(caseDir, "startFrom", "latestTime");
    setControl(caseDir, "endTime", "200");
    session::CaseFollower follower(caseDir);
    follower.tick();
    const std::string name = "forceCoeffs1/coefficient.dat";
    EXPECT_EQ(rowsOf(follower.readFile(name)), first);

    auto solver = startSolver(caseDir);
    std::vector<Rows> seen;
    for (bool last = false; !last;) {
        last = !solver->running();
        for (const std::string &changed : follower.tick())
            if (changed == name)
                seen.push_back(rowsOf(follower.readFile(name)));
        if (!last)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(solver->exitCode(), 0) << readText(dir.path() / "airFoil2D.solver.log");

    const Rows second = numericRows(coefficients / "100" / "coefficient.dat");
    ASSERT_EQ(second.size(), 100u);
    EXPECT_EQ(second.front().at(0), 101);
    // From written fields the second run does not repeat the first one's values exactly, so the
    // rows show which run they come from.
    EXPECT_NE(take(second, 130), Rows(first.begin() + 100, first.end()));

    const Rows history = joined(take(first, 100), second);
    session::CaseFollower fresh(caseDir);
    fresh.tick();
    EXPECT_EQ(rowsOf(fresh.readFile(name)), history);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), history);
    // While the second run wrote, each tick saw the first run up to 100 and the second so far.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Rows &rows = seen[i];
        if (rows == first)   // the second run's file is there, without rows yet
            continue;
        ASSERT_GE(rows.size(), 100u) << "tick " << i;
        EXPECT_EQ(take(rows, 100), take(first, 100)) << "tick " << i;
        EXPECT_EQ(Rows(rows.begin() + 100, rows.end()), Rows(second.begin(), second.begin() + (rows.size() - 100)))
            << "tick " << i;
    }

    // The residuals and the yPlus summaries (written at 50 and 100, then 150 and 200) alike.
    const Rows residuals = rowsOf(fresh.readFile("solverInfo1/solverInfo.dat"));
    ASSERT_EQ(residuals.size(), 200u);
    for (std::size_t i = 0; i < residuals.size(); ++i)
        EXPECT_EQ(residuals[i].at(0), static_cast<double>(i + 1));
    EXPECT_EQ(column(fresh.readFile("yPlus1/yPlus.dat walls"), 1), std::vector<double>({50, 100, 150, 200}));
}
