// The real solver: two airFoil2D runs whose system/controlDict is one file shared through links.
// Stopping the followed one must not stop the other: Korvane refuses to write through the link,
// and both runs go on.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "openfoam/OpenFoamCase.h"
#include "support/CliRunner.h"

namespace fs = std::filesystem;
using namespace korvane::test;

namespace {

// The rows of a case's force coefficients so far.
std::size_t rowsOf(const fs::path &caseDir)
{
    const fs::path file = caseDir / "postProcessing" / "forceCoeffs1" / "0" / "coefficient.dat";
    return fs::exists(file) ? numericRows(file).size() : 0;
}

// Waits (at most `limit`) until the case has more than `rows` rows; false when it never does.
bool grows(const fs::path &caseDir, std::size_t rows, std::chrono::seconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (rowsOf(caseDir) <= rows) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return true;
}

} // namespace

TEST(SharedControlDictRun, OnlyTheFollowedCaseIsConcernedAndNeitherIsStoppedThroughTheLink)
{
    if (!fs::exists("/usr/share/openfoam/etc/bashrc"))
        GTEST_SKIP() << "OpenFOAM is not installed (./test installs it)";
    TempDir dir;
    const fs::path a = dir.path() / "A", b = dir.path() / "B", common = dir.path() / "common" / "controlDict";
    for (const fs::path &c : {a, b})
        makeCase("incompressible/simpleFoam/airFoil2D", c, {"--prepare-only", "--end-time", "5000"});
    fs::create_directories(common.parent_path());
    fs::copy_file(a / "system" / "controlDict", common);
    const std::string shared = readText(common);
    for (const fs::path &c : {a, b}) {
        fs::remove(c / "system" / "controlDict");
        fs::create_symlink("../../common/controlDict", c / "system" / "controlDict");
    }

    const auto solverA = startSolver(a), solverB = startSolver(b);
    ASSERT_TRUE(grows(a, 0, std::chrono::seconds(120)) && grows(b, 0, std::chrono::seconds(120)))
        << "the solvers did not start";
    const CliResult r = runCli("stability " + quoted(a.string()) +
                               " --ma 2 --window 10 --follow --stop-when-stable --rounds 30");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Korvane cannot stop this run: system/controlDict is a symbolic link (to "
                         "../../common/controlDict)"),
              std::string::npos)
        << r.err;

    // Both runs go on, and the shared file, the links and the cases are as they were.
    EXPECT_TRUE(grows(b, rowsOf(b), std::chrono::seconds(60))) << "B stopped";
    EXPECT_TRUE(grows(a, rowsOf(a), std::chrono::seconds(60))) << "A stopped";
    EXPECT_TRUE(solverA->running());
    EXPECT_TRUE(solverB->running());
    EXPECT_EQ(readText(common), shared);
    for (const fs::path &c : {a, b}) {
        EXPECT_TRUE(fs::is_symlink(c / "system" / "controlDict")) << c;
        EXPECT_FALSE(fs::exists(c / "system" / "controlDict.korvane-orig")) << c;
    }
}
