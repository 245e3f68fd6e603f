/*
 * Checks how events read from a solver log become marks on the rows of a data file and lines of
 * text, and which plot names open on a logarithmic scale. One helper builds a two-column file
 * whose first column holds the given times. Another wraps an event under the log name it came
 * from. The tests pass these to eventMarks, eventListText, oneLine and opensOnLogScale and compare
 * the results.
 */
#include <gtest/gtest.h>

#include "session/LogEventMarks.h"

using namespace korvane;
using Kind = foam::LogEvent::Kind;

namespace {

// Only column 1 is filled, and rows run from 1 to n, so for {0.001, 0.002, 0.0035, 0.005} row 1
// holds 0.001 and row 4 holds 0.005.
model::ReadFile timesFile(const std::vector<double> &times)
{
    model::ReadFile f;
    f.nCols = 2;
    f.nRows = static_cast<int32_t>(times.size());
    f.RawVal.recreate(2, f.nRows);
    for (int32_t r = 1; r <= f.nRows; ++r)
        f.RawVal.at(1, r) = times[static_cast<std::size_t>(r - 1)];
    return f;
}

// Every note carries the same log name, which the texts below put before the event's time as
// "log.pimpleFoam: Time = t: ".
session::LogEventNote note(Kind kind, std::size_t step, double time, std::string text)
{
    return {"log.pimpleFoam", foam::LogEvent{kind, step, time, std::move(text), true}};
}

} // namespace

TEST(LogEventMarks, AnEventIsMarkedAtTheRowOfItsStep)
{
    const model::ReadFile f = timesFile({0.001, 0.002, 0.0035, 0.005});
    const std::vector<session::LogEventNote> notes = {
        note(Kind::FatalError, 0, 0, "--> FOAM FATAL ERROR:"),                      // before the first step
        note(Kind::PimpleNotConverged, 2, 0.002, "PIMPLE: not converged within 3 iterations"),
        note(Kind::Warning, 3, 0.0035, "--> FOAM Warning :\nFrom function x"),
        note(Kind::FloatingPoint, 5, 0.006, "Floating point exception"),            // its step is not shown yet
    };
    // Steps 2 and 3 are expected at rows 2 and 3. Step 0, before the first row, and step 5, past
    // the four rows, are both expected at iteration 0.
    const std::vector<session::LogEventMark> marks = session::eventMarks(f, notes);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].iteration, 0);
    EXPECT_TRUE(marks[0].fatal);
    EXPECT_EQ(marks[1].iteration, 2);
    EXPECT_FALSE(marks[1].fatal);
    EXPECT_EQ(marks[1].text, "log.pimpleFoam: Time = 0.002: PIMPLE: not converged within 3 iterations");
    EXPECT_EQ(marks[2].iteration, 3);
    EXPECT_EQ(marks[3].iteration, 0);
    EXPECT_TRUE(marks[3].fatal);

    // The list puts a heading first and joins lines with CRLF. Each event is indented by two
    // spaces, and a further line of a multi-line text by six. An empty list gives an empty string.
    EXPECT_EQ(session::eventListText({notes[1], notes[2]}),
              "Events of the solver log:\r\n"
              "  log.pimpleFoam: Time = 0.002: PIMPLE: not converged within 3 iterations\r\n"
              "  log.pimpleFoam: Time = 0.0035: --> FOAM Warning :\r\n"
              "      From function x");
    EXPECT_EQ(session::eventListText({}), "");
    EXPECT_EQ(session::oneLine(notes[2].text()), "log.pimpleFoam: Time = 0.0035: --> FOAM Warning : From function x");
    // Each run of CR, LF and blank lines becomes one space, and trailing whitespace goes, as the
    // expected string shows.
    EXPECT_EQ(session::oneLine("--> FOAM FATAL ERROR: \r\nMaximum number of iterations exceeded\r\n\r\n    From x\n"),
              "--> FOAM FATAL ERROR: Maximum number of iterations exceeded From x");
}

TEST(LogEventMarks, ResidualsContinuityAndCourantOfALogOpenOnTheLogScale)
{
    // Residual, continuity and Courant plots of a solver log open on a log scale, and so does a
    // slurm output file. Other plots of a log, and files of function objects or CSVs, open linear.
    const struct {
        const char *name;
        bool log;
    } cases[] = {
        {"log.simpleFoam: residuals", true},
        {"log.pimpleFoam: continuity", true},
        {"log.interFoam: Courant", true},
        {"log.chtMultiRegionFoam: bottomWater residuals", true},
        {"slurm-42.out: residuals", true},
        {"log.simpleFoam: run time", false},
        {"log.simpleFoam: bounding", false},
        {"forceCoeffs/coefficient.dat", false},
        {"residuals/solverInfo.dat", false},   // a function object's file: plotted as it is
        {"resid.csv", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(session::opensOnLogScale(c.name), c.log) << c.name;
}
