// korvane-cli stability on OpenFOAM cases, folders and data files.
#include <gtest/gtest.h>

#include <regex>

#include "foam/FoamFixtures.h"
#include "support/CliRunner.h"

namespace fs = std::filesystem;
using korvane::test::CliResult;
using korvane::test::TempDir;
using korvane::test::quoted;
using korvane::test::runCli;
using korvane::test::writeText;

namespace {

// Blanks out the file's time between "dated: " and " containing", so that two runs, or a run and
// kCoeffText, compare equal. For example, "dated: <any time> containing 8" becomes "dated: D
// containing 8".
std::string withoutDate(const std::string &text)
{
    return std::regex_replace(text, std::regex("dated: [^\n]* containing"), "dated: D containing");
}

// Builds n data rows of three columns: the iteration, first + 1/i written with six decimals by
// std::to_string, and a constant 2. For example, rows(2, 1) gives "1 2.000000 2\n2 1.500000 2\n",
// so the second column settles towards first as i grows.
std::string rows(int n, double first)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += std::to_string(i) + " " + std::to_string(first + 1.0 / i) + " 2\n";
    return text;
}

// A case with data sets in every state: analysable ones, one too short and one without values.
fs::path writeCase(const TempDir &dir)
{
    // Residuals get 6 rows and Forces gets 8 rows; the tests expect both to be analysed with --ma
    // 2 --window 2. probes/p has 2 rows and is refused as too short, and probes/U's only row is
    // reported as having no values.
    const fs::path pp = dir.path() / "case" / "postProcessing";
    writeText(pp / "residuals" / "0" / "residuals.dat", "# Residuals\n# Time p Ux\n" + rows(6, 1));
    writeText(pp / "Forces" / "0" / "coefficient.dat", "# Time Cd Cl\n" + rows(8, 0.5));
    writeText(pp / "probes" / "0" / "p", "# Probe 0 (0 0 0)\n# Time 0\n1 1\n2 2\n");
    writeText(pp / "probes" / "0" / "U", "# Probe 0 (9 9 9)\n# Time 0\n1 (-1e300 -1e300 -1e300)\n");
    return dir.path() / "case";
}

// The expected start of the report for Forces/coefficient.dat, after withoutDate. It comes first
// because data sets are ordered by bytes, and 'F' sorts before every lowercase letter.
const char *const kCoeffText =
    "Sim Run ID = unknown\n"
    "From OpenFOAM file: 'Forces/coefficient.dat' dated: D containing 8 iterations.\n"
    "Showing % stable values over 2 iterations using a moving average over 2 iterations.\n";

} // namespace

TEST(FoamCli, EachDataSetInByteOrderWithRefusalsOnStandardError)
{
    TempDir dir;
    const fs::path caseDir = writeCase(dir);
    const CliResult r = runCli("stability " + quoted(caseDir.string()) + " --ma 2 --window 2");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string out = withoutDate(r.out);
    ASSERT_EQ(out.rfind(kCoeffText, 0), 0u) << out;
    const std::size_t residuals = out.find("From OpenFOAM file: 'residuals/residuals.dat' dated: D containing 6 iterations.\n");
    ASSERT_NE(residuals, std::string::npos) << out;
    EXPECT_NE(out.find("  Cl "), std::string::npos);
    // The 22 characters are the newline that ends the previous report followed by the run ID line
    // (20 characters). So nothing is printed between the Forces report and the residuals report.
    EXPECT_EQ(out.substr(residuals - 22, 22), "\nSim Run ID = unknown\n");  // nothing added between
    EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
    // Refusals follow the same byte order, so probes/U comes before probes/p because 'U' sorts
    // before 'p'. They go only to standard error.
    EXPECT_EQ(r.err, "probes/U: no values\n"
                     "probes/p: There are only 2 iterations of data in the file and we are looking "
                     "for 2 iteration stable results so I skipped this file\n");

    // A function-object folder and one data file of it.
    const CliResult folder = runCli("stability " + quoted((caseDir / "postProcessing" / "Forces").string()) +
                                    " --ma 2 --window 2");
    // Given the function-object folder instead of the whole case, the run still starts with the
    // same Forces report.
    EXPECT_EQ(withoutDate(folder.out).rfind(kCoeffText, 0), 0u);
    const CliResult file = runCli("stability " +
                                  quoted((caseDir / "postProcessing" / "Forces" / "0" / "coefficient.dat").string()) +
                                  " --ma 2 --window 2");
    // A single data file and its one-file folder give the same report once dates are removed.
    EXPECT_EQ(withoutDate(file.out), withoutDate(folder.out));
    EXPECT_EQ(file.exitCode, 0);
}

