// The solver-log reader on small logs that show one rule each: which step a line belongs to,
// untidy logs, events, and reading a file that grows or is written anew.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "foam/SolverLogFixtures.h"
#include "support/TempDir.h"

using namespace korvane;
using foam::LogEvent;
using test::findTable;
using test::readLogText;
using test::valueAt;

namespace {

// Two steps. The first has two PIMPLE iterations, each solving Ux and p and printing a continuity
// line, then a bounding line. The second solves Ux once and rho with the diagonal solver and
// prints no continuity line; End follows. Each step's Courant and deltaT lines come before its
// "Time =" line.
const std::string kTwoSteps =
    "Courant Number mean: 0.1 max: 0.5\n"
    "deltaT = 0.01\n"
    "Time = 0.01\n\n"
    "PIMPLE: iteration 1\n"
    "smoothSolver:  Solving for Ux, Initial residual = 1, Final residual = 0.01, No Iterations 2\n"
    "GAMG:  Solving for p, Initial residual = 0.5, Final residual = 0.001, No Iterations 10\n"
    "time step continuity errors : sum local = 1e-05, global = 2e-06, cumulative = 2e-06\n"
    "PIMPLE: iteration 2\n"
    "smoothSolver:  Solving for Ux, Initial residual = 0.2, Final residual = 0.002, No Iterations 3\n"
    "GAMG:  Solving for p, Initial residual = 0.1, Final residual = 0.0001, No Iterations 7\n"
    "time step continuity errors : sum local = 1e-06, global = 3e-07, cumulative = 2.3e-06\n"
    "bounding k, min: -0.5 max: 3 average: 0.2\n"
    "ExecutionTime = 0.5 s  ClockTime = 1 s\n\n"
    "Courant Number mean: 0.2 max: 0.9\n"
    "deltaT = 0.012\n"
    "Time = 0.022\n\n"
    "PIMPLE: iteration 1\n"
    "smoothSolver:  Solving for Ux, Initial residual = 0.3, Final residual = 0.003, No Iterations 1\n"
    "diagonal:  Solving for rho, Initial residual = 0, Final residual = 0, No Iterations 0\n"
    "ExecutionTime = 0.75 s  ClockTime = 1 s\n\n"
    "End\n";

} // namespace

TEST(SolverLogReader, StepValuesGoToTheStepTheyBelongTo)
{
    // readLogText makes a reader and feeds it the whole text at once.
    const foam::SolverLogReader r = readLogText(kTwoSteps);
    ASSERT_EQ(r.steps(), 2u);
    const auto tables = r.tables();
    const foam::LogTable *courant = findTable(tables, "", "Courant");
    // The Courant line printed before "Time = 0.01" is filed under 0.01, not under an earlier
    // step.
    EXPECT_EQ(valueAt(courant, "Co_max", 0.01), 0.5);
    EXPECT_EQ(valueAt(courant, "deltaT", 0.022), 0.012);
    EXPECT_EQ(valueAt(courant, "Co_max", 0.022), 0.9);

    const foam::LogTable *res = findTable(tables, "", "residuals");
    ASSERT_NE(res, nullptr);
    // Six columns per solved field, in the order the fields first appear. rho, solved only by the
    // diagonal solver, gets no columns.
    EXPECT_EQ(res->columns, (std::vector<std::string>{"Ux_initial", "Ux_final", "Ux_iters", "Ux_lastFinal",
                                                      "Ux_totalIters", "Ux_solves", "p_initial", "p_final",
                                                      "p_iters", "p_lastFinal", "p_totalIters", "p_solves"}));
    // The step's first solve gives the initial and final residuals: 1 and 0.01 for Ux. lastFinal
    // comes from the last solve, 0.002.
    EXPECT_EQ(valueAt(res, "Ux_initial", 0.01), 1);      // the first solve
    EXPECT_EQ(valueAt(res, "Ux_final", 0.01), 0.01);
    EXPECT_EQ(valueAt(res, "Ux_lastFinal", 0.01), 0.002);
    // Iterations add up over the step's solves, 10 + 7 = 17, and p_solves counts both.
    EXPECT_EQ(valueAt(res, "p_totalIters", 0.01), 17);
    EXPECT_EQ(valueAt(res, "p_solves", 0.01), 2);
    // A field not solved in a step has NaN there, not the value of an earlier step.
    EXPECT_TRUE(std::isnan(valueAt(res, "p_initial", 0.022)));  // not solved in that step
    EXPECT_EQ(valueAt(res, "Ux_solves", 0.022), 1);

    const foam::LogTable *cont = findTable(tables, "", "continuity");
    // 2.3e-06 comes from the step's second continuity line, not its first.
    EXPECT_EQ(valueAt(cont, "cumulative", 0.01), 2.3e-06);  // the step's last line
    EXPECT_EQ(cont->times.size(), 1u);                        // the second step printed none
    // Two "PIMPLE: iteration" lines give 2 outer iterations.
    EXPECT_EQ(valueAt(findTable(tables, "", "PIMPLE"), "outerIterations", 0.01), 2);
    EXPECT_EQ(valueAt(findTable(tables, "", "bounding"), "k_min", 0.01), -0.5);
    const foam::LogTable *run = findTable(tables, "", "run time");
    // The step values are differences from the step before: 0.75 − 0.5 = 0.25 s of execution time,
    // and 1 − 1 = 0 of clock time.
    EXPECT_EQ(valueAt(run, "ExecutionTime_step", 0.022), 0.25);
    EXPECT_EQ(valueAt(run, "ClockTime_step", 0.022), 0);
    // Ux, p, Ux, p in the first step and Ux in the second make 5. The rho solve is counted only
    // under diagonal.
    EXPECT_EQ(r.counts().solves, 5u);
    EXPECT_EQ(r.counts().diagonal, 1u);
    ASSERT_EQ(r.events().size(), 1u);
    EXPECT_EQ(r.events()[0].kind, LogEvent::Kind::End);
    // The End event carries the number of steps read when it came, here 2.
    EXPECT_EQ(r.events()[0].step, 2u);
}

