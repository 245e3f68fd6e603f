#include <gtest/gtest.h>

#include <filesystem>

#include "foam/FoamFixtures.h"
#include "support/CliRunner.h"

namespace fs = std::filesystem;
using korvane::test::CliResult;
using korvane::test::TempDir;
using korvane::test::quoted;
using korvane::test::runCli;
using korvane::test::writeText;

namespace {

std::string yPlusRows(int times)
{
    std::string text = "# y+ ()\n# Time        \tpatch\tmin\tmax\taverage\n";
    for (int t = 1; t <= times; ++t) {
        const std::string time = std::to_string(t);
        text += time + "\touterWall\t0.67\t0.68\t0." + std::to_string(600 + t % 3) + "\n";
        text += time + "\tstirrerWall\t0.51\t1.29\t0." + std::to_string(800 + t % 5) + "\n";
    }
    return text;
}

} // namespace

// A single file of several patches writes a table and a picture per patch, as a folder does,
// never one file over and over.
TEST(FoamFileCli, AFileOfPatchesGivesFilesPerPatch)
{
    TempDir dir;
    const fs::path file = dir.path() / "yPlus.dat";
    writeText(file, yPlusRows(8));
    const fs::path out = dir.path() / "out";
    fs::create_directory(out);
    const CliResult r = runCli("stability " + quoted(file.string()) + " --ma 2 --window 2 --csv " +
                               quoted((out / "t.csv").string()) + " --png " + quoted((out / "p.png").string()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char *name : {"t-yPlus.dat_outerWall.csv", "t-yPlus.dat_stirrerWall.csv",
                             "p-yPlus.dat_outerWall.png", "p-yPlus.dat_stirrerWall.png"})
        EXPECT_TRUE(fs::is_regular_file(out / name)) << name << "\n" << r.out;
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 4);

    // A file of one series keeps the names given.
    writeText(dir.path() / "force.dat", "# Time Fx\n1 1\n2 2\n3 1.5\n4 1.7\n5 1.6\n");
    const CliResult one = runCli("stability " + quoted((dir.path() / "force.dat").string()) +
                                 " --ma 2 --window 2 --csv " + quoted((out / "f.csv").string()));
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_TRUE(fs::is_regular_file(out / "f.csv"));
}

// A file of patches at the start of a run (its header, no rows yet) is a data set without
// values, not "no data file".
TEST(FoamFileCli, AFileOfPatchesWithoutRowsSaysNoValues)
{
    TempDir dir;
    const fs::path file = dir.path() / "postProcessing" / "yPlus" / "0" / "yPlus.dat";
    writeText(file, yPlusRows(0));
    const CliResult r = runCli("stability " + quoted(file.string()));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "yPlus/yPlus.dat: no values\n");
}
