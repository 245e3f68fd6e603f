// What every korvane-cli command owes its caller: an exit status that tells whether the output
// was written, and no file written where it does not belong.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace korvane::test;

namespace {

const std::string kWall = quoted(KORVANE_TEST_DATA "/yplus/wall.csv");
const std::string kLog = quoted(KORVANE_TEST_DATA "/meshlog/parallel_lf.log");

} // namespace

TEST(CliOutput, AnOutputThatCannotBeWrittenFailsWithExitCode1)
{
    TempDir dir;
    const fs::path wall = dir.path() / "wall.csv";
    fs::copy_file(KORVANE_TEST_DATA "/yplus/wall.csv", wall);
    for (const std::string &args : {"yplus " + quoted(wall.string()) + " >/dev/full",
                                    "layers " + kLog + " >/dev/full"}) {
        const CliResult r = runCliIn(dir.str(), args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_EQ(r.err.rfind("korvane-cli: could not write the output", 0), 0u) << r.err;
    }
    // Nothing was written: no output at all is the same as a closed reader.
    EXPECT_EQ(runCliIn(dir.str(), "yplus " + quoted(wall.string()) + " >/dev/null").exitCode, 0);
}

TEST(CliOutput, FoldersHugeAnswersAndDeviceFilesAreRefusedOrKeptAside)
{
    TempDir dir;
    const CliResult folder = runCli("layers " + quoted(dir.str()));
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_EQ(folder.err, "Can not open the file '" + dir.str() +
                              "': it is a folder, not a meshing log\n");

    const CliResult huge = runCliIn(dir.str(), "layers " + kLog + " --most 1e12");
    EXPECT_EQ(huge.exitCode, 1);
    EXPECT_EQ(huge.err.rfind("--most needs a number of layers up to 2147483647, not 1e12\n", 0), 0u)
        << huge.err;
    EXPECT_TRUE(fs::is_empty(dir.path()));

    // A y+ file read from standard input: the report goes to the current folder as
    // stdin_yPlusAve_<average>.txt, never into /dev.
    const CliResult piped = runCliIn(dir.str(), "yplus /dev/stdin <" + kWall);
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_TRUE(fs::exists(dir.path() / "stdin_yPlusAve_85.582.txt"));
    EXPECT_FALSE(fs::exists("/dev/stdin_yPlusAve_85.582.txt"));
}