// Untidy logs: what each case gives.
TEST(SolverLogReader, UntidyLogs)
{
    // icoFoam prints its Courant line inside the step; several for one step: the last counts.
    {
        // The line before "Time = 1" (max 9) is overwritten by the two lines inside the step, and
        // the later one (0.3) wins.
        const auto r = readLogText("Courant Number mean: 9 max: 9\nTime = 1\n\nCourant Number mean: 0.1 max: 0.2\n"
                                   "Courant Number mean: 0.1 max: 0.3\n"
                                   "DICPCG:  Solving for p, Initial residual = 1, Final residual = 0.1, No Iterations 3\n"
                                   "ExecutionTime = 1 s  ClockTime = 1 s\n");
        EXPECT_EQ(valueAt(findTable(r.tables(), "", "Courant"), "Co_max", 1), 0.3);
    }
    // Function-object solves after ExecutionTime stay with the step; solves before the first
    // step are left out; "Time = 2s" (openfoam.org) drops its unit.
    {
        // The first T solve comes before any "Time =" line and counts only in outsideSteps. The
        // 0.04 solve comes after step 1's ExecutionTime yet stays with time 1. Step 2 has no
        // solve, so residuals has only time 1.
        const auto r = readLogText(
            "DILUPBiCGStab:  Solving for T, Initial residual = 1, Final residual = 1e-07, No Iterations 21\n"
            "Time = 1s\n\nExecutionTime = 0.05 s  ClockTime = 2 s\n\n"
            "DILUPBiCGStab:  Solving for T, Initial residual = 0.04, Final residual = 9e-07, No Iterations 17\n"
            "Time = 2s\n\nExecutionTime = 0.06 s  ClockTime = 2 s\n");
        const auto tables = r.tables();
        EXPECT_EQ(valueAt(findTable(tables, "", "residuals"), "T_initial", 1), 0.04);
        EXPECT_EQ(r.counts().outsideSteps, 1u);
        EXPECT_EQ(findTable(tables, "", "residuals")->times, std::vector<double>{1});
    }
    // Two runs in one file: the second replaces the history from its first time on.
    {
        // The second "Exec" header, followed by Time = 2, drops the first run's rows at 2 and 3.
        // The time-2 row then holds 0.7, and one Restart event names that time.
        const auto r = readLogText(
            "Exec   : simpleFoam\nTime = 1\nGAMG:  Solving for p, Initial residual = 1, Final residual = 0.1, No Iterations 3\n"
            "Time = 2\nGAMG:  Solving for p, Initial residual = 0.5, Final residual = 0.1, No Iterations 3\n"
            "Time = 3\nGAMG:  Solving for p, Initial residual = 0.4, Final residual = 0.1, No Iterations 3\n"
            "Exec   : simpleFoam\nTime = 2\nGAMG:  Solving for p, Initial residual = 0.7, Final residual = 0.1, No Iterations 3\n");
        const auto tables = r.tables();
        const foam::LogTable *res = findTable(tables, "", "residuals");
        EXPECT_EQ(res->times, (std::vector<double>{1, 2}));
        EXPECT_EQ(valueAt(res, "p_initial", 2), 0.7);
        ASSERT_EQ(r.events().size(), 1u);
        EXPECT_EQ(r.events()[0].kind, LogEvent::Kind::Restart);
        EXPECT_EQ(r.events()[0].text, "restart at Time = 2");
    }
    // A continuity line without its cumulative value; damaged lines; a residual of 0 is absent.
    {
        // The continuity line without a cumulative value still replaces local with 4e-05, while
        // cumulative keeps 3e-06. Two lines count as damaged, and steps stays 1, so "Time =
        // 1.5GAMG…" starts no step. A residual of 0 is stored as NaN, but its iteration count 0 is
        // kept.
        const auto r = readLogText(
            "Time = 1\ntime step continuity errors : sum local = 1e-05, global = 2e-06, cumulative = 3e-06\n"
            "time step continuity errors : sum local = 4e-05, global = 5e-06\n"
            "GAMG:  Solving for p, Initial residual = 0.5, Final resi\n"
            "smoothSolver:  Solving for Uz, Initial residual = 0, Final residual = 0, No Iterations 0\n"
            "Time = 1.5GAMG:  Solving for p, Initial residual = 0.5, Final residual = 0.1, No Iterations 3\n");
        const auto tables = r.tables();
        const foam::LogTable *cont = findTable(tables, "", "continuity");
        EXPECT_EQ(valueAt(cont, "local", 1), 4e-05);
        EXPECT_EQ(valueAt(cont, "cumulative", 1), 3e-06);
        EXPECT_EQ(r.counts().damaged, 2u);
        EXPECT_EQ(r.steps(), 1u);
        EXPECT_TRUE(std::isnan(valueAt(findTable(tables, "", "residuals"), "Uz_initial", 1)));
        EXPECT_EQ(valueAt(findTable(tables, "", "residuals"), "Uz_iters", 1), 0);
    }
}

