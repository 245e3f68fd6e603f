/*
 * Runs `korvane-cli yplus` on a slab case folder and on the csv of the same wall faces. It checks
 * that both print the same labels, that the case first prints its time and patches, and that the
 * case writes a report named from the case and time into the folder that holds the case. It also
 * checks that a missing time or patch exits with 2, and that a bad --time, or --patch given on a
 * csv, is a usage error with exit 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/CliRunner.h"
#include "support/SlabCase.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using korvane::test::CliResult;
using korvane::test::quoted;
using korvane::test::runCli;
using korvane::test::SlabCase;
using korvane::test::TempDir;

// A case and the csv of its wall faces print the same labels, and the case's report lies beside
// the case folder, named from the case and the time.
TEST(YPlusCaseCli, SameFiguresAsTheCsvOfTheSameFaces)
{
    TempDir dir;
    SlabCase slab;
    // The first test writes the slab in binary form, the second with SlabCase's default.
    slab.binary = true;
    slab.write(dir.path() / "slab");
    const std::string csv = dir.write("slab.csv", slab.csv());
    const CliResult fromCsv = runCli("yplus " + quoted(csv));
    const CliResult fromCase = runCli("yplus " + quoted((dir.path() / "slab").string()) + " --time latest");
    ASSERT_EQ(fromCsv.exitCode, 0) << fromCsv.err;
    ASSERT_EQ(fromCase.exitCode, 0) << fromCase.err;
    // The csv run's labels are everything before "report: ".
    const std::string labels = fromCsv.out.substr(0, fromCsv.out.find("report: "));
    // The case run prints its time and patches before the labels, and its labels begin at "RowsT:
    // ".
    EXPECT_EQ(fromCase.out.substr(0, fromCase.out.find("RowsT: ")), "time: 100\npatches: bottom sides\n");
    EXPECT_EQ(fromCase.out.substr(fromCase.out.find("RowsT: "), labels.size()), labels);
    // Cuts the value after "ypAveLab: " (10 characters) up to the end of that line. The value is
    // used in the report name.
    const std::string ave = labels.substr(labels.find("ypAveLab: ") + 10,
                                          labels.find('\n', labels.find("ypAveLab: ")) - labels.find("ypAveLab: ") - 10);
    // The report name has the form slab_<time>_yPlusAve_<average>.txt. It is expected in dir, the
    // parent of the case folder.
    const fs::path report = dir.path() / ("slab_100_yPlusAve_" + ave + ".txt");
    EXPECT_TRUE(fs::exists(report)) << fromCase.out;
    // The report's first line names the case, time and patches, and ends in CR LF.
    EXPECT_EQ(korvane::test::readFile(report).substr(0, 30), "slab time 100 (bottom sides)\r\n");
}

TEST(YPlusCaseCli, PatchesTimesAndRefusals)
{
    TempDir dir;
    SlabCase slab;
    slab.write(dir.path() / "slab");
    const std::string c = quoted((dir.path() / "slab").string());
    const CliResult one = runCli("yplus " + c + " --patch sides --png " + quoted(dir.str() + "/p.png"));
    EXPECT_EQ(one.exitCode, 0) << one.err;
    // --patch sides leaves 14 rows.
    EXPECT_NE(one.out.find("patches: sides\nRowsT: 14\n"), std::string::npos) << one.out;
    EXPECT_TRUE(fs::exists(dir.path() / "p.png"));

    const CliResult noTime = runCli("yplus " + c + " --time 7");
    // A case that lacks the data exits with 2, while the bad options below exit with 1.
    EXPECT_EQ(noTime.exitCode, 2);
    EXPECT_NE(noTime.err.find("has no yPlus field at time 7.\nTo write one, run `simpleFoam -postProcess"),
              std::string::npos)
        << noTime.err;
    const CliResult noPatch = runCli("yplus " + c + " --patch wing");
    EXPECT_EQ(noPatch.exitCode, 2);
    EXPECT_NE(noPatch.err.find("has no patch or group 'wing'"), std::string::npos) << noPatch.err;
    const CliResult usage = runCli("yplus " + c + " --time");
    EXPECT_EQ(usage.exitCode, 1);
    EXPECT_NE(usage.err.find("--time needs a time folder's name or latest"), std::string::npos);
    // --patch applies only to a case folder, so giving it with a csv is a usage error.
    const CliResult onCsv = runCli("yplus " + quoted(dir.write("w.csv", slab.csv())) + " --patch x");
    EXPECT_EQ(onCsv.exitCode, 1);
}
