// korvane-cli stability CASE --follow --stop-when-stable: its options, its refusals and the
// request on a case whose run is stable (the whole stop on a real solver is in the openfoam tests).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <regex>
#include <thread>

#include "foam/ControlDictEdit.h"
#include "foam/FoamFixtures.h"
#include "support/CliRunner.h"

namespace fs = std::filesystem;
using korvane::test::CliResult;
using korvane::test::TempDir;
using korvane::test::quoted;
using korvane::test::readFile;
using korvane::test::runCli;
using korvane::test::writeText;

namespace {

// runTimeModifiable true is what RefusesWithAReason shows the stop needs. After each run the tests
// compare controlDict with this exact text to show it was not edited.
const std::string kControlDict = "application simpleFoam;\nstopAt endTime;\nrunTimeModifiable true;\n";

// Builds a case with 30 identical rows, so every window of 10 is flat and a rule of 1 % holds at
// iteration 30.
fs::path stableCase(const TempDir &dir, const std::string &controlDict = kControlDict)
{
    const fs::path c = dir.path() / "case";
    writeText(c / "system" / "controlDict", controlDict);
    // written well before the run, so that the solver would notice its change
    fs::last_write_time(c / "system" / "controlDict", fs::file_time_type::clock::now() - std::chrono::minutes(1));
    std::string rows;
    // Cd 0.5, Cl 1.2 and Cm 0.01 at every iteration from 1 to 30.
    for (int i = 1; i <= 30; ++i)
        rows += std::to_string(i) + " 0.5 1.2 0.01\n";
    writeText(c / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat", "# Time Cd Cl Cm\n" + rows);
    writeText(c / "postProcessing" / "residuals" / "0" / "residuals.dat", "# Time p\n" + rows);
    return c;
}

} // namespace

TEST(StopWhenStableCli, WaitsForARunThatIsSeenRunningOnCdAndCl)
{
    // The files do not grow while they are followed: no sign that a solver writes them, so
    // controlDict is not edited (the request on a running solver is in the openfoam tests).
    TempDir dir;
    const fs::path c = stableCase(dir);
    // --rounds 0 ends the follow without waiting for new rows. The asserted exit code 2 comes from
    // that.
    const CliResult r = runCli("stability " + quoted(c.string()) +
                               " --ma 2 --window 10 --follow --stop-when-stable --rounds 0");
    EXPECT_NE(r.out.find("Korvane stops the run when Cd, Cl within 1% over 10 iterations.\n"
                         "Cd, Cl within 1% over 10 iterations holds at iteration 30; the stop is requested "
                         "once the run writes a new row, as only a run that is seen running is stopped.\n"),
              std::string::npos)
        << r.out;
    // Without a new row no stop is requested, so the file keeps its text and no .korvane-orig copy
    // beside it is made.
    EXPECT_EQ(readFile(c / "system" / "controlDict"), kControlDict);
    EXPECT_FALSE(fs::exists(c / "system" / "controlDict.korvane-orig"));
    EXPECT_EQ(r.exitCode, 2);   // the follow ended before the solver stopped
}

TEST(StopWhenStableCli, WatchedColumnsAndRangeAreChosen)
{
    TempDir dir;
    const fs::path c = stableCase(dir);
    // --range 3 turns into a tolerance of 3.2 % in the expected text. Two columns from two
    // different files are watched in one comma-separated --watch.
    const CliResult r = runCli("stability " + quoted(c.string()) +
                               " --ma 2 --window 10 --follow --stop-when-stable --range 3 --rounds 0"
                               " --watch 'residuals/residuals.dat:p, forceCoeffs/coefficient.dat:Cm'");
    EXPECT_NE(r.out.find("p, Cm within 3.2% over 10 iterations holds at iteration 30"), std::string::npos)
        << r.out << r.err;
}

TEST(StopWhenStableCli, ALogColumnBelowAValueJoinsTheRule)
{
    // A solver log beside the function objects: its residual table is watched as it is named.
    TempDir dir;
    const fs::path c = stableCase(dir);
    // 31 time steps. p's initial residual is 0.01 up to step 28 and 0.0002 from step 29 on, so a
    // limit of 1e-3 holds at the end and a limit of 2e-4 does not.
    std::string log = "Exec   : simpleFoam\n";
    for (int i = 1; i <= 31; ++i)
        log += "Time = " + std::to_string(i) + "\n\nGAMG:  Solving for p, Initial residual = " +
               (i < 29 ? "0.01" : "0.0002") + ", Final residual = 1e-06, No Iterations 5\nExecutionTime = " +
               std::to_string(i) + " s  ClockTime = " + std::to_string(i) + " s\n\n";
    writeText(c / "log.simpleFoam", log);
    struct Case {
        std::string watch, said;
    };
    // The first case joins the Cd,Cl rule with the log's p_initial limit. The second watches only
    // the limit, which the last residual equals without being below it.
    const std::vector<Case> cases = {
        {"forceCoeffs/coefficient.dat:Cd,Cl,log.simpleFoam: residuals:p_initial<1e-3",
         "Cd, Cl within 1% over 10 iterations and p_initial below 0.001 holds at iteration 30"},
        // 2e-4 is not below 2e-4: the rule does not hold
        {"log.simpleFoam: residuals:p_initial < 2e-4", "Korvane stops the run when p_initial below 2e-04.\n"},
    };
    for (const Case &k : cases) {
        const CliResult r = runCli("stability " + quoted(c.string()) +
                                   " --ma 2 --window 10 --follow --stop-when-stable --rounds 0 --watch " +
                                   quoted(k.watch));
        EXPECT_NE(r.out.find(k.said), std::string::npos) << k.watch << "\n" << r.out << r.err;
        // "holds" must appear in the output exactly when the expected text contains it, so the
        // second case must print no claim that the rule holds.
        EXPECT_EQ(r.out.find("holds") != std::string::npos, k.said.find("holds") != std::string::npos) << r.out;
    }
}

TEST(StopWhenStableCli, RefusesWithAReason)
{
    TempDir dir;
    // runTimeModifiable false makes every request to stop a refusal of the case itself, which
    // exits with 2.
    const fs::path c = stableCase(dir, "stopAt endTime;\nrunTimeModifiable false;\n");
    const std::string path = quoted(c.string());
    struct Case {
        std::string args;
        int exit;
        std::string err;
    };
    // Exit 2 is a refusal for the case's settings and exit 1 a usage error. The last case names
    // the data file inside the case and gets the same runTimeModifiable refusal as the case
    // folder.
    const std::vector<Case> cases = {
        {path + " --follow --stop-when-stable", 2,
         "Korvane cannot stop this run: runTimeModifiable is not on in system/controlDict, so the "
         "solver does not read the file again while it runs; set \"runTimeModifiable true;\" "
         "before the next run.\n"},
        {path + " --stop-when-stable", 1, "--stop-when-stable needs --follow: the run is stopped while it is followed\n"},
        {path + " --follow --stop-when-stable --range 6", 1, "--range needs the number of a range, 1 (the smallest) to 5; got '6'\n"},
        {path + " --follow --watch x:y", 1, "--watch and --range go with --stop-when-stable\n"},
        {quoted((c / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat").string()) +
             " --follow --stop-when-stable --rounds 0", 2, "Korvane cannot stop this run: runTimeModifiable"},
    };
    for (const Case &k : cases) {
        const CliResult r = runCli("stability " + k.args);
        EXPECT_EQ(r.exitCode, k.exit) << k.args;
        // Compares only the start of stderr, so usage text may follow the reason.
        EXPECT_EQ(r.err.substr(0, k.err.size()), k.err) << k.args;
    }
    // Restores a modifiable controlDict, so the refusals below come from parsing --watch and not
    // from the case.
    writeText(c / "system" / "controlDict", kControlDict);
    const CliResult bad = runCli("stability " + path + " --follow --stop-when-stable --watch Cd --rounds 0");
    EXPECT_EQ(bad.exitCode, 1);
    // rfind(..., 0) == 0 tests that stderr starts with the reason, followed at once by the usage.
    EXPECT_EQ(bad.err.rfind("--watch: 'Cd' names no data set: the first column needs one, DATASET:COLUMN (for "
                            "example forceCoeffs/coefficient.dat:Cd,Cl or \"log.simpleFoam: residuals:p_initial<1e-5\")\n"
                            "usage:", 0), 0u)
        << bad.err;
    const CliResult noValue = runCli("stability " + path + " --follow --stop-when-stable --rounds 0 "
                                     "--watch 'forceCoeffs/coefficient.dat:Cd,Cl<'");
    EXPECT_EQ(noValue.exitCode, 1);
    EXPECT_EQ(noValue.err.rfind("--watch: 'Cl<' has no value after '<'", 0), 0u) << noValue.err;
    // The refused runs leave controlDict exactly as written above.
    EXPECT_EQ(readFile(c / "system" / "controlDict"), kControlDict);
}

namespace {

// A case whose Cd is AR(1) noise about 0.32 (fixed seed), `rows` rows of forceCoeffs.
std::string noisyRows(int from, int to)
{
    // Every call reseeds with 5 and runs the recurrence from i = 1. So noisyRows(2001, 2010)
    // continues the same sequence that noisyRows(1, 2000) wrote, rather than starting a new one.
    std::mt19937 random(5);
    std::normal_distribution<double> normal(0, 0.002);
    std::string rows;
    double e = 0;
    for (int i = 1; i <= to; ++i) {
        // AR(1): each error keeps 0.7 of the previous one, so the rows are correlated and n_eff
        // comes out below the row count.
        e = 0.7 * e + normal(random);
        // Rows before `from` are computed but not written. std::to_string writes six decimals.
        if (i >= from)
            rows += std::to_string(i) + " " + std::to_string(0.32 + e) + " 1.2 0.01\n";
    }
    return rows;
}

} // namespace

TEST(StopWhenStableCli, AMeanKnownWithinItsToleranceStopsTheRunAndSaysWhatIsKnown)
{
    TempDir dir;
    const fs::path c = stableCase(dir);
    const fs::path coeffs = c / "postProcessing" / "forceCoeffs" / "0" / "coefficient.dat";
    writeText(coeffs, "# Time Cd Cl Cm\n" + noisyRows(1, 2000));
    // The run writes more rows while it is followed: the rule is judged again and the stop requested.
    std::thread run([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // The temporary stream appends the 10 rows and closes at the end of the statement.
        std::ofstream(coeffs, std::ios::app) << noisyRows(2001, 2010);
    });
    // p is 0.5 in residuals.dat and never below 1e-9. The stop can only come from Cd's mean being
    // known within 1 %.
    const CliResult r = runCli("stability " + quoted(c.string()) +
                               " --follow --stop-when-stable --rounds 3 --watch 'forceCoeffs/coefficient.dat:Cd~1%'"
                               " --watch 'residuals/residuals.dat:p<1e-9'");
    run.join();
    EXPECT_NE(r.out.find("Korvane stops the run when Cd known within ±1 % (95 %), or p below 1e-09.\n"),
              std::string::npos)
        << r.out << r.err;
    // Either outcome of the transient cut is accepted. The stop must fall at 2010, the last
    // appended row.
    const std::regex decision("\nCd = 0\\.3[0-9]+ ± 0\\.[0-9]+ \\(95 %, n_eff [0-9]+\\), (no transient cut|transient "
                              "cut at [0-9]+), drift -?[0-9.e-]+ %/1000 it: stop requested at 2010\n"
                              "Stop requested at iteration 2010 \\(Cd known within ±1 % \\(95 %\\), or p below 1e-09\\)");
    EXPECT_TRUE(std::regex_search(r.out, decision)) << r.out << r.err;
    // A changed controlDict is the sign that the stop was written.
    EXPECT_NE(readFile(c / "system" / "controlDict"), kControlDict);
}

TEST(StopWhenStableCli, KnownWithinConditionsAndSetsAreRefusedWithAReason)
{
    TempDir dir;
    const fs::path c = stableCase(dir);
    const std::string path = quoted(c.string());
    struct Case {
        std::string args, err;
    };
    // A '~' tolerance without '%', a 0 % tolerance, and a zero scale on a rule with a tolerance
    // are all usage errors.
    const std::vector<Case> cases = {
        {" --watch 'forceCoeffs/coefficient.dat:Cd~1'",
         "--watch: 'forceCoeffs/coefficient.dat:Cd~1' needs '%' after its percentage "
         "('forceCoeffs/coefficient.dat:Cd~1%' for its mean known within ±1 %)"},
        {" --watch 'forceCoeffs/coefficient.dat:Cd' --watch 'forceCoeffs/coefficient.dat:Cl~0%'",
         "--watch: '0%' after '~' in 'forceCoeffs/coefficient.dat:Cl~0%' is no percentage above 0"},
        {" --watch 'forceCoeffs/coefficient.dat:Cl~1%' --scale Cl=0", "--scale needs COLUMN=VALUE with a number above 0"},
    };
    for (const Case &k : cases) {
        const CliResult r = runCli("stability " + path + " --follow --stop-when-stable --rounds 0" + k.args);
        EXPECT_EQ(r.exitCode, 1) << k.args;
        EXPECT_EQ(r.err.rfind(k.err, 0), 0u) << k.args << "\n" << r.err;
    }
    // --scale goes with the rule without --stats; the 30 rows are too few to know a mean.
    const CliResult scaled = runCli("stability " + path + " --follow --stop-when-stable --rounds 0 "
                                    "--watch 'forceCoeffs/coefficient.dat:Cl~1%' --scale Cl=0.5");
    // With --scale the tolerance is read as ±1 % of 0.5 rather than of the mean.
    EXPECT_NE(scaled.out.find("Korvane stops the run when Cl known within ±1 % of 0.5 (95 %).\n"), std::string::npos)
        << scaled.out << scaled.err;
    EXPECT_EQ(scaled.out.find("holds"), std::string::npos) << scaled.out;
    EXPECT_EQ(readFile(c / "system" / "controlDict"), kControlDict);
}