TEST(SolverLogReader, EventsWithTheirFirstLinesOncePerStep)
{
    // The warning's lines are joined with their indents and trailing spaces removed and the blank
    // line dropped. The fatal error, printed by ranks [1] and [0], appears once with the rank
    // prefixes gone. The two "#" lines make one StackTrace, and no ParallelEnd is expected.
    const auto r = readLogText(
        "Time = 1\nGAMG:  Solving for p, Initial residual = 0.5, Final residual = 0.1, No Iterations 3\n"
        "--> FOAM Warning : \n    From void f()\n    in file a.C at line 10\n    Something odd\n\n"
        "PIMPLE: not converged within 50 iterations\n"
        "[1] \n[1] \n[1] --> FOAM FATAL ERROR: \n[1] Maximum number of iterations exceeded\n[1] \n"
        "[0] --> FOAM FATAL ERROR: \n[0] Maximum number of iterations exceeded\n"
        "[0] FOAM parallel run exiting\n#0  Foam::error::printStack(Foam::Ostream&) at ??:?\n"
        "#1  Foam::sigFpe::sigHandler(int) at ??:?\nFloating point exception (core dumped)\n");
    std::vector<std::pair<LogEvent::Kind, std::string>> got;
    for (const LogEvent &e : r.events())
        got.emplace_back(e.kind, e.text);
    using K = LogEvent::Kind;
    // Events are compared as kind and text, in the order the log gives them.
    EXPECT_EQ(got, (std::vector<std::pair<K, std::string>>{
                       {K::Warning, "--> FOAM Warning :\nFrom void f()\nin file a.C at line 10\nSomething odd"},
                       {K::PimpleNotConverged, "PIMPLE: not converged within 50 iterations"},
                       {K::FatalError, "--> FOAM FATAL ERROR:\nMaximum number of iterations exceeded"},
                       {K::StackTrace, "#0  Foam::error::printStack(Foam::Ostream&) at ??:?\n"
                                       "#1  Foam::sigFpe::sigHandler(int) at ??:?"},
                       {K::FloatingPoint, "Floating point exception (core dumped)"}}));
}