TEST(FoamCli, ExitStatusTwoOnlyWhenNoDataSetCouldBeAnalysed)
{
    TempDir dir;
    const fs::path caseDir = writeCase(dir);
    // Every data set here is refused, so the run fails with 2 and prints nothing to standard
    // output.
    const CliResult probes = runCli("stability " + quoted((caseDir / "postProcessing" / "probes").string()));
    EXPECT_EQ(probes.exitCode, 2);
    EXPECT_EQ(probes.out, "");
    EXPECT_NE(probes.err.find("probes/p: There are only 2 iterations"), std::string::npos);

    // The tests expect the temporary folder that holds the case to be refused as having no data
    // file.
    const CliResult empty = runCli("stability " + quoted(dir.str()));
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_EQ(empty.out, "");
    EXPECT_NE(empty.err.find("no OpenFOAM data file found"), std::string::npos) << empty.err;

    // The case folder is never changed.
    EXPECT_EQ(korvane::test::readFile(caseDir / "postProcessing" / "probes" / "0" / "p"),
              "# Probe 0 (0 0 0)\n# Time 0\n1 1\n2 2\n");
}

TEST(FoamCli, FollowPrintsAgainOnlyWhatGrew)
{
    TempDir dir;
    const fs::path caseDir = writeCase(dir);
    // Nothing grows in this one round: every data set is printed once, each refusal said once.
    const CliResult r = runCli("stability " + quoted(caseDir.string()) + " --ma 2 --window 2 --follow --rounds 1");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const CliResult once = runCli("stability " + quoted(caseDir.string()) + " --ma 2 --window 2");
    EXPECT_EQ(withoutDate(r.out), withoutDate(once.out));
    EXPECT_EQ(r.err, once.err);

    // The tests expect --follow with a .csv path to exit with 1.
    const CliResult csv = runCli("stability " + quoted(dir.str() + "/x.csv") + " --follow");
    EXPECT_EQ(csv.exitCode, 1);
}

TEST(FoamCli, AFolderGivesAPictureAndATablePerDataSetNamedSafely)
{
    TempDir dir;
    const fs::path caseDir = writeCase(dir);
    const fs::path out = dir.path() / "out";
    fs::create_directory(out);
    // Each output name gets "-" plus the data set's path, with "/" replaced by "_", inserted
    // before the extension. For example, plot.png becomes plot-Forces_coefficient.dat.png.
    const CliResult r = runCli("stability " + quoted(caseDir.string()) + " --ma 2 --window 2 --png " +
                               quoted((out / "plot.png").string()) + " --csv " +
                               quoted((out / "table.csv").string()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char *name : {"plot-Forces_coefficient.dat.png", "plot-residuals_residuals.dat.png",
                             "table-Forces_coefficient.dat.csv", "table-residuals_residuals.dat.csv"}) {
        EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
        EXPECT_NE(r.out.find((out / name).string() + "\n"), std::string::npos) << name;
    }
    // Only the analysed data sets have files.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 4);

    // A column of one data set: the others say they lack it, and the run still succeeds.
    fs::remove_all(out);
    fs::create_directory(out);
    // Only Forces has a Cl column, so only its picture is written, and residuals reports the
    // columns it does have.
    const CliResult cl = runCli("stability " + quoted(caseDir.string()) +
                                " --ma 2 --window 2 --column Cl --png " + quoted((out / "p.png").string()));
    EXPECT_EQ(cl.exitCode, 0) << cl.err;
    EXPECT_TRUE(fs::exists(out / "p-Forces_coefficient.dat.png"));
    EXPECT_NE(cl.err.find("residuals/residuals.dat: no column 'Cl' to plot; the columns are 'p', 'Ux'"),
              std::string::npos) << cl.err;
    // No data set has it: nothing is drawn, and the run says so by its status.
    const CliResult none = runCli("stability " + quoted(caseDir.string()) +
                                  " --ma 2 --window 2 --column Cx --png " + quoted((out / "q.png").string()));
    EXPECT_EQ(none.exitCode, 2);
}

TEST(FoamCli, SampledLinesAreNamedForWhatTheyAre)
{
    TempDir dir;
    const fs::path caseDir = writeCase(dir);
    const fs::path sets = caseDir / "postProcessing" / "sets";
    // The same sampled line at two times, 100 and 200.
    writeText(sets / "100" / "line_U.xy", "0 1 2 3\n0.1 1 2 3\n");
    writeText(sets / "200" / "line_U.xy", "0 1 2 3\n0.1 1 2 3\n");
    const std::string xy = (sets / "100" / "line_U.xy").string();
    const std::string sampled = ": a sampled line (values along a line at one time), not a history over iterations";

    // Alone it is refused for what it is, as a sampled csv profile is.
    const CliResult alone = runCli("stability " + quoted(xy));
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_EQ(alone.err, xy + sampled + "\n");
    const fs::path csv = dir.path() / "line_p.csv";
    writeText(csv, "x,p\n0,1\n");
    // A csv whose first column is x is refused with the same words as the .xy file.
    EXPECT_EQ(runCli("stability " + quoted(csv.string())).err, csv.string() + sampled + "\n");

    // In a case they are skipped with one note.
    const CliResult followed = runCli("stability " + quoted(caseDir.string()) + " --ma 2 --window 2");
    EXPECT_EQ(followed.exitCode, 0);
    // The single note names the first sampled file, the one at time 100, which starts standard
    // error.
    EXPECT_EQ(followed.err.rfind(xy + sampled + "; skipped, as are the other files of sets\n", 0), 0u) << followed.err;
    // The file at time 200 is not named anywhere after that note.
    EXPECT_EQ(followed.err.find("line_U", xy.size()), std::string::npos) << followed.err;
}
