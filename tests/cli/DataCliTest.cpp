// korvane-cli data: every data set of a log, a data file or a case written as it was read, one csv
// each; file names from the data sets; nothing replaced without --force; bad paths refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "support/CliRunner.h"

using korvane::test::CliResult;
using korvane::test::quoted;
using korvane::test::runCli;
using korvane::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Two steps: p solved twice in step 1, k not solved in step 2, Uz diagonal, a residual of 0.
const char *const kLog =
    "Exec   : simpleFoam\n"
    "Time = 1\n\n"
    "smoothSolver:  Solving for Ux, Initial residual = 1, Final residual = 0.0123456789012345, No Iterations 3\n"
    "DILUPBiCGStab:  Solving for Uz, Initial residual = 0, Final residual = 0, No Iterations 0\n"
    "GAMG:  Solving for p, Initial residual = 1, Final residual = 0.05, No Iterations 10\n"
    "GAMG:  Solving for p, Initial residual = 0.1, Final residual = 0.002, No Iterations 7\n"
    "smoothSolver:  Solving for k, Initial residual = 0.5, Final residual = 0.01, No Iterations 2\n"
    "ExecutionTime = 1.5 s  ClockTime = 2 s\n\n"
    "Time = 2\n\n"
    "smoothSolver:  Solving for Ux, Initial residual = 0.25, Final residual = 0.001, No Iterations 2\n"
    "diagonal:  Solving for Uz, Initial residual = 0, Final residual = 0, No Iterations 0\n"
    "GAMG:  Solving for p, Initial residual = 0.5, Final residual = 0.004, No Iterations 9\n"
    "ExecutionTime = 3 s  ClockTime = 4 s\n\n"
    "End\n";

std::string csvOf(const fs::path &file) { return korvane::test::readFile(file.string()); }

void put(const TempDir &dir, const std::string &name, const std::string &text)
{
    fs::create_directories((dir.path() / name).parent_path());
    std::ofstream(dir.path() / name, std::ios::binary) << text;
}

} // namespace

