// korvane-cli stability on a solver log: its data sets, its events on stderr, a fatal error that
// ends a follow, and a log without solver steps.
#include <gtest/gtest.h>

#include "foam/SolverLogFixtures.h"
#include "support/CliRunner.h"

using korvane::test::CliResult;
using korvane::test::quoted;
using korvane::test::runCli;

TEST(SolverLogCli, ALogIsReadAsItsDataSets)
{
    korvane::test::TempDir dir;
    // dir.write returns the path of the written file as a string.
    const std::string log =
        dir.write("log.pimpleFoam", korvane::test::solverLogText("v1912-pimpleFoam-pitzDaily-3outer.log"));
    const CliResult r = runCli("stability " + quoted(log) + " --ma 2 --window 2");
    EXPECT_EQ(r.exitCode, 0);
    for (const char *name : {"Courant", "PIMPLE", "continuity", "residuals", "run time"})
        EXPECT_NE(r.out.find(std::string("From OpenFOAM file: 'log.pimpleFoam: ") + name + "'"), std::string::npos)
            << name;
    EXPECT_NE(r.out.find("  p_initial "), std::string::npos);
    // The log's End line is reported on standard error with the file name and the last time.
    EXPECT_EQ(r.err, "log.pimpleFoam: Time = 0.000462425: End\n");

    const std::string utility = dir.write("log.blockMesh", "Exec   : blockMesh\nCreating block mesh\nEnd\n");
    const CliResult none = runCli("stability " + quoted(utility));
    EXPECT_EQ(none.exitCode, 2);
    // A utility log with no "Time = " lines is refused with status 2.
    EXPECT_EQ(none.err, "no solver steps ('Time = ...' lines) in " + utility + "\n");
}

TEST(SolverLogCli, AFatalErrorEndsAFollowWithItsFirstLines)
{
    korvane::test::TempDir dir;
    std::string text = korvane::test::solverLogText("v1912-simpleFoam-pitzDaily-40it.log");
    // Cuts the log just after the newline that precedes "Time = 12", then appends a new step 12
    // that ends in a fatal error. --rounds 3 keeps the follow from running on.
    text = text.substr(0, text.find("\nTime = 12\n") + 1) +
           "Time = 12\n\n--> FOAM FATAL ERROR: \nMaximum number of iterations exceeded\n\n"
           "    From function Foam::solve()\n    in file a.C at line 3.\n\nFOAM exiting\n\n";
    const std::string log = dir.write("log.simpleFoam", text);
    const CliResult r = runCli("stability " + quoted(log) + " --ma 2 --window 2 --follow --rounds 3");
    // The fatal error gives status 2, although the data read before it is printed.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("'log.simpleFoam: residuals'"), std::string::npos);   // the data is kept
    EXPECT_NE(r.err.find("log.simpleFoam: Time = 12: --> FOAM FATAL ERROR:\n    Maximum number of iterations "
                         "exceeded\n    From function Foam::solve()\n"),
              std::string::npos);
}