TEST(SolverLogReader, RefusesBinaryAndSkipsOverlongLines)
{
    foam::ReadLimits limits;
    // Lines longer than 100 characters count as overlong for both readers below.
    limits.longestLine = 100;
    foam::SolverLogReader binary("(text)", limits);
    // The text opens with the ELF magic and NUL bytes. Passing sizeof − 1 keeps the embedded NULs,
    // which a constructor from a plain char pointer would cut at; the reader flags it binary and
    // reads no step, even from the "Time = 1" after it.
    static const char elf[] = "\x7f" "ELF\x02\x01\x01\0\0\0\0\nTime = 1\n";
    binary.readText(std::string(elf, sizeof elf - 1));
    EXPECT_TRUE(binary.isBinary());
    EXPECT_EQ(binary.steps(), 0u);

    foam::SolverLogReader log("(text)", limits);
    // The 500-character line is counted once in longLines and skipped, and the GAMG line after it
    // is still read as a solve.
    log.readText("Time = 1\n" + std::string(500, 'x') + "\n"
                 "GAMG:  Solving for p, Initial residual = 0.5, Final residual = 0.1, No Iterations 3\n");
    EXPECT_FALSE(log.isBinary());
    EXPECT_EQ(log.counts().longLines, 1u);
    EXPECT_EQ(log.counts().solves, 1u);

    // A utility's "Time =" lines are no solver steps.
    EXPECT_FALSE(readLogText("Time = 0\n\nMesh stats\n    points: 12\nEnd\n").hasSolverSteps());
}

// Following: a log read in pieces as the solver writes it, and written anew.
TEST(SolverLogReader, FollowingAGrowingFileEqualsAFreshRead)
{
    const std::string text = test::solverLogText("v1912-chtMultiRegionFoam-multiRegionHeater.log");
    test::TempDir dir;
    const std::string path = dir.write("log.chtMultiRegionFoam", "");
    foam::SolverLogReader follow(path);
    // A fixed seed makes the same cut points on every run.
    std::mt19937 random(7);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    for (std::size_t at = 0; at < text.size();) {
        // Pieces of 1 to 900 bytes, so every write adds data, and cuts fall anywhere, including
        // inside a line.
        const std::size_t n = std::min<std::size_t>(text.size() - at, 1 + random() % 900);
        out.write(text.data() + at, static_cast<std::streamsize>(n));
        out.flush();
        at += n;
        // Each update reads what was appended since the last one, so a step can arrive split over
        // several calls.
        follow.update();
    }
    const foam::SolverLogReader fresh = readLogText(text);
    // Tables must match a single read of the whole text exactly; events are compared only by
    // count.
    EXPECT_TRUE(test::sameTables(follow.tables(), fresh.tables()));
    EXPECT_EQ(follow.events().size(), fresh.events().size());

    // The same file written anew by a second run: read again from its start.
    out.close();
    const std::string second = test::solverLogText("v1912-simpleFoam-pitzDaily-np2.log");
    // dir.write puts a different log in the same path, and update must report ReadAgain and give
    // the tables of a fresh read of that log.
    dir.write("log.chtMultiRegionFoam", second);
    EXPECT_EQ(follow.update(), foam::SolverLogReader::Change::ReadAgain);
    EXPECT_TRUE(test::sameTables(follow.tables(), readLogText(second).tables()));
}

TEST(SolverLogReader, TextInRandomPiecesEqualsTheWhole)
{
    for (const char *name : {"v1912-pimpleFoam-pitzDaily-3outer.log", "v1912-interFoam-damBreak.log"}) {
        const std::string text = test::solverLogText(name);
        std::mt19937 random(11);
        foam::SolverLogReader pieces("(text)");
        for (std::size_t at = 0; at < text.size();) {
            // random() % 300 can be 0, so empty pieces are passed too, and readText must accept
            // them without changing the result.
            const std::size_t n = std::min<std::size_t>(text.size() - at, random() % 300);
            pieces.readText(std::string_view(text).substr(at, n));
            at += n;
        }
        EXPECT_TRUE(test::sameTables(pieces.tables(), readLogText(text).tables())) << name;
    }
}