TEST(DataCli, ALogIsWrittenAsReadWithSolverInfosColumnNames)
{
    TempDir dir;
    const std::string log = dir.write("log.simpleFoam", kLog);
    const fs::path out = dir.path() / "out" / "deeper";   // made when missing
    const CliResult r = runCli("data " + quoted(log) + " --out " + quoted(out.string()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("log.simpleFoam: residuals -> " + (out / "log.simpleFoam_residuals.csv").string() +
                         " (2 rows)\n"),
              std::string::npos)
        << r.out;
    // The first solve's values under solverInfo's names; the repeated solves' own columns (p); an
    // empty field where the step printed nothing (k in step 2), for a diagonal solve (Uz in step 2)
    // and a residual of 0 (Uz's residuals: no value at all, so no column); full precision.
    EXPECT_EQ(csvOf(out / "log.simpleFoam_residuals.csv"),
              "Time,Ux_initial,Ux_final,Ux_iters,Uz_iters,p_initial,p_final,p_iters,p_lastFinal,p_totalIters,"
              "p_solves,k_initial,k_final,k_iters\n"
              "1,1,0.0123456789012345,3,0,1,0.05,10,0.002,17,2,0.5,0.01,2\n"
              "2,0.25,0.001,2,,0.5,0.004,9,0.004,9,1,,,\n");
    EXPECT_EQ(csvOf(out / "log.simpleFoam_run_time.csv").substr(0, 5), "Time,");

    // The same in a locale that writes a decimal comma.
    const fs::path de = dir.path() / "de";
    ASSERT_EQ(runCli("data " + quoted(log) + " --out " + quoted(de.string()), "de_DE.UTF-8").exitCode, 0);
    EXPECT_EQ(csvOf(de / "log.simpleFoam_residuals.csv"), csvOf(out / "log.simpleFoam_residuals.csv"));
}

TEST(DataCli, ACaseGivesOneFilePerDataSetAndNeverTwoTheSame)
{
    TempDir dir;
    const fs::path c = dir.path() / "case";
    put(dir, "case/log.simpleFoam", kLog);
    // A value missing in a row stays missing (not the value before it).
    put(dir, "case/postProcessing/forces/0/coefficient.dat", "# Time Cd Cl\n1 0.5 1.25\n2 N/A 1.5\n");
    // Two data sets whose plain file names would be one.
    put(dir, "case/postProcessing/a b/0/x.dat", "# Time v\n1 1\n");
    put(dir, "case/postProcessing/a_b/0/x.dat", "# Time v\n1 2\n");
    put(dir, "case/postProcessing/A_B/0/x.dat", "# Time v\n1 3\n");
    const fs::path out = dir.path() / "out";
    const CliResult r = runCli("data " + quoted(c.string()) + " --out " + quoted(out.string()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(csvOf(out / "forces_coefficient.dat.csv"), "Time,Cd,Cl\n1,0.5,1.25\n2,,1.5\n");
    std::set<std::string> values;
    for (const char *name : {"A_B_x.dat.csv", "a_b_x.dat-2.csv", "a_b_x.dat-3.csv"})
        values.insert(csvOf(out / name));
    EXPECT_EQ(values, (std::set<std::string>{"Time,v\n1,1\n", "Time,v\n1,2\n", "Time,v\n1,3\n"}));
    EXPECT_TRUE(fs::exists(out / "log.simpleFoam_residuals.csv"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(out))
        ++files;
    EXPECT_EQ(files, static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n')));

    // Again: every file in the way is named, nothing is written; --force replaces them.
    put(dir, "case/postProcessing/forces/0/coefficient.dat", "# Time Cd Cl\n1 0.75 1\n");
    const CliResult again = runCli("data " + quoted(c.string()) + " --out " + quoted(out.string()));
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_EQ(again.out, "");
    EXPECT_NE(again.err.find("cannot write " + (out / "forces_coefficient.dat.csv").string() +
                             ": the file exists (--force replaces it)\n"),
              std::string::npos)
        << again.err;
    EXPECT_EQ(csvOf(out / "forces_coefficient.dat.csv"), "Time,Cd,Cl\n1,0.5,1.25\n2,,1.5\n");
    const CliResult forced = runCli("data " + quoted(c.string()) + " --out " + quoted(out.string()) + " --force");
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(csvOf(out / "forces_coefficient.dat.csv"), "Time,Cd,Cl\n1,0.75,1\n");

    // A link is never written through, even with --force.
    fs::remove(out / "forces_coefficient.dat.csv");
    const std::string elsewhere = dir.write("elsewhere.txt", "mine\n");
    fs::create_symlink(elsewhere, out / "forces_coefficient.dat.csv");
    const CliResult linked = runCli("data " + quoted(c.string()) + " --out " + quoted(out.string()) + " --force");
    EXPECT_EQ(linked.exitCode, 2);
    EXPECT_NE(linked.err.find("(a folder or a link) has that name"), std::string::npos) << linked.err;
    EXPECT_EQ(csvOf(elsewhere), "mine\n");
}

TEST(DataCli, BadPathsAndArgumentsAreRefused)
{
    TempDir dir;
    const std::string log = dir.write("log.simpleFoam", kLog);
    const std::string file = dir.write("notAFolder", "x");
    const std::string utility = dir.write("log.blockMesh", "Exec   : blockMesh\nEnd\n");
    const std::string out = (dir.path() / "out").string();
    struct Case {
        std::string args;
        int code;
        std::string err;
    } cases[] = {
        {"data " + quoted(log), 1, "--out DIR is needed: the folder the csv files are written to\n"},
        {"data --out " + quoted(out), 1, "an OpenFOAM case, postProcessing folder, data file or solver log is needed\n"},
        {"data " + quoted(log) + " --out", 1, "--out needs the folder to write the csv files to\n"},
        {"data " + quoted(log) + " --out " + quoted(out) + " --bogus", 1, "unexpected argument '--bogus'\n"},
        {"data " + quoted((dir.path() / "none").string()) + " --out " + quoted(out), 2,
         "cannot read " + (dir.path() / "none").string() + ": no such file or folder\n"},
        {"data " + quoted(log) + " --out " + quoted(file), 2, "cannot write into " + file + ": it is not a folder\n"},
        {"data " + quoted(utility) + " --out " + quoted(out), 2,
         "no solver steps ('Time = ...' lines) in " + utility + "\n"},
    };
    for (const Case &c : cases) {
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.args;
    }
    EXPECT_FALSE(fs::exists(out));
}
